/*
 * Shows the signed-in user's "Today" panels and keeps them current. Construction builds one group
 * box per panel, hides the ones the role is not concerned with, and arranges the rest in two
 * columns. It then reads figures through TodayPanels::figures on the screen's own connections.
 * Refresh runs TodayPanels::refresh on a QThread with second connections and hands the result back
 * in a shared Outcome, which refreshEnded puts on screen. Stores events restart a short timer so
 * that a burst of them gives one read. Double-clicks open other screens through openScreen.
 */
#include "today/frm_today.h"

#include "base/session.h"
#include "base/storeevents.h"
#include "base/values.h"
#include "db/connections.h"
#include "db/dberror.h"
#include "planning/frm_replenishment.h"
#include "planning/planningscreens.h"
#include "shell/mdi_pet.h"
#include "shell/screenregistry.h"
#include "stores/frm_po.h"
#include "stores/stockevents.h"
#include "stores/storesscreens.h"
#include "today/todayscreens.h"
#include "today/todaytext.h"
#include "today/valuechart.h"
#include "widgets/progressdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

// Returns the same pointer so that a widget can be created and named in one expression. The object
// name lets findChild find the widget later.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The settings key for one user, e.g. "today/afterSignIn/ab". The id is trimmed first, so " ab"
// and "ab" share one choice.
QString choiceKey(const QString &userId)
{
    return QStringLiteral("today/afterSignIn/") + userId.trimmed();
}

// Declared ahead because panelGrid's resize handler calls it before its definition.
void fitRows(QTableWidget *g);

// A list of a panel: whole rows, no sideways scrolling: codes, figures and
// dates take the room they need, the columns of words (`stretch`) share what
// is left and wrap. As tall as its rows up to `maxRows`.
QTableWidget *panelGrid(QWidget *parent, const char *name, const QStringList &headers, const QList<int> &stretch)
{
    // The grid starts with no rows; fill sets the row count each time figures are shown.
    auto *g = named(new QTableWidget(0, int(headers.size()), parent), name);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setWordWrap(true);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // These columns override the ResizeToContents set for all columns. For example, the
    // orders-to-place grid stretches Description, Vendor and Projects.
    for (int c : stretch)
        g->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    g->horizontalHeader()->setHighlightSections(false);
    // The words wrap again when the window's width shares the columns anew.
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionResized, g, [g] {
        // The zero-delay call runs once the header has finished resizing, so the rows are measured
        // at the new column widths.
        QTimer::singleShot(0, g, [g] { fitRows(g); });
    });
    return g;
}

// Rows as tall as their wrapped words at the columns' present widths, the
// list as tall as its first rows.
void fitRows(QTableWidget *g)
{
    g->resizeRowsToContents();
    // The height is the header plus both frame edges plus the first min(rowCount, maxRows) rows,
    // and any later rows scroll. For example, a header of 24, a frame of 1, 12 rows of 20 and
    // maxRows 8 give 24 + 2 + 160 = 186. Before fill sets "maxRows" the property reads as 0, so
    // only the header counts.
    int height = g->horizontalHeader()->sizeHint().height() + 2 * g->frameWidth();
    const int maxRows = g->property("maxRows").toInt();
    for (int r = 0; r < std::min(g->rowCount(), maxRows); ++r)
        height += g->rowHeight(r);
    // A fixed height keeps the list from taking the group box's spare room; the addStretch after
    // each list takes that room instead.
    g->setFixedHeight(height);
}

QTableWidgetItem *cell(const QString &text, bool numeric = false, const QColor &colour = QColor())
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    if (numeric)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}

// A panel names its first rows; the screens it leads to hold them all.
constexpr int kShown = 50;

// Empty when everything fits. For example, 73 rows give "\nThe first 50 of 73 are listed.".
QString moreText(qsizetype all)
{
    return all > kShown ? QStringLiteral("\nThe first %1 of %2 are listed.").arg(kShown).arg(all) : QString();
}

