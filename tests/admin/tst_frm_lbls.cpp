/*
 * Tests the label renaming screen. It lists each label's current caption; a double-click on a row
 * picks it into the old box, and save writes the new box's text as that row's caption. The fixture
 * fills a store with three labels and shows the screen. Each test picks rows with the mouse and
 * types with keys, then reads the list, the boxes, the messages caught by ScriptedMessages and the
 * store. Length is measured against the row's key, old_label, and access-key marks are not
 * counted.
 */
#include "admin/frm_lbls.h"
#include "widgets/listview.h"
#include "widgets/nomenclature.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Message texts are compared word for word with what the screen shows.
const QString kTooLong = QStringLiteral("The new nomenclature can not be longer than old Nomenclature");
const QString kBlank = QStringLiteral("New Nomenclature can not be blank");

// The screen over a store holding three labels, shown so the list can be
// double-clicked with the mouse.
struct Fixture
{
    explicit Fixture(const QString &extraRows = QString())
    {
        // Empties the table so the list holds only these rows. extraRows is appended to the VALUES
        // list, so it must begin with a comma.
        folder.exec(QStringLiteral("delete from fmrp_lables"));
        folder.exec(QStringLiteral("insert into fmrp_lables (old_label, new_label) values "
                                   "('Product Name', 'Product Name'), ('Products', 'Products'), ('Octroi', 'Octroi')")
                    + extraRows);
        // Built after the rows are in, since the screen loads its list when it is made.
        screen.reset(new frm_lbls);
        // Large enough for the rows to be on screen, where visualRect finds them.
        screen->resize(600, 450);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        (void)QTest::qWaitForWindowActive(screen.get());
        list = screen->findChild<ListView *>(QStringLiteral("matlist1"));
        oldBox = screen->findChild<QLineEdit *>(QStringLiteral("txt_old_lbl"));
        newBox = screen->findChild<QLineEdit *>(QStringLiteral("txt_new_lbl"));
        save = screen->findChild<QToolButton *>(QStringLiteral("savematl"));
    }
    void doubleClick(int row)
    {
        // The centre of the row's Label cell, column 1; a click, then a double-click, picks the
        // row as a user would.
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    void type(const QString &text)
    {
        // Cleared, then typed key by key so typing limits apply.
        newBox->clear();
        QTest::keyClicks(newBox, text);
    }
    QString caption(const QString &key)
    {
        // The stored caption of the row with this key.
        return folder.scalar(QStringLiteral("select new_label from fmrp_lables where old_label = ?"), {key}).toString();
    }
    QStringList labels() const
    {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->text(r, 1);
        return out;
    }

    TestFolder folder;
    ScriptedMessages messages;
    // Declared after folder and messages, so the screen is destroyed before them, while its store
    // still exists.
    std::unique_ptr<frm_lbls> screen;
    ListView *list;
    QLineEdit *oldBox;
    QLineEdit *newBox;
    QToolButton *save;
};

} // namespace

class TestFrmLbls : public QObject
{
    Q_OBJECT
private slots:
    void loadListsTheCaptions()
    {
        Fixture f;
        QCOMPARE(f.screen->windowTitle(), QStringLiteral("Maintain Labels"));
        QCOMPARE(f.list->rowModel()->headers(), QStringList({"Sl. NO", "Label"}));
        // The list shows current captions in store order, numbered from 1 in column 0.
        QCOMPARE(f.labels(), QStringList({"Product Name", "Products", "Octroi"}));
        QCOMPARE(f.list->text(2, 0), QStringLiteral("3"));
        // Nothing is picked yet, so save is disabled; the old box is never typed into.
        QVERIFY(!f.save->isEnabled());
        QVERIFY(!f.oldBox->isEnabled());
    }

