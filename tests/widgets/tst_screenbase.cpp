/*
 * Exercises ScreenBase through SampleScreen, a small subclass with three line edits created out of
 * grid order, an editable combo box, a list view and an optional save button. The tests cover
 * load() opening the screen's own connection, whether Esc asks before closing given typing that is
 * still unsaved, the status note a save leaves, tab order taken from grid position, size and
 * column widths kept between runs, the guard that turns a DbError into a message, and the standard
 * item buttons. ScriptedMessages catches message boxes so a question can be answered in advance
 * and counted afterwards.
 */
#include "db/db.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "widgets/screenbase.h"
#include "widgets/statusnote.h"
#include "support/scriptedmessages.h"
#include "support/screendriver.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// A small screen: two rows of fields (created out of order), optionally a
// save button, and a list.
class SampleScreen : public ScreenBase
{
public:
    explicit SampleScreen(bool withSave)
        : ScreenBase(QStringLiteral("frm_sample"), QStringLiteral("Sample"))
    {
        auto *grid = new QGridLayout(this);
        // txt_b is made before txt_a so that the tab-order test can show focus follows grid
        // position and not creation order.
        txt_b = new QLineEdit(this);
        txt_b->setObjectName(QStringLiteral("txt_b"));
        txt_a = new QLineEdit(this);
        txt_a->setObjectName(QStringLiteral("txt_a"));
        txt_c = new QLineEdit(this);
        txt_c->setObjectName(QStringLiteral("txt_c"));
        grid->addWidget(txt_a, 0, 0);
        grid->addWidget(txt_b, 0, 1);
        grid->addWidget(txt_c, 1, 0);
        if (withSave) {
            // Built by ItemButtons::save, the same kind of button that isSaveButton recognises in
            // itemButtons().
            save = ItemButtons::save(this);
            grid->addWidget(save, 1, 1);
            // Saves the unit in txt_a unless it is empty; the boxes keep
            // their text afterwards, as on screens that go on editing.
            connect(save, &QToolButton::clicked, this, [this] {
                // An empty txt_a writes nothing; the "typeElsewhereAndSave" row and the first
                // click in savingARowLeavesAStatusNote both rely on a click that saves no row.
                if (!txt_a->text().isEmpty())
                    Db::exec(mrp.cn, QStringLiteral("insert into units_matl (feru_units) values (?)"),
                             {txt_a->text()});
            });
        }
        cmb_kind = new QComboBox(this);
        cmb_kind->setObjectName(QStringLiteral("cmb_kind"));
        // Editable, so keyClicks reach its text and the "combo" row can type into a drop-down.
        cmb_kind->setEditable(true);
        grid->addWidget(cmb_kind, 3, 0);
        list = new ListView(this);
        list->setObjectName(QStringLiteral("LV_sample"));
        list->setHeaders({"S No", "Code", "Name"});
        // The row gives only Code and Name; the handler below reads them at positions 1 and 2,
        // after the S No column.
        list->setRows({{"Kgs", "Kilograms"}});
        grid->addWidget(list, 2, 0, 1, 2);
        // Taking a row up fills the boxes, as every editing screen does.
        connect(list, &ListView::rowActivated, this, [this](int, const QStringList &texts) {
            txt_a->setText(texts.value(1));
            txt_b->setText(texts.value(2));
        });
        // Keeps load()'s result so loadOpensTheScreensOwnConnection can check it.
        opened = load();
    }
    QLineEdit *txt_a, *txt_b, *txt_c;
    QComboBox *cmb_kind;
    // Stays null when built with false, so those tests must never click it.
    QToolButton *save = nullptr;
    ListView *list;
    bool opened = false;
};

} // namespace