void fill(QTableWidget *g, QVector<QStringList> rows, const QList<int> &numeric, const QVector<bool> &red = {},
          int maxRows = 8)
{
    // Only the first kShown rows are placed. Clearing the row count first drops every item of the
    // previous fill before the grid is sized anew.
    rows = rows.mid(0, kShown);
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    // A row is red only when `red` reaches that row and holds true, so an empty `red` colours
    // nothing.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            g->setItem(r, c, cell(rows.at(r).at(c), numeric.contains(c),
                                  r < red.size() && red.at(r) ? QColor(Qt::red) : QColor()));
    // An empty list is hidden, and the panel's label then carries the empty text.
    g->setVisible(!rows.isEmpty());
    g->setProperty("maxRows", maxRows);
    fitRows(g);
}

QString planLine(const TodayFigures &f)
{
    // With no kept plan, the planned panels say only that none has been made.
    if (!f.planKept)
        return TodayPanels::noPlanText();
    return QStringLiteral("From the plan computed %1 (run date %2)")
        .arg(Values::dateText(f.planComputed.date()) + f.planComputed.toString(QStringLiteral(" HH:mm")),
             Values::dateText(f.planRunDate));
}

QString computedLine(const QDateTime &when)
{
    return QStringLiteral("Computed %1").arg(Values::dateText(when.date()) + when.toString(QStringLiteral(" HH:mm")));
}

QString qty(double v)
{
    return MaterialPlan::qtyText(v);
}

// Reports from the worker thread to the screen's status line, in the
// screen's own thread.
class Forwarded final : public Progress
{
public:
    Forwarded(QObject *screen, Progress *shown) : m_screen(screen), m_shown(shown) {}
    // The call is queued into the screen's thread, because the worker must not touch widgets. Only
    // the display pointer is captured, so the queued call does not use this Forwarded.
    void report(const QString &status, int done, int total) override
    {
        Progress *shown = m_shown;
        QMetaObject::invokeMethod(m_screen, [shown, status, done, total] { shown->report(status, done, total); },
                                  Qt::QueuedConnection);
    }
    // Left empty because refreshEnded calls finish on the display itself, in the screen's thread.
    void finish() override {}

private:
    QObject *m_screen;
    Progress *m_shown;
};

// Opens a screen of the catalogue in the main window holding `from`, or as
// a window of its own outside one.
QWidget *openScreen(QWidget *from, const ScreenEntry &entry)
{
    // The screen is looked up by object name and checked against the role. Null comes back when
    // the screen is unknown or not allowed, so each caller's qobject_cast yields null and nothing
    // further happens.
    const ScreenEntry *known = ScreenRegistry::find(entry.objectName());
    if (!known || !ScreenRegistry::mayOpen(*known, Session::role()))
        return nullptr;
    if (auto *main = qobject_cast<mdi_pet *>(from->window()))
        return main->openScreen(entry.objectName());
    // Outside a main window the screen is created here and deletes itself when closed.
    QWidget *screen = known->create();
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

} // namespace

// Shared by the worker and the finished handler so that it lives until the handler reads it. An
// empty failure means the figures are valid.
struct frm_today::Outcome
{
    TodayFigures figures;
    QString failure;
};

frm_today::frm_today(QWidget *parent) : ScreenBase(TodayScreens::today.objectName(), TodayScreens::today.title(), parent)
{
    setEscapeCloses(true);
    buildControls();
    // Built after buildControls because it needs the status label and the progress bar.
    m_shown = std::make_unique<ProgressDisplay>(ProgressDisplay::onStatusLine(lbl_status, bar_refresh));
    m_soon = new QTimer(this);
    m_soon->setSingleShot(true);
    m_soon->setInterval(300);
    // Each event restarts the 300 ms timer, so a burst of events gives one read 300 ms after the
    // last one. Both checks skip the read while a refresh is running.
    connect(m_soon, &QTimer::timeout, this, [this] {
        if (!isRefreshing())
            reread();
    });
    auto later = [this] {
        if (!isRefreshing())
            m_soon->start();
    };
    connect(StockEvents::instance(), &StockEvents::stockMoved, this, later);
    connect(StoreEvents::instance(), &StoreEvents::storeReplaced, this, later);
    connect(StoreEvents::instance(), &StoreEvents::planKept, this, later);
    // When load fails, construction stops before the first read.
    if (!load(true))
        return;
    reread();
}