    void saveChecksAndLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // "Product Name" is 12 characters long.
        QTest::newRow("as long as the key") << "Item Name 12" << "" << "Item Name 12";
        // 13 characters, one over the key's 12: refused, and the caption stays.
        QTest::newRow("one longer") << "Item Name 123" << kTooLong << "Product Name";
        QTest::newRow("shorter") << "Item" << "" << "Item";
        // 9 letters and 3 blanks make 12: allowed, and the blanks are kept.
        QTest::newRow("trailing blanks kept") << "Item Name   " << "" << "Item Name   ";
        // With 4 blanks it is 13: blanks count toward the length.
        QTest::newRow("trailing blanks counted") << "Item Name    " << kTooLong << "Product Name";
        // Text of blanks only counts as blank, even though length counts blanks.
        QTest::newRow("blanks only") << "   " << kBlank << "Product Name";
    }
    void saveChecksAndLength()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Fixture f;
        f.doubleClick(0);
        QVERIFY(f.save->isEnabled());
        QCOMPARE(f.oldBox->text(), QStringLiteral("Product Name"));
        f.type(typed);
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.caption(QStringLiteral("Product Name")), stored);
        // On success the list shows the new caption at once and the new box is emptied, while the
        // old box keeps the caption picked and save stays enabled.
        if (message.isEmpty()) {
            QCOMPARE(f.labels().first(), stored);
            QVERIFY(f.newBox->text().isEmpty());
            QCOMPARE(f.oldBox->text(), QStringLiteral("Product Name"));
            QVERIFY(f.save->isEnabled());
        } else {
            // On refusal the typing stays, and the message carries the information icon and the
            // screen's fixed title.
            QCOMPARE(f.newBox->text(), typed);
            QCOMPARE(f.messages.shown.first().icon, MsgIcon::Information);
            QCOMPARE(f.messages.shown.first().title, QStringLiteral("TARV"));
        }
        // Only the blank refusal moves focus to the new box.
        if (message == kBlank)
            QTRY_VERIFY(f.newBox->hasFocus());
    }

    void lengthIsMeasuredAgainstTheKey()
    {
        Fixture f;
        // Products has 8 characters.
        f.doubleClick(1); // Products (8)
        f.type(QStringLiteral("Prods"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // Picked again, the old box shows the new caption Prods, 5 characters.
        f.doubleClick(1);
        QCOMPARE(f.oldBox->text(), QStringLiteral("Prods"));
        f.type(QStringLiteral("Articles"));
        // Articles has 8 characters: allowed, because the limit is the key's 8 and not the current
        // caption's 5.
        QTest::mouseClick(f.save, Qt::LeftButton);
        QVERIFY(f.messages.texts().isEmpty());
        QCOMPARE(f.caption(QStringLiteral("Products")), QStringLiteral("Articles"));
    }

    void secondSaveWithoutChoosingAgainAsksToChoose()
    {
        Fixture f;
        f.doubleClick(2);
        f.type(QStringLiteral("Entry"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.caption(QStringLiteral("Octroi")), QStringLiteral("Entry"));
        // txt_old_lbl still says "Octroi", which no row carries any more.
        f.type(QStringLiteral("Levy"));
        // This save, with the old box still reading Octroi, finds no row with that caption.
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.messages.texts().size(), 1);
        // The message asks for a new pick; nothing is written, the old box is emptied and save is
        // disabled.
        QVERIFY(f.messages.last().contains(QStringLiteral("choose the label again")));
        QCOMPARE(f.caption(QStringLiteral("Octroi")), QStringLiteral("Entry"));
        QVERIFY(f.oldBox->text().isEmpty());
        QVERIFY(!f.save->isEnabled());
        QCOMPARE(f.newBox->text(), QStringLiteral("Levy")); // nothing typed is lost
    }

    void emptyChosenLabelIsRefused()
    {
        // A fourth row whose caption is empty.
        Fixture f(QStringLiteral(", ('FAX', '')"));
        f.doubleClick(3);
        f.type(QStringLiteral("Fax"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // An empty picked caption counts as no pick.
        QCOMPARE(f.messages.texts(), QStringList({"You need to select an exiting label before you save"}));
        QVERIFY(!f.save->isEnabled());
        QCOMPARE(f.caption(QStringLiteral("FAX")), QString());
    }

    void accessKeyMarksTakeNoRoom_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        // Key "Exit" (4 characters), delivered as "E&xit".
        QTest::newRow("delivered caption put back") << "E&xit" << true;
        // One & marks an access key and takes no room: &Quit shows Quit, 4 letters.
        QTest::newRow("other access key") << "&Quit" << true;
        // && shows one ampersand, which counts: A&Bcd is 5, over the key's 4.
        QTest::newRow("a shown ampersand counts") << "A&&Bcd" << false;
        // A&B is 3 shown characters: allowed.
        QTest::newRow("three and a shown ampersand") << "A&&B" << true;
        // Exits is 5 letters: refused.
        QTest::newRow("five shown letters") << "E&xits" << false;
    }
    void accessKeyMarksTakeNoRoom()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Fixture f(QStringLiteral(", ('Exit', 'E&xit')"));
        // Renamed, then put back as delivered.
        f.doubleClick(3);
        // First renamed to Out, which the refused rows must leave in place.
        f.type(QStringLiteral("Out"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.caption(QStringLiteral("Exit")), QStringLiteral("Out"));
        f.doubleClick(3);
        f.type(typed);
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.caption(QStringLiteral("Exit")), saved ? typed : QStringLiteral("Out"));
        // Refused rows show the too-long message; accepted ones show nothing.
        QCOMPARE(f.messages.texts(), saved ? QStringList() : QStringList{kTooLong});
    }

    void renamedCaptionShowsOnTheNextScreenLoad()
    {
        Fixture f;
        QLabel before(QStringLiteral("Product Name"));
        f.doubleClick(0);
        f.type(QStringLiteral("Item Name"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QLabel after(QStringLiteral("Product Name"));
        // apply sets each given label's text from the store by its key.
        Nomenclature::apply(f.folder.db(), {{QStringLiteral("Product Name"), &after}});
        QCOMPARE(after.text(), QStringLiteral("Item Name"));
        // A label made before the save keeps its old text; the new caption reaches only labels
        // apply is run on.
        QCOMPARE(before.text(), QStringLiteral("Product Name"));
    }
};

QTEST_MAIN(TestFrmLbls)
#include "tst_frm_lbls.moc"