class TestScreenBase : public QObject
{
    Q_OBJECT
private slots:
    void loadOpensTheScreensOwnConnection()
    {
        TestFolder folder;
        SampleScreen screen(true);
        QVERIFY(screen.opened);
        QVERIFY(screen.mrp.isOpen());
        // Only mrp is opened by load(); rep tests false.
        QVERIFY(!screen.rep);
        QCOMPARE(screen.objectName(), QStringLiteral("frm_sample"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Sample"));
    }

    void escape_data()
    {
        // What the user does before pressing Esc in txt_a, whether a question
        // comes (and its answer), and whether the screen closes.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("closes");
        QTest::newRow("nothing typed: closes") << "nothing" << false << false << true;
        QTest::newRow("typed, No: stays with the text") << "type" << true << false << false;
        QTest::newRow("typed, Yes: closes") << "type" << true << true << true;
        QTest::newRow("typed in a drop-down, No: stays") << "combo" << true << false << false;
        QTest::newRow("typed then rubbed out: closes") << "typeAndErase" << false << false << true;
        // Saving after typing clears the question, but the next row shows a click only counts when
        // the handler actually writes a row.
        QTest::newRow("typed and saved: closes") << "typeAndSave" << false << false << true;
        QTest::newRow("save refused writes nothing: asks") << "typeElsewhereAndSave" << true << false << false;
        QTest::newRow("row taken up from the list: closes") << "takeUpRow" << false << false << true;
        QTest::newRow("typed, then row taken up: closes") << "typeThenTakeUpRow" << false << false << true;
        QTest::newRow("text set by the screen: closes") << "program" << false << false << true;
    }
    void escape()
    {
        QFETCH(QString, before);
        QFETCH(bool, asks);
        QFETCH(bool, yes);
        QFETCH(bool, closes);
        TestFolder folder;
        ScriptedMessages msgs;
        SampleScreen screen(true);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Four rows share the same start, typing "Box" into txt_a.
        if (before == "type" || before == "typeAndErase" || before == "typeAndSave" || before == "typeThenTakeUpRow")
            QTest::keyClicks(screen.txt_a, QStringLiteral("Box"));
        if (before == "combo")
            QTest::keyClicks(screen.cmb_kind, QStringLiteral("Bulk"));
        // Three backspaces remove the three letters of "Box", leaving txt_a as it started, so
        // nothing counts as typed and Esc closes.
        if (before == "typeAndErase")
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(screen.txt_a, Qt::Key_Backspace);
        // For "typeElsewhereAndSave" only txt_c gets text, so the save handler finds txt_a empty
        // and writes nothing; the typing stays unsaved and Esc asks.
        if (before == "typeAndSave" || before == "typeElsewhereAndSave") {
            if (before == "typeElsewhereAndSave")
                QTest::keyClicks(screen.txt_c, QStringLiteral("not saved"));
            QTest::mouseClick(screen.save, Qt::LeftButton);
        }
        if (before == "takeUpRow" || before == "typeThenTakeUpRow")
            ScreenDriver::doubleClickRow(screen.list, 0);
        // Text set from code is not typing, so no question follows.
        if (before == "program")
            screen.txt_b->setText(QStringLiteral("filled in by the screen"));
        // The answer has to be scripted before Esc because the question comes up during the key
        // click itself.
        if (asks)
            msgs.answer(yes);
        QTest::keyClick(screen.txt_a, Qt::Key_Escape);
        QCOMPARE(msgs.texts().size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(msgs.last(), QStringLiteral("You have typed entries on \"Sample\" that are not saved.\n"
                                                 "Close it and lose them?"));
        QCOMPARE(screen.isVisible(), !closes);
    }

    void escapeClosesWithoutAskingWhenTheScreenSaysSo()
    {
        TestFolder folder;
        ScriptedMessages msgs;
        SampleScreen screen(false);
        // With this set, Esc closes at once even though hasUnsavedTyping() is true, and no message
        // is shown.
        screen.setEscapeCloses(true);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClicks(screen.txt_a, QStringLiteral("typed"));
        QVERIFY(screen.hasUnsavedTyping());
        QTest::keyClick(screen.txt_a, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        QVERIFY(msgs.texts().isEmpty());
    }

    void savingARowLeavesAStatusNote()
    {
        TestFolder folder;
        ScriptedMessages msgs;
        // Cleared so a note left by an earlier test cannot pass the checks below.
        StatusNote::clearLast();
        SampleScreen screen(true);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Nothing to save: nothing written, no note.
        QTest::mouseClick(screen.save, Qt::LeftButton);
        QVERIFY(StatusNote::last().isEmpty());
        QTest::keyClicks(screen.txt_a, QStringLiteral("Nos"));
        QTest::mouseClick(screen.save, Qt::LeftButton);
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from units_matl where feru_units = 'Nos'")).toInt(), 1);
        // Only the start is compared: the saved text in curly quotes and the screen title, so
        // whatever follows "at " is left unchecked.
        QVERIFY2(StatusNote::last().startsWith(QStringLiteral("Saved \u201cNos\u201d in Sample at ")),
                 qPrintable(StatusNote::last()));
        QVERIFY(msgs.texts().isEmpty()); // a note, not a box
    }

    void tabOrderRunsTopToBottomLeftToRight()
    {
        TestFolder folder;
        SampleScreen screen(true);
        screen.resize(500, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Created b, a, c: the order on the window is a, b, c, save, list.
        QCOMPARE(screen.txt_a->nextInFocusChain(), screen.txt_b);
        QCOMPARE(screen.txt_b->nextInFocusChain(), screen.txt_c);
        // QCOMPARE needs both arguments of one type, hence the cast of the QToolButton pointer.
        QCOMPARE(screen.txt_c->nextInFocusChain(), static_cast<QWidget *>(screen.save));
        QCOMPARE(screen.save->nextInFocusChain(), static_cast<QWidget *>(screen.list));
    }

    void sizeAndColumnWidthsRememberedBetweenRuns()
    {
        TestFolder folder;
        QTemporaryDir dir;
        // Layout is stored in a file inside the QTemporaryDir; the path is reset to empty at the
        // end so later tests don't use it.
        ScreenBase::setLayoutSettingsFile(dir.filePath(QStringLiteral("layout.ini")));
        ScreenBase::setLayoutMemory(true);
        {
            SampleScreen screen(true);
            screen.resize(640, 420);
            screen.list->setColumnWidth(1, 177);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            // Closing with layout memory on stores the size and column width; the next screen has
            // them back straight after construction, before it is shown.
            screen.close();
        }
        {
            SampleScreen screen(true);
            QCOMPARE(screen.size(), QSize(640, 420));
            QCOMPARE(screen.list->columnWidth(1), 177);
        }
        // With memory off, a new screen does not take the stored width 177.
        ScreenBase::setLayoutMemory(false);
        {
            SampleScreen screen(true);
            QVERIFY(screen.list->columnWidth(1) != 177);
        }
        ScreenBase::setLayoutSettingsFile(QString());
    }

    void guardShowsAStoreErrorAndGoesOn()
    {
        ScriptedMessages messages;
        bool after = false;
        // guarded wraps the lambda in a handler; the DbError thrown inside is caught and shown as
        // one message holding both its context and its detail, and the line after the throw never
        // runs.
        auto handler = ScreenBase::guarded([&] {
            throw DbError(QStringLiteral("saving the user"), QStringLiteral("disk I/O error"));
            after = true;
        });
        handler();
        QVERIFY(!after);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.last().contains(QStringLiteral("saving the user")));
        QVERIFY(messages.last().contains(QStringLiteral("disk I/O error")));
        // guard runs a lambda that throws nothing and returns true.
        QVERIFY(ScreenBase::guard([] {}));
    }

    void itemButtons()
    {
        QWidget parent;
        QToolButton *save = ItemButtons::save(&parent);
        QToolButton *del = ItemButtons::remove(&parent);
        QCOMPARE(save->accessibleName(), QStringLiteral("Save"));
        QCOMPARE(save->toolTip(), QStringLiteral("Save"));
        QVERIFY(!save->icon().isNull());
        QVERIFY(save->isEnabled());
        QCOMPARE(del->text(), QStringLiteral("X"));
        QCOMPARE(del->accessibleName(), QStringLiteral("Delete"));
        QCOMPARE(del->toolTip(), QStringLiteral("Delete"));
        // The delete button starts disabled, unlike save.
        QVERIFY(!del->isEnabled());
        QVERIFY(del->font().bold());
        QVERIFY(ItemButtons::isSaveButton(save));
        QVERIFY(!ItemButtons::isSaveButton(del));
    }
};

QTEST_MAIN(TestScreenBase)
#include "tst_screenbase.moc"