frm_today::~frm_today()
{
    // Deleting a QThread that is still running aborts the program, so the destructor waits for the
    // refresh to end first.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void frm_today::buildControls()
{
    lbl_today = named(new QLabel(this), "lbl_today");
    QFont heading = lbl_today->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    lbl_today->setFont(heading);
    chk_after_sign_in = named(new QCheckBox(QStringLiteral("Show this window after signing in"), this), "chk_after_sign_in");
    // Ticked unless this user cleared it; showsAfterSignIn defaults to true.
    chk_after_sign_in->setChecked(showsAfterSignIn(Session::userId()));
    cmd_refresh = named(new QPushButton(QStringLiteral("Refresh"), this), "cmd_refresh");
    cmd_refresh->setToolTip(QStringLiteral("Plans again from the stores and the open program as they are now"));
    lbl_status = named(new QLabel(this), "lbl_status");
    bar_refresh = named(new QProgressBar(this), "bar_refresh");
    bar_refresh->setMaximumWidth(200);
    bar_refresh->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(lbl_today);
    top->addSpacing(16);
    top->addWidget(lbl_status, 1);
    top->addWidget(bar_refresh);
    top->addWidget(chk_after_sign_in);
    top->addWidget(cmd_refresh);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("today_body"));
    // Each panel is a titled box with a wrapping note on top. The members are filled through the
    // references, and the layout is returned so that the caller can add the grid under the note.
    auto panel = [&](const char *frame, TodayPanel which, const char *label, QGroupBox *&box, QLabel *&note) {
        box = named(new QGroupBox(TodayPanels::title(which), body), frame);
        note = named(new QLabel(box), label);
        note->setWordWrap(true);
        auto *v = new QVBoxLayout(box);
        v->addWidget(note);
        return v;
    };
    QVBoxLayout *v = panel("fra_to_place", TodayPanel::OrdersToPlace, "lbl_to_place", fra_to_place, lbl_to_place);
    grd_to_place = panelGrid(fra_to_place, "grd_to_place",
                             {QStringLiteral("Material"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                              QStringLiteral("Vendor"), QStringLiteral("Order By"), QStringLiteral("Projects")},
                             {1, 3, 5});
    grd_to_place->setToolTip(QStringLiteral("Double-click: Replenishment on these lines"));
    v->addWidget(grd_to_place);
    v->addStretch(1);

    v = panel("fra_overdue", TodayPanel::OrdersOverdue, "lbl_overdue", fra_overdue, lbl_overdue);
    grd_overdue = panelGrid(fra_overdue, "grd_overdue",
                            {QStringLiteral("PO No"), QStringLiteral("Vendor"), QStringLiteral("Material"),
                             QStringLiteral("Description"), QStringLiteral("Still Due"), QStringLiteral("Expected"),
                             QStringLiteral("Days Late")},
                            {1, 3});
    grd_overdue->setToolTip(QStringLiteral("Double-click: open the order"));
    v->addWidget(grd_overdue);
    v->addStretch(1);

    v = panel("fra_at_risk", TodayPanel::ProjectsAtRisk, "lbl_at_risk", fra_at_risk, lbl_at_risk);
    grd_at_risk = panelGrid(fra_at_risk, "grd_at_risk",
                            {QStringLiteral("Project"), QStringLiteral("Material"), QStringLiteral("Description"),
                             QStringLiteral("Held Up By"), QStringLiteral("Needed"), QStringLiteral("Days Late")},
                            {2, 3});
    grd_at_risk->setToolTip(QStringLiteral("Double-click: the Material Plan of this material"));
    v->addWidget(grd_at_risk);
    v->addStretch(1);

    v = panel("fra_stores", TodayPanel::Stores, "lbl_stores", fra_stores, lbl_stores);
    lbl_below_reorder = named(new QLabel(fra_stores), "lbl_below_reorder");
    v->addWidget(lbl_below_reorder);
    grd_below_reorder = panelGrid(fra_stores, "grd_below_reorder",
                                  {QStringLiteral("Material"), QStringLiteral("Description"), QStringLiteral("Stock"),
                                   QStringLiteral("Re-Order Level")},
                                  {1});
    v->addWidget(grd_below_reorder);
    lbl_movements = named(new QLabel(fra_stores), "lbl_movements");
    lbl_movements->setWordWrap(true);
    v->addWidget(lbl_movements);
    chart_value = named(new ValueChart(fra_stores), "chart_value");
    chart_value->chart().setTitle(QStringLiteral("Stock value by category"));
    // Chart values are rounded to two decimals before they are shown.
    chart_value->chart().setValueText([](double x) { return Values::plainNumber(Values::round2(x)); });
    v->addWidget(chart_value, 1);

    v = panel("fra_to_mend", TodayPanel::DataToMend, "lbl_to_mend", fra_to_mend, lbl_to_mend);
    grd_to_mend = panelGrid(fra_to_mend, "grd_to_mend", {QStringLiteral("Kind"), QStringLiteral("What to mend")}, {0, 1});
    v->addWidget(grd_to_mend);
    v->addStretch(1);

    // Two columns: what to buy and what holds projects up on the left, the
    // stores on the right; a role with fewer panels gets them side by side.
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    QList<QGroupBox *> left, right;
    const QString role = Session::role();
    // Hides each panel the role is not concerned with and reports whether it shows.
    auto shown = [&](TodayPanel p, QGroupBox *box) {
        const bool on = TodayPanels::concerns(p, role);
        box->setVisible(on);
        return on;
    };
    const bool place = shown(TodayPanel::OrdersToPlace, fra_to_place);
    const bool overdue = shown(TodayPanel::OrdersOverdue, fra_overdue);
    const bool risk = shown(TodayPanel::ProjectsAtRisk, fra_at_risk);
    const bool stores = shown(TodayPanel::Stores, fra_stores);
    const bool mend = shown(TodayPanel::DataToMend, fra_to_mend);
    if (place)
        left << fra_to_place;
    if (risk)
        left << fra_at_risk;
    if (mend)
        left << fra_to_mend;
    if (overdue)
        right << fra_overdue;
    if (stores)
        right << fra_stores;
    // For example, a role that sees only the overdue and stores panels has an empty left side.
    // "all" is then overdue, stores, and they go left then right in row 0. Three left panels split
    // as place and mend on the left and risk on the right.
    if (left.isEmpty() || right.isEmpty()) {
        // One side only: share it out over both columns.
        QList<QGroupBox *> all = left + right;
        left.clear();
        right.clear();
        for (int i = 0; i < all.size(); ++i)
            (i % 2 ? right : left) << all.at(i);
    }
    for (int i = 0; i < left.size(); ++i)
        grid->addWidget(left.at(i), i, 0);
    for (int i = 0; i < right.size(); ++i)
        grid->addWidget(right.at(i), i, 1);
    // The stretch row below the last panel keeps the panels at the top.
    grid->setRowStretch(int(std::max(left.size(), right.size())), 1);

    auto *scroll = named(new QScrollArea(this), "scr_today");
    scroll->setWidget(body);
    // Resizable with no sideways scrolling, so the body takes the viewport's width and the stretch
    // columns share it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 12);
    outer->addLayout(top);
    outer->addWidget(scroll, 1);

    connect(chk_after_sign_in, &QCheckBox::toggled, this,
            [](bool on) { setShowsAfterSignIn(Session::userId(), on); });
    connect(cmd_refresh, &QPushButton::clicked, this, [this] { cmd_refresh_Click(); });
    connect(grd_to_place, &QTableWidget::cellDoubleClicked, this, guarded([this] { openOrdersToPlace(); }));
    // Only the row is passed on; it indexes m_figures because fill keeps the figures' order.
    connect(grd_overdue, &QTableWidget::cellDoubleClicked, this, [this](int row) { guard([&] { openOverdue(row); }); });
    connect(grd_at_risk, &QTableWidget::cellDoubleClicked, this, [this](int row) { guard([&] { openAtRisk(row); }); });
}

bool frm_today::showsAfterSignIn(const QString &userId)
{
    return rememberedChoice(choiceKey(userId), true).toBool();
}

void frm_today::setShowsAfterSignIn(const QString &userId, bool on)
{
    rememberChoice(choiceKey(userId), on);
}

void frm_today::setDate(const QDate &date)
{
    m_date = date;
    reread();
}

void frm_today::reread()
{
    // Nothing is read until both connections used below exist.
    if (!mrp.isOpen() || !rep)
        return;
    guard([this] {
        m_figures = TodayPanels(mrp.cn, rep->rcn).figures(m_date, Session::role());
        showFigures();
    });
}

void frm_today::cmd_refresh_Click()
{
    // A click while a refresh runs, or before the connections exist, does nothing.
    if (m_worker || !mrp.isOpen() || !rep)
        return;
    cmd_refresh->setEnabled(false);
    auto outcome = std::make_shared<Outcome>();
    auto forward = std::make_shared<Forwarded>(this, m_shown.get());
    // Copies are taken in the screen's thread for the worker's capture. A Qt connection may only
    // be used in the thread that opened it, so the worker opens second connections from these.
    const QSqlDatabase main = mrp.cn;
    const QSqlDatabase scratch = rep->rcn;
    const QDate date = m_date;
    const QString role = Session::role();
    m_shown->report(QStringLiteral("Planning again..."), 0);
    m_worker = QThread::create([outcome, forward, main, scratch, date, role] {
        QSqlDatabase db, sdb;
        QString why = Connections::openSecond(db, QStringLiteral("today_refresh"), main);
        if (why.isEmpty())
            why = Connections::openSecond(sdb, QStringLiteral("today_refresh_scratch"), scratch);
        if (!why.isEmpty()) {
            outcome->failure = why;
        } else {
            try {
                TodayPanels panels(db, sdb);
                panels.setProgress(forward.get());
                outcome->figures = panels.refresh(date, role);
            } catch (const DbError &e) {
                // A database error becomes "doing: database text" for the status line.
                outcome->failure = e.doing() + QStringLiteral(": ") + e.dbText();
            }
        }
        // Both are closed on every path, whether or not they opened.
        Connections::close(sdb);
        Connections::close(db);
    });
    // finished is emitted from the worker thread, and the `this` context queues the handler into
    // the screen's thread.
    connect(m_worker, &QThread::finished, this, [this, outcome] { refreshEnded(outcome); });
    m_worker->start();
}

void frm_today::refreshEnded(const std::shared_ptr<Outcome> &outcome)
{
    // deleteLater is used because this runs inside the thread's own finished signal.
    m_worker->wait();
    m_worker->deleteLater();
    m_worker = nullptr;
    cmd_refresh->setEnabled(true);
    m_shown->finish();
    // On failure the previous figures stay on screen, and the status line gives the reason.
    if (!outcome->failure.isEmpty()) {
        lbl_status->setText(QStringLiteral("Not refreshed: %1").arg(outcome->failure));
        return;
    }
    lbl_status->clear();
    m_figures = outcome->figures;
    showFigures();
}

void frm_today::showFigures()
{
    const TodayFigures &f = m_figures;
    lbl_today->setText(QStringLiteral("Today, %1").arg(Values::dateText(f.date)));

    QVector<QStringList> rows;
    QVector<bool> red;
    for (const PlannedOrder &o : f.toPlace) {
        rows << QStringList{o.matCode, o.description, qty(o.qty), o.vendor, Values::dateText(o.orderBy),
                            MaterialPlan::servesText(o.serves).replace(QLatin1Char(';'), QStringLiteral("; "))};
        red << o.late;
    }
    fill(grd_to_place, rows, {2}, red);
    // The empty text is added only when a plan exists; without one, the plan line already says
    // that none has been made.
    lbl_to_place->setText(planLine(f)
                          + (f.planKept && f.toPlace.isEmpty()
                                 ? QStringLiteral("\n") + TodayPanels::emptyText(TodayPanel::OrdersToPlace)
                                 : moreText(f.toPlace.size())));

    rows.clear();
    for (const OverdueLine &l : f.overdue)
        rows << QStringList{l.poNo, l.vendor, l.matCode, l.description, qty(l.remainder), Values::dateText(l.expected),
                            QString::number(l.daysLate)};
    fill(grd_overdue, rows, {4, 6});
    lbl_overdue->setText(computedLine(f.storesComputed)
                         + (f.overdue.isEmpty() ? QStringLiteral("\n") + TodayPanels::emptyText(TodayPanel::OrdersOverdue)
                                                : moreText(f.overdue.size())));

    rows.clear();
    for (const ProjectAtRisk &r : f.atRisk)
        rows << QStringList{r.project, r.matCode, r.description, r.cause, Values::dateText(r.needed),
                            QString::number(r.daysLate)};
    fill(grd_at_risk, rows, {5});
    lbl_at_risk->setText(planLine(f)
                         + (f.planKept && f.atRisk.isEmpty()
                                ? QStringLiteral("\n") + TodayPanels::emptyText(TodayPanel::ProjectsAtRisk)
                                : moreText(f.atRisk.size())));

    const StoresSummary &s = f.stores;
    lbl_stores->setText(computedLine(f.storesComputed));
    // There are three cases. Zero gives the empty text. For example, 14 below with 10 listed gives
    // "14 materials …; the first 10:". Three below, all listed, gives "3 material(s) …".
    lbl_below_reorder->setText(
        s.belowReorder == 0 ? TodayPanels::emptyText(TodayPanel::Stores)
        : s.belowReorder > s.firstTen.size()
            ? QStringLiteral("%1 materials below their re-order level; the first %2:").arg(s.belowReorder).arg(s.firstTen.size())
            : QStringLiteral("%1 material(s) below their re-order level:").arg(s.belowReorder));
    rows.clear();
    for (const BelowReorder &b : s.firstTen)
        rows << QStringList{b.matCode, b.description, qty(b.stock), qty(b.reorderLevel)};
    // The height fits belowListed rows, the most the summary lists.
    fill(grd_below_reorder, rows, {2, 3}, {}, TodayPanels::belowListed);
    auto movement = [](const MovementCount &c, const QString &what, const QString &docs) {
        // For example, zero lines give "No receipts in the last N days", and 12 lines on 4
        // documents give "Receipts in the last N days: 12 line(s) on 4 GRR(s)".
        return c.lines == 0 ? QStringLiteral("No %1 in the last %2 days").arg(what).arg(TodayPanels::recentDays)
                            : QStringLiteral("%1 in the last %2 days: %3 line(s) on %4 %5")
                                  .arg(what.at(0).toUpper() + what.mid(1))
                                  .arg(TodayPanels::recentDays)
                                  .arg(c.lines)
                                  .arg(c.documents)
                                  .arg(docs);
    };
    lbl_movements->setText(movement(s.received, QStringLiteral("receipts"), QStringLiteral("GRR(s)")) + QLatin1Char('\n')
                           + movement(s.issued, QStringLiteral("issues"), QStringLiteral("MIR(s)")));
    QList<BarChart::Bar> bars;
    for (const CategoryValue &c : s.valueByCategory)
        bars << BarChart::Bar{c.category.isEmpty() ? QStringLiteral("(none)") : c.category, Values::round2(c.value)};
    chart_value->setBars(bars);
    chart_value->setVisible(!bars.isEmpty());

    rows.clear();
    for (const KeptException &e : f.toMend)
        rows << QStringList{e.kind, e.text};
    fill(grd_to_mend, rows, {});
    // Unlike the other planned panels, the empty text shows whenever nothing is kept to mend, with
    // or without a plan.
    lbl_to_mend->setText(planLine(f) + (f.toMend.isEmpty() ? QStringLiteral("\n") + TodayPanels::emptyText(TodayPanel::DataToMend)
                                                            : moreText(f.toMend.size())));
    // Emitted once every panel has been filled.
    emit figuresShown();
}

void frm_today::openOrdersToPlace()
{
    QStringList codes;
    // Every planned code is passed on, including those beyond the first 50 listed.
    for (const PlannedOrder &o : m_figures.toPlace)
        codes << o.matCode;
    if (auto *r = qobject_cast<frm_replenishment *>(openScreen(this, PlanningScreens::replenishment)))
        r->selectMaterials(codes);
}

void frm_today::openOverdue(int row)
{
    // A row outside the figures does nothing.
    if (row < 0 || row >= m_figures.overdue.size())
        return;
    const QString poNo = m_figures.overdue.at(row).poNo;
    if (auto *po = qobject_cast<frm_po *>(openScreen(this, StoresScreens::orders)))
        po->showOrder(poNo);
}

void frm_today::openAtRisk(int row)
{
    if (row < 0 || row >= m_figures.atRisk.size())
        return;
    const QString code = m_figures.atRisk.at(row).matCode;
    QWidget *plan = openScreen(this, PlanningScreens::materialPlan);
    if (auto *box = plan ? plan->findChild<QComboBox *>(QStringLiteral("cmb_material")) : nullptr) {
        // MatchFixedString ignores letter case. A code not in the box leaves the selection alone.
        const int i = box->findText(code, Qt::MatchFixedString);
        if (i >= 0)
            box->setCurrentIndex(i);
    }
}
