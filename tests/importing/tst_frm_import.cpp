/*
 * Drives the import screen the way a user would: choose a kind in the combo box, type a file path
 * and press Enter, then read the preview and problem lists, the status label, the import button
 * and the message boxes. Each test gets a fresh TestFolder store that holds one unit, Nos. It also
 * gets a ScriptedMessages object that records every message text and gives the scripted answers,
 * and a newly shown frm_import. cleanup destroys the screen before the messages, then checks the
 * stock invariant while the store still exists.
 */
#include "importing/frm_import.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace ScreenDriver;

class TestFrmImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> tf;
    std::unique_ptr<ScriptedMessages> msgs;
    std::unique_ptr<frm_import> screen;
    // Shared by every test of the run, so each write of m.csv replaces the earlier content because
    // write opens with Truncate.
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        // The path is returned even when the file cannot be opened, so the screen is then pointed
        // at whatever the directory holds under that name.
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }
    // The user picks the kind, types the file's path and presses Enter.
    void checkFile(const QString &kind, const QString &path)
    {
        auto *cmb = control<QComboBox>(screen.get(), "cmb_kind");
        // An unknown kind makes findText return -1, which leaves no kind chosen rather than
        // keeping the previous one.
        cmb->setCurrentIndex(cmb->findText(kind));
        auto *file = control<QLineEdit>(screen.get(), "txt_file");
        // keyClicks appends to what the field already holds, so without the clear a path typed by
        // an earlier call would be extended instead of replaced.
        file->clear();
        QTest::keyClicks(file, path);
        // Pressing Return is all that starts the check here; the tests never click cmd_check for a
        // file's first reading.
        QTest::keyClick(file, Qt::Key_Return);
    }
    // init leaves master_matl empty, so this count is exactly the number of materials an import
    // wrote.
    int materials() { return tf->scalar(QStringLiteral("SELECT count(*) FROM master_matl")).toInt(); }

