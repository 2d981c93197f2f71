// On the demonstration firm, every row a screen loads by double-click on one
// of its lists, saved at once with nothing typed, leaves the main store as it
// was: a box that cut a stored value on loading would write the cut value
// back, silently.
#include "shell/mdi_pet.h"
#include "shell/screenregistry.h"
#include "base/session.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// Rows of a long list that are tried: the first few and the last.
constexpr int kRowsTried = 6;

// Lists whose double-click does not take a row up to be saved back, by
// screen and list (objectName; the list's place among the screen's lists
// when it has none), with the reason.
const QHash<QString, QString> &notPlainSaves()
{
    static const QHash<QString, QString> skipped{
        {QStringLiteral("frm_lbls/matlist1"), QStringLiteral("renames a caption: the new caption is typed, never loaded")},
        {QStringLiteral("frm_prjtypes/matlist1"), QStringLiteral("a list of names: Save adds one, a row is taken up to delete it")},
        {QStringLiteral("frm_phases/matlist1"), QStringLiteral("a list of names: Save adds one, a row is taken up to delete it")},
        {QStringLiteral("frm_tasks/matlist1"), QStringLiteral("a list of names: Save adds one, a row is taken up to delete it")},
        {QStringLiteral("frm_issues/LV_availability"), QStringLiteral("picks the receipt an issue draws from")},
        {QStringLiteral("frm_import/#0"), QStringLiteral("a preview of the file to import")},
        {QStringLiteral("frm_import/#1"), QStringLiteral("the problems found in the file to import")},
        {QStringLiteral("frm_costing/LV_matl"),
         QStringLiteral("a material line saved takes the newest receipt's rate, as every line entered by hand does "
                        "(the quantity loading whole is checked by the cost screen's own tests)")},
    };
    return skipped;
}

// The save button of a list where the screen's part holding the list has
// more than one, or an ordinary button.
const QHash<QString, QString> &savesOf()
{
    static const QHash<QString, QString> saves{
        {QStringLiteral("Addressbook/LV_Appoint"), QStringLiteral("Cmd_Psave")},
        {QStringLiteral("Frm_Task_Based_Estimation/Lvw_taskbased"), QStringLiteral("cmd_task_save")},
    };
    return saves;
}

// Saves of an unchanged row known to change the store, with the fault; each
// goes from this list when its screen is mended.
const QHash<QString, QString> &knownFaults()
{
    static const QHash<QString, QString> faults{
    };
    return faults;
}

// Questions a save of an unchanged row asks, by screen, and answered Yes.
const QHash<QString, QString> &expectedQuestions()
{
    static const QHash<QString, QString> asked{
        // A receipt line saved again against an order closed since.
        {QStringLiteral("frm_mat_receipts"), QStringLiteral("is closed. Do you still wish to receive material against it?")},
    };
    return asked;
}

// Refusals of a save that changes nothing, by screen: the store stays as it
// was, which is what the test checks.
const QHash<QString, QString> &expectedRefusals()
{
    static const QHash<QString, QString> refused{
        // A receipt saved again exactly as stored is no correction.
        {QStringLiteral("frm_mat_receipts"), QStringLiteral("This GRR No Already exists.")},
    };
    return refused;
}

// Whether a screen takes a row up on the list's double-click: the screen
// base listens to every list, the screen's own connection comes on top.
struct ListPeek : ListView
{
    static bool loadsRows(const ListView *list)
    {
        return (list->*(&ListPeek::receivers))("2rowActivated(int,QStringList)") > 1;
    }
};

// Screens whose lists fill once a customer and a project are chosen: the
// combos to choose from, in order.
const QHash<QString, QStringList> &choicesFirst()
{
    static const QHash<QString, QStringList> combos{
        {QStringLiteral("frm_costing"), {QStringLiteral("cmb_cust"), QStringLiteral("cmb_proj_name")}},
        {QStringLiteral("Frm_Task_Based_Estimation"), {QStringLiteral("cmb_cust"), QStringLiteral("txt_prjname")}},
    };
    return combos;
}

void bringForward(QWidget *w, QWidget *screen);

