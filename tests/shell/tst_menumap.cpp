// The main menu as each role sees it: every visible item in order with its
// caption, whether the role may use it, and the screen it opens. One table
// holds the whole tree, so a moved, renamed or rewired item shows here.
#include "shell/helpwindow.h"
#include "shell/mdi_pet.h"
#include "base/session.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

namespace {

// One visible menu entry: its caption path, the screen it opens ("" for a
// submenu or separator, "exit" and "help" for those two commands) and the
// roles that find it greyed (S Stores, P Production, U Purchase Staff).
struct Entry
{
    const char *path;
    const char *opens;
    const char *greyedFor;
};

const Entry kMenu[] = {
    {"&File", "", ""},
    {"&File/Estimation", "", ""},
    {"&File/Estimation/Effort Estimation", "Frm_Task_Based_Estimation", "SU"},
    {"&File/Estimation/-", "", ""},
    {"&File/Estimation/Cost Estimation", "frm_costing", "SU"},
    {"&File/-", "", ""},
    {"&File/Masters", "", ""},
    {"&File/Masters/&Vendor Master", "Addressbook", "P"},
    {"&File/Masters/-", "", ""},
    {"&File/Masters/Maintain Material Master", "frm_matls", "P"},
    {"&File/-", "", ""},
    {"&File/Reports", "", ""},
    {"&File/Reports/Inventory Reports", "Frm_Reports", ""},
    {"&File/Reports/-", "", ""},
    {"&File/Reports/MRP Reports", "frm_mrp", ""},
    {"&File/-", "", ""},
    {"&File/E&xit", "exit", ""},
    {"&Materials Management", "", ""},
    {"&Materials Management/Purchase Orders", "frm_po", "P"},
    {"&Materials Management/-", "", ""},
    {"&Materials Management/Material Receipts", "frm_mat_receipts", "PU"},
    {"&Materials Management/-", "", ""},
    {"&Materials Management/Material issues", "frm_issues", ""},
    {"&Materials Management/-", "", ""},
    {"&Materials Management/Stock Enquiry", "frm_enquiry", ""},
    {"&Materials Management/-", "", ""},
    {"&Materials Management/Material Returns", "frm_returns", "PU"},
    {"Planning", "", ""},
    {"Planning/Pre-Requisites", "", ""},
    {"Planning/Pre-Requisites/Maintain Products", "frm_products", ""},
    {"Planning/Pre-Requisites/-", "", ""},
    {"Planning/Pre-Requisites/Maintain BOMs", "", ""},
    {"Planning/Pre-Requisites/Maintain BOMs/Product BoM", "frm_bom", ""},
    {"Planning/Pre-Requisites/Maintain BOMs/-", "", ""},
    {"Planning/Pre-Requisites/Maintain BOMs/Sub Assembly BoM", "frm_bom_assly", ""},
    {"&Tools", "", ""},
    {"&Tools/Maintain Material Units", "frm_mat_units", "PU"},
    {"&Tools/-", "", ""},
    {"&Tools/Maintain Material Categories", "frm_mat_cats", "PU"},
    {"&Administration", "", ""},
    {"&Administration/&Setup", "Frm_CompanyDetails", "SPU"},
    {"&Administration/-", "", ""},
    {"&Administration/Projects", "frm_cust_ord", "SPU"},
    {"&Administration/-", "", ""},
    {"&Administration/User Management", "frm_users", "SPU"},
    {"&Administration/-", "", ""},
    {"&Administration/Maintain Labels", "frm_lbls", "SPU"},
    {"&Administration/-", "", ""},
    {"&Administration/Import...", "frm_import", "SPU"},
    {"&Window", "", ""},
    {"Help", "", ""},
    {"Help/User Guide", "help", ""},
    {"Help/About Us", "Frm_About", ""},
};

struct Seen
{
    QString path;
    QAction *action;
};

// Visible entries depth first, as a user opening each menu meets them. The
// window list's own commands are the program's, not the menu tree's.
void walk(const QList<QAction *> &actions, const QString &prefix, QList<Seen> &out)
{
    for (QAction *a : actions) {
        if (!a->isVisible())
            continue;
        const QString path = prefix + (a->isSeparator() ? QStringLiteral("-") : a->text());
        out.append({path, a});
        if (a->menu() && a->objectName() != QLatin1String("mnuwindow"))
            walk(a->menu()->actions(), path + QLatin1Char('/'), out);
    }
}

} // namespace

class tst_menumap : public QObject
{
    Q_OBJECT
private slots:
    void everyItemOpensItsScreen_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QChar>("letter");
        QTest::newRow("Administrator") << "Administrator" << QChar();
        QTest::newRow("Stores Staff") << "Stores Staff" << QChar('S');
        QTest::newRow("Production Staff") << "Production Staff" << QChar('P');
        QTest::newRow("Purchase Staff") << "Purchase Staff" << QChar('U');
        QTest::newRow("unknown role restricts nothing") << "Storekeeper" << QChar();
    }
    void everyItemOpensItsScreen()
    {
        QFETCH(QString, role);
        QFETCH(QChar, letter);
        TestFolder folder;
        ScriptedMessages messages;
        Session::setRole(role);
        mdi_pet w;
        w.load();
        w.resize(1200, 800);
        w.show();

        QList<Seen> seen;
        walk(w.menuBar()->actions(), QString(), seen);
        QStringList paths, expected;
        for (const Seen &s : seen)
            paths << s.path;
        for (const Entry &e : kMenu)
            expected << QString::fromUtf8(e.path);
        QCOMPARE(paths, expected);

        for (int i = 0; i < seen.size(); ++i) {
            const Entry &e = kMenu[i];
            const QString opens = QString::fromLatin1(e.opens);
            QAction *a = seen.at(i).action;
            const bool greyed = !letter.isNull() && QString::fromLatin1(e.greyedFor).contains(letter);
            QVERIFY2(a->isEnabled() != greyed, e.path);
            if (opens.isEmpty() || opens == QLatin1String("exit"))
                continue;
            a->trigger();
            if (opens == QLatin1String("help")) {
                auto *help = w.findChild<HelpWindow *>();
                QVERIFY2(help && help->isVisible(), e.path);
                help->close();
                continue;
            }
            // A greyed item opens nothing, whatever asks it to.
            QVERIFY2(bool(w.findScreen(opens)) == !greyed, e.path);
            w.closeAllScreens();
            QTRY_VERIFY2(!w.findScreen(opens), e.path);
        }
        // No item opened a screen that asked a question or warned.
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(folder.endedWith(), -1);
    }
};

QTEST_MAIN(tst_menumap)
#include "tst_menumap.moc"