private slots:
    void init()
    {
        tf = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
        // Nos exists, so rows with Nos (or nos) pass, while a row whose unit is Box is reported as
        // an unknown unit.
        tf->exec(QStringLiteral("INSERT INTO units_matl (feru_units) VALUES ('Nos')"));
        screen = std::make_unique<frm_import>();
        show(screen.get());
    }
    void cleanup()
    {
        screen.reset();
        msgs.reset();
        // Checked before tf.reset(), while the store it reads is still open.
        VERIFY_STOCK_INVARIANT(tf->db());
        tf.reset();
    }

    // A file with bad rows: the rows under their columns, each problem on
    // its row, and no way to import it.
    void badFileShowsEveryProblem()
    {
        checkFile(QStringLiteral("Materials"),
                  write(QStringLiteral("m.csv"), "Description,Material Code,Unit,Colour\nBolt,B1,Nos,red\n,B2,Box,\nNut,B3,Nos,\n"));
        auto *preview = control<ListView>(screen.get(), "LV_preview");
        // The preview lists a Row column first and then the kind's own column order, not the
        // file's: Material Code comes before Description although the file names Description
        // first.
        QCOMPARE(preview->headers().mid(0, 4),
                 (QStringList{"Row", "Material Code", "Description", "Unit"}));
        QCOMPARE(texts(preview, 0), (QStringList{"2", "3", "4"}));
        QCOMPARE(texts(preview, 1), (QStringList{"B1", "B2", "B3"}));
        // The last preview column joins a row's problems with "; ", each prefixed by its column.
        // Preview row index 1 is file row 3, counting the header as row 1, which has a blank
        // Description and the unknown unit Box.
        QCOMPARE(preview->text(1, preview->headers().size() - 1),
                 QStringLiteral("Description: Material Description is balnk; Unit: Unit \"Box\" does not exist: add it on "
                                "\"Maintain Material Units\", or let the import create it"));
        auto *problems = control<ListView>(screen.get(), "LV_problems");
        // The problem list has one line per problem, so row 3 appears twice: once for Description
        // and once for Unit.
        QCOMPARE(texts(problems, 0), (QStringList{"3", "3"}));
        QCOMPARE(texts(problems, 1), (QStringList{"Description", "Unit"}));
        QVERIFY(!control<QPushButton>(screen.get(), "cmd_import")->isEnabled());
        const QString status = control<QLabel>(screen.get(), "lbl_status")->text();
        // Colour names no column of the Materials kind, so it is reported as unused rather than as
        // a problem.
        QVERIFY2(status.contains(QLatin1String("2 problem(s) found")) && status.contains(QLatin1String("Columns not used: Colour.")),
                 qPrintable(status));
        // Shown problems alone write nothing and raise no message box.
        QCOMPARE(materials(), 0);
        QCOMPARE(msgs->texts(), QStringList());
    }

    // A good file imports after the question, and only then; a second check
    // finds nothing left to write.
    void goodFileImportsOnConfirmation()
    {
        // A semicolon file whose second row spells the unit nos; it still passes, as the enabled
        // import button shows.
        const QString path = write(QStringLiteral("m.csv"), "Material Code;Description;Unit\nB1;Bolt;nos\nB2;Nut;Nos\n");
        checkFile(QStringLiteral("Materials"), path);
        auto *import = control<QPushButton>(screen.get(), "cmd_import");
        QVERIFY(import->isEnabled());
        QCOMPARE(control<ListView>(screen.get(), "LV_problems")->rowCount(), 0);

        // The first answer is no: the question is asked, but the material count stays 0.
        msgs->answer(false);
        click(import);
        QCOMPARE(msgs->texts(), QStringList{"Import the materials of m.csv?"});
        QCOMPARE(materials(), 0);

        // Dropping the recorded question lets last() below read the result message rather than the
        // question asked again.
        msgs->clear();
        msgs->answer(true);
        click(import);
        QCOMPARE(msgs->last(), QStringLiteral("Imported: 2 row(s): 2 added, 0 changed, 0 unchanged."));
        QCOMPARE(materials(), 2);
        // After a successful import the button is disabled and the progress bar hidden, until
        // another check finds something to write.
        QVERIFY(!import->isEnabled());
        QVERIFY(!control<QProgressBar>(screen.get(), "prog_import")->isVisible());

        // Rechecking the same file finds both rows already stored as given, so they count as
        // unchanged and there is nothing left to import.
        click(control<QPushButton>(screen.get(), "cmd_check"));
        QVERIFY(!import->isEnabled());
        QVERIFY2(control<QLabel>(screen.get(), "lbl_status")->text().contains(QLatin1String("0 added, 0 changed, 2 unchanged")),
                 qPrintable(control<QLabel>(screen.get(), "lbl_status")->text()));
    }

    // A report saved as a list: the caption's category shows on the rows
    // below it, the caption itself is no row of the preview.
    void previewShowsRowsAsRead()
    {
        // The title, the blank line and the header take file rows 1 to 3. Row 4 is a caption whose
        // value Bolts goes to the category of row 5, so the preview shows a single row, numbered
        // 5, and the status names row 4 as a caption. The file's heading Units is accepted for the
        // Unit column.
        checkFile(QStringLiteral("Materials"),
                  write(QStringLiteral("r.csv"), "Stock Report\n\nMaterial Code,Description,Units\nCategory: Bolts,,\nB1,Bolt,Nos\n"));
        auto *preview = control<ListView>(screen.get(), "LV_preview");
        QCOMPARE(preview->rowCount(), 1);
        QCOMPARE(preview->rowTexts(0).mid(0, 5), (QStringList{"5", "B1", "Bolt", "Nos", "Bolts"}));
        QVERIFY(control<QLabel>(screen.get(), "lbl_status")->text().contains(QLatin1String("row(s) 4.")));
    }

    // Creating units and categories is offered only where a list has them.
    void createOptionOnlyForMaterials()
    {
        auto *cmb = control<QComboBox>(screen.get(), "cmb_kind");
        auto *create = control<QCheckBox>(screen.get(), "chk_create");
        // The default kind, Materials, offers creating lookups; Vendors does not.
        QVERIFY(create->isEnabled());
        cmb->setCurrentIndex(cmb->findText(QStringLiteral("Vendors")));
        QVERIFY(!create->isEnabled());
        // The preview headers follow the chosen kind even before any file is read.
        QCOMPARE(control<ListView>(screen.get(), "LV_preview")->headers().at(1), QStringLiteral("Vendor Name"));
    }

    void missingFileIsSaid()
    {
        // The file is never written, so reading it fails and exactly one message is expected,
        // starting "The file ".
        checkFile(QStringLiteral("Opening stock"), dir.filePath(QStringLiteral("nowhere.csv")));
        QCOMPARE(msgs->texts().size(), 1);
        QVERIFY2(msgs->last().startsWith(QLatin1String("The file ")), qPrintable(msgs->last()));
    }
};

QTEST_MAIN(TestFrmImport)
#include "tst_frm_import.moc"