// Chooses in `combos`, as a user picks from each list in turn, until some
// list of the screen shows rows; false when no choice gives any.
bool chooseUntilRows(QWidget *screen, const QStringList &combos)
{
    if (combos.isEmpty()) {
        for (ListView *l : screen->findChildren<ListView *>()) {
            if (!ListPeek::loadsRows(l))
                continue;
            bringForward(l, screen);
            if (l->rowCount() > 0)
                return true;
        }
        return false;
    }
    auto *combo = screen->findChild<QComboBox *>(combos.first());
    if (!combo)
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        bringForward(combo, screen);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        QCoreApplication::processEvents();
        if (chooseUntilRows(screen, combos.mid(1)))
            return true;
    }
    return false;
}

// Brings the tab holding a widget to the front, as a user would.
void bringForward(QWidget *w, QWidget *screen)
{
    for (QWidget *p = w; p && p != screen; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
}

// Every row of every table of the main store, as text in a stable order.
QMap<QString, QStringList> dumpStore(const QSqlDatabase &db)
{
    QMap<QString, QStringList> out;
    for (const QString &table : db.tables(QSql::Tables)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM %1").arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName))))
            continue;
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = q.value(i);
                cells << r.fieldName(i) + QLatin1Char('=')
                        + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out.insert(table.toLower(), rows);
    }
    return out;
}

// The save button that goes with a list: the one save button of the
// smallest part of the screen holding both.
QAbstractButton *saveFor(QWidget *list, QWidget *screen)
{
    for (QWidget *part = list->parentWidget(); part; part = part->parentWidget()) {
        QList<QAbstractButton *> saves;
        for (QAbstractButton *b : part->findChildren<QAbstractButton *>())
            if (ItemButtons::isSaveButton(b) && b->isVisibleTo(screen))
                saves << b;
        if (saves.size() == 1)
            return saves.first();
        if (saves.size() > 1 || part == screen)
            return nullptr;
    }
    return nullptr;
}

void doubleClickRow(ListView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 1);
    list->scrollTo(index);
    const QRect r = list->visualRect(index);
    // A double-click begins with the press of its first click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// What changed, table by table: a row changed in place as its changed
// columns, others whole.
QString differences(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QStringList was = before.value(it.key());
        if (was == it.value())
            continue;
        QStringList gone, came;
        for (const QString &r : was)
            if (!it.value().contains(r))
                gone << r;
        for (const QString &r : it.value())
            if (!was.contains(r))
                came << r;
        for (const QString &g : std::as_const(gone)) {
            const QStringList old = g.split(QLatin1Char('|'));
            const auto same = std::find_if(came.begin(), came.end(),
                                           [&](const QString &c) { return c.section(QLatin1Char('|'), 0, 0) == old.first(); });
            if (same == came.end()) {
                out << QStringLiteral("%1: removed %2").arg(it.key(), g);
                continue;
            }
            const QStringList now = same->split(QLatin1Char('|'));
            QStringList changed;
            for (int i = 0; i < old.size() && i < now.size(); ++i)
                if (old.at(i) != now.at(i))
                    changed << old.at(i) + QStringLiteral(" -> ") + now.at(i).section(QLatin1Char('='), 1);
            out << QStringLiteral("%1 %2: %3").arg(it.key(), old.first(), changed.join(QLatin1String(", ")));
            came.erase(same);
        }
        for (const QString &c : std::as_const(came))
            out << QStringLiteral("%1: added %2").arg(it.key(), c);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestLoadSave : public QObject
{
    Q_OBJECT
private slots:
    void savingALoadedRowChangesNothing_data()
    {
        QTest::addColumn<QString>("screen");
        TestFolder::program().registerAreas();
        for (const ScreenEntry *info : ScreenRegistry::all())
            if (info->create && info->window != WindowKind::Separate)
                QTest::newRow(info->name) << info->objectName();
    }
    void savingALoadedRowChangesNothing()
    {
        QFETCH(QString, screen);
        TestFolder folder(true);
        // Figures longer than the boxes that show them: a product quantity
        // of 0.5 and a material line of 123456.25 on an estimated project.
        folder.exec(QStringLiteral("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES (?, ?, ?)"),
                    {QStringLiteral("GSM-HP-01"), QStringLiteral("Hydraulic Press HP-50"), 0.5});
        folder.exec(QStringLiteral("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_product, fmrp_assly, fmrp_sub_assly, "
                                   "fmrp_sub_sub_assly, fmrp_item_desc, fmrp_mat_code, fmrp_unit_qty, fmrp_tot_qty, fmrp_rate) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("GSM-HP-01"), QStringLiteral("Hydraulic Press HP-50"), QStringLiteral("PRESS FRAME"),
                     QStringLiteral("SIDE PLATE"), QStringLiteral("-"), QStringLiteral("MS Plate 6 mm IS 2062"),
                     QStringLiteral("RM-MSP-06"), 0.5, 123456.25, 64.125});
        Session::setRole(QStringLiteral("Administrator"));
        ScriptedMessages msgs;
        mdi_pet w;
        w.load();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *s = w.openScreen(screen);
        QVERIFY(s);
        QCoreApplication::processEvents();

        if (choicesFirst().contains(screen))
            QVERIFY2(chooseUntilRows(s, choicesFirst().value(screen)), "no choice of project shows rows");
        msgs.answerAll(true);
        const QMap<QString, QStringList> before = dumpStore(folder.db());
        int tried = 0;
        QStringList empty;
        const QList<ListView *> lists = s->findChildren<ListView *>();
        for (int k = 0; k < lists.size(); ++k) {
            ListView *list = lists.at(k);
            if (!ListPeek::loadsRows(list))
                continue;
            const QString key = screen + QLatin1Char('/')
                + (list->objectName().isEmpty() ? QStringLiteral("#%1").arg(k) : list->objectName());
            if (notPlainSaves().contains(key))
                continue;
            bringForward(list, s);
            if (list->rowCount() == 0) {
                empty << key;
                continue;
            }
            QAbstractButton *save = savesOf().contains(key)
                ? s->findChild<QAbstractButton *>(savesOf().value(key))
                : saveFor(list, s);
            QVERIFY2(save, qPrintable(key + QStringLiteral(": no one save button beside the list")));
            const int n = list->rowCount();
            QList<int> rows;
            for (int r = 0; r < n && r < kRowsTried; ++r)
                rows << r;
            if (n > kRowsTried)
                rows << n - 1;
            for (int r : std::as_const(rows)) {
                if (r >= list->rowCount())
                    break;
                const QStringList texts = list->rowTexts(r);
                const QString where = QStringLiteral("%1 row %2 (%3)").arg(key).arg(r).arg(texts.join(QLatin1Char(' ')));
                doubleClickRow(list, r);
                QVERIFY2(save->isEnabled(), qPrintable(where));
                QTest::mouseClick(save, Qt::LeftButton);
                QCoreApplication::processEvents();
                const QMap<QString, QStringList> after = dumpStore(folder.db());
                if (knownFaults().contains(key))
                    QEXPECT_FAIL("", qPrintable(knownFaults().value(key)), Abort);
                QVERIFY2(after == before, qPrintable(where + QStringLiteral(":\n") + differences(before, after)));
                for (const ScriptedMessages::Shown &m : std::as_const(msgs.shown)) {
                    const bool expected = m.kind == ScriptedMessages::Kind::Inform
                        ? expectedRefusals().contains(screen) && m.text.contains(expectedRefusals().value(screen))
                        : m.kind != ScriptedMessages::Kind::Beep && expectedQuestions().contains(screen)
                            && m.text.contains(expectedQuestions().value(screen));
                    QVERIFY2(expected, qPrintable(where + QStringLiteral(": ") + m.text));
                }
                QCOMPARE(msgs.beeps(), 0);
                msgs.clear();
                ++tried;
            }
        }
        if (tried == 0)
            QSKIP(qPrintable(empty.isEmpty() ? QStringLiteral("no list on this screen takes rows up by double-click")
                                             : QStringLiteral("empty when the screen opens: ") + empty.join(QLatin1String(", "))));
        w.closeAllScreens();
    }
};

QTEST_MAIN(TestLoadSave)
#include "tst_loadsave.moc"
