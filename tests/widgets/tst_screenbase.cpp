#include "db/db.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "widgets/screenbase.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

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
            save = ItemButtons::save(this);
            grid->addWidget(save, 1, 1);
        }
        list = new ListView(this);
        list->setObjectName(QStringLiteral("LV_sample"));
        list->setHeaders({"S No", "Code", "Name"});
        grid->addWidget(list, 2, 0, 1, 2);
        opened = load();
    }
    QLineEdit *txt_a, *txt_b, *txt_c;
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
        QVERIFY(!screen.rep);
        QCOMPARE(screen.objectName(), QStringLiteral("frm_sample"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Sample"));
    }

    void escape_data()
    {
        QTest::addColumn<bool>("withSave");
        QTest::addColumn<bool>("closes");
        QTest::newRow("screen with a save button keeps its data") << true << false;
        QTest::newRow("screen without one closes") << false << true;
    }
    void escape()
    {
        QFETCH(bool, withSave);
        QFETCH(bool, closes);
        TestFolder folder;
        SampleScreen screen(withSave);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTest::keyClicks(screen.txt_a, QStringLiteral("typed"));
        QTest::keyClick(screen.txt_a, Qt::Key_Escape);
        QCOMPARE(screen.isVisible(), !closes);
        QCOMPARE(screen.txt_a->text(), QStringLiteral("typed"));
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
        QCOMPARE(screen.txt_c->nextInFocusChain(), static_cast<QWidget *>(screen.save));
        QCOMPARE(screen.save->nextInFocusChain(), static_cast<QWidget *>(screen.list));
    }

    void sizeAndColumnWidthsRememberedBetweenRuns()
    {
        TestFolder folder;
        QTemporaryDir dir;
        ScreenBase::setLayoutSettingsFile(dir.filePath(QStringLiteral("layout.ini")));
        ScreenBase::setLayoutMemory(true);
        {
            SampleScreen screen(true);
            screen.resize(640, 420);
            screen.list->setColumnWidth(1, 177);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            screen.close();
        }
        {
            SampleScreen screen(true);
            QCOMPARE(screen.size(), QSize(640, 420));
            QCOMPARE(screen.list->columnWidth(1), 177);
        }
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
        auto handler = ScreenBase::guarded([&] {
            throw DbError(QStringLiteral("saving the user"), QStringLiteral("disk I/O error"));
            after = true;
        });
        handler();
        QVERIFY(!after);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.last().contains(QStringLiteral("saving the user")));
        QVERIFY(messages.last().contains(QStringLiteral("disk I/O error")));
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
        QVERIFY(!del->isEnabled());
        QVERIFY(del->font().bold());
        QVERIFY(ItemButtons::isSaveButton(save));
        QVERIFY(!ItemButtons::isSaveButton(del));
    }
};

QTEST_MAIN(TestScreenBase)
#include "tst_screenbase.moc"
