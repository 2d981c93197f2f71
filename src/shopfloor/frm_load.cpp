/*
 * Shows the weekly load of each workstation from a WorkstationLoadRun. The screen holds a table of
 * workstations with capacity, peak load and count of overloaded weeks, plus a bar chart and week
 * table for the current workstation, the operations of a chosen week, and notices of what could
 * not be loaded. Refresh runs the calculation for the date in the box and keeps the result in
 * m_result. fillStations, showStation and showWeek only read that result, each clearing and
 * refilling the panes below it. Overloaded figures are drawn red and bold, and late operations in
 * their own colour.
 */
#include "shopfloor/frm_load.h"
#include "shopfloor/shopfloorscreens.h"

#include "base/dates.h"
#include "base/values.h"
#include "db/textkey.h"
#include "reporting/barchart.h"
#include "reporting/reporthost.h"
#include "reporting/reportrequest.h"

#include <QDateEdit>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kOver(0xc6, 0x28, 0x28);
// Late operations: to be done now, but not what makes a week overloaded.
const QColor kLate(0xb0, 0x5a, 0x00);

// Read-only grid with whole-row single selection and no row numbers; row height comes from the
// font, so every grid has the same row height.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &heads)
{
    auto *g = new QTableWidget(0, int(heads.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->setWordWrap(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Cells listed in numeric are right-aligned. red is applied after late, so a cell that is both
// ends up red and bold.
void put(QTableWidget *g, int row, const QStringList &cells, const QList<int> &numeric, bool red = false,
         bool late = false)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells.at(c));
        if (numeric.contains(c))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (late)
            item->setForeground(kLate);
        if (red) {
            item->setForeground(kOver);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        g->setItem(row, c, item);
    }
}

QString hours(double h)
{
    return WorkstationLoad::hoursText(h);
}

// Day and month only, two digits each, for the chart's bar labels: a week of 3 March reads 03-03.
QString weekLabel(const QDate &monday)
{
    return QString::asprintf("%02d-%02d", monday.day(), monday.month());
}

} // namespace

LoadChart::LoadChart(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(220);
}

// Keeps copies of the title and weeks and asks for a repaint; drawing happens only in paintEvent.
void LoadChart::setWeeks(const QString &title, const QVector<Week> &weeks)
{
    m_title = title;
    m_weeks = weeks;
    update();
}

void LoadChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);

    QList<BarChart::Bar> bars, over;
    double maxLoad = 0;
    bool anyOver = false;
    for (const Week &w : m_weeks) {
        // A small tolerance, so a load equal to capacity apart from rounding is not counted as
        // over.
        const bool o = w.load > w.capacity + 1e-9;
        bars << BarChart::Bar{w.label, w.load};
        // The red series keeps a slot for every week, with zero for weeks within capacity, so its
        // bars line up with the plain series.
        over << BarChart::Bar{w.label, o ? w.load : 0.0};
        maxLoad = std::max(maxLoad, w.load);
        anyOver = anyOver || o;
    }
    BarChart chart;
    chart.setTitle(m_title);
    chart.setBars(bars);
    chart.paint(&p, area);
    // With no weeks there is no bar to paint over and no first week to read a capacity from.
    if (m_weeks.isEmpty())
        return;

    // Where BarChart puts its plot, worked out as it does: the overloaded
    // bars are painted again in red over their own slots, and the capacity
    // is drawn across at its height.
    const QFont base = p.font();
    QFont titleFont = base;
    titleFont.setBold(true);
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.9);
    const QFontMetricsF fs(small, p.device());
    const double top0 = area.top() + (m_title.isEmpty() ? 0 : QFontMetricsF(titleFont, p.device()).height() * 1.4);
    // The same axis top and label step that BarChart derives from the largest load.
    double top = 1, step = 0.25;
    BarChart::niceScale(maxLoad, &top, &step);
    double labelW = 0;
    // The widest axis label sets how far the plot starts from the left.
    for (double v = 0; v <= top + step / 2; v += step)
        labelW = std::max(labelW, fs.horizontalAdvance(Values::plainNumber(v)));
    const QRectF plot(area.left() + labelW + 6, top0 + fs.height(), area.width() - labelW - 10,
                      area.height() - (top0 - area.top()) - fs.height() - fs.height() * 2.2);
    // The plot is too small to draw into; the plain chart has already been painted.
    if (plot.width() <= 10 || plot.height() <= 10)
        return;
    // Each week gets an equal slot; for example, 8 weeks over a 400-pixel plot give 50 pixels
    // each.
    const double slot = plot.width() / m_weeks.size();

    if (anyOver) {
        QPainterPath clip;
        // Each clip rectangle spans a full slot from the title down to just above the axis, so the
        // red chart shows only over overloaded weeks.
        for (int i = 0; i < m_weeks.size(); ++i)
            if (over.at(i).second > 0)
                clip.addRect(QRectF(plot.left() + slot * i, top0, slot, plot.bottom() - 0.5 - top0));
        BarChart red;
        red.setTitle(m_title);
        red.setBars(over);
        red.setColor(kOver);
        red.setValueText([](double v) { return v > 0 ? Values::plainNumber(v) : QString(); });
        p.save();
        p.setClipPath(clip);
        red.paint(&p, area);
        p.restore();
    }

    // One dashed line is drawn at the first week's capacity, and only when it lies within the
    // axis, at most its top.
    const double capacity = m_weeks.first().capacity;
    if (capacity > 0 && capacity <= top) {
        // Example: a capacity of 80 on an axis topped at 100 sits 80% of the way up from the
        // plot's bottom.
        const double y = plot.bottom() - capacity / top * plot.height();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setFont(small);
        const QString text = QStringLiteral("Capacity %1 h").arg(Values::plainNumber(capacity));
        p.drawText(QRectF(plot.right() - 200, y - fs.height() - 1, 200, fs.height()), Qt::AlignRight | Qt::AlignBottom,
                   text);
        p.restore();
    }
}

// Builds the widgets, then runs a first refresh once load() succeeds; when it fails the screen
// stays empty.
frm_load::frm_load(QWidget *parent)
    : ScreenBase(ShopfloorScreens::load.objectName(), ShopfloorScreens::load.title(), parent)
{
    buildControls();
    // The consolidation and the kept load fill the report store: both connections.
    if (!load(true))
        return;
    cmd_refresh_Click();
}

void frm_load::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(m_frame);
    auto *top = new QVBoxLayout(m_frame);
    top->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Run date"), m_frame));
    dtp_run = new QDateEdit(QDate::currentDate(), m_frame);
    dtp_run->setObjectName(QStringLiteral("dtp_run"));
    dtp_run->setDisplayFormat(Values::dateFormat());
    dtp_run->setCalendarPopup(true);
    bar->addWidget(dtp_run);
    cmd_refresh = new QPushButton(QStringLiteral("Refresh"), m_frame);
    cmd_refresh->setObjectName(QStringLiteral("cmd_refresh"));
    bar->addWidget(cmd_refresh);
    lbl_summary = new QLabel(m_frame);
    lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
    bar->addWidget(lbl_summary, 1);
    cmd_print = new QPushButton(QStringLiteral("Print..."), m_frame);
    cmd_print->setObjectName(QStringLiteral("cmd_print"));
    bar->addWidget(cmd_print);
    top->addLayout(bar);

    // Workstations beside the chosen one's chart; its weeks beside what a
    // week holds; what could not be loaded at the foot.
    auto *split = new QSplitter(Qt::Vertical, m_frame);
    top->addWidget(split, 1);

    auto *upper = new QSplitter(Qt::Horizontal, split);
    auto *stationsPane = new QWidget(upper);
    auto *stationsBox = new QVBoxLayout(stationsPane);
    stationsBox->setContentsMargins(0, 0, 0, 0);
    stationsBox->addWidget(new QLabel(QStringLiteral("Workstations (overloaded in red)"), stationsPane));
    grd_stations = grid(stationsPane, "grd_stations",
                        {QStringLiteral("Workstation"), QStringLiteral("Facility"), QStringLiteral("Capacity/Week (h)"),
                         QStringLiteral("Peak Load (h)"), QStringLiteral("Weeks Over")});
    stationsBox->addWidget(grd_stations);
    chart_load = new LoadChart(upper);
    chart_load->setObjectName(QStringLiteral("chart_load"));
    upper->setStretchFactor(0, 1);
    upper->setStretchFactor(1, 1);
    upper->setSizes({450, 550});

    auto *middle = new QSplitter(Qt::Horizontal, split);
    auto *weeksPane = new QWidget(middle);
    auto *weeksBox = new QVBoxLayout(weeksPane);
    weeksBox->setContentsMargins(0, 0, 0, 0);
    weeksBox->addWidget(new QLabel(QStringLiteral("Week by week (double-click a week for its operations)"), weeksPane));
    grd_weeks = grid(weeksPane, "grd_weeks",
                     {QStringLiteral("Week of"), QStringLiteral("Load (h)"), QStringLiteral("Capacity (h)"),
                      QStringLiteral("Free (h)"), QStringLiteral("Projects")});
    weeksBox->addWidget(grd_weeks);
    auto *detailPane = new QWidget(middle);
    auto *detailBox = new QVBoxLayout(detailPane);
    detailBox->setContentsMargins(0, 0, 0, 0);
    lbl_week = new QLabel(QStringLiteral("Double-click a week to list its projects, items and operations"), detailPane);
    lbl_week->setObjectName(QStringLiteral("lbl_week"));
    detailBox->addWidget(lbl_week);
    grd_week_detail = grid(detailPane, "grd_week_detail",
                           {QStringLiteral("Project"), QStringLiteral("Product"), QStringLiteral("Item"),
                            QStringLiteral("Operation"), QStringLiteral("Seq"), QStringLiteral("Qty"),
                            QStringLiteral("Hours"), QStringLiteral("Alternative (its load that week)"),
                            QStringLiteral("Needed"), QStringLiteral("Scheduled")});
    detailBox->addWidget(grd_week_detail);
    middle->setStretchFactor(0, 2);
    middle->setStretchFactor(1, 5);
    middle->setSizes({380, 820});

    auto *lower = new QWidget(split);
    auto *lowerBox = new QVBoxLayout(lower);
    lowerBox->setContentsMargins(0, 0, 0, 0);
    lowerBox->addWidget(new QLabel(QStringLiteral("Not loaded"), lower));
    lst_notices = new QListWidget(lower);
    lst_notices->setObjectName(QStringLiteral("lst_notices"));
    lowerBox->addWidget(lst_notices);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 1);

    m_host = new ReportHost(this, {m_frame}, QStringLiteral("cmd_rep_exit"));

    // Refresh guards itself inside cmd_refresh_Click; the other handlers are wrapped here.
    connect(cmd_refresh, &QPushButton::clicked, this, [this] { cmd_refresh_Click(); });
    connect(cmd_print, &QPushButton::clicked, this, [this] { guard([this] { cmd_print_Click(); }); });
    connect(grd_stations, &QTableWidget::currentCellChanged, this, [this] { guard([this] { showStation(); }); });
    // A week opens on double-click and also on itemActivated, which Qt emits for keyboard
    // activation as well.
    connect(grd_weeks, &QTableWidget::cellDoubleClicked, this, [this](int row) { showWeek(row); });
    connect(grd_weeks, &QTableWidget::itemActivated, this, [this](QTableWidgetItem *item) { showWeek(item->row()); });
}

// Every workstation in the table is listed as recorded. A workstation found only in the result is
// appended with capacity 0 and shown as not recorded, so its load still appears.
void frm_load::cmd_refresh_Click()
{
    guard([this] {
        // The calculation reads through mrp.cn and is also given rep->rcn; its result replaces the
        // previous one whole.
        m_result = WorkstationLoadRun(mrp.cn, rep->rcn).run(dtp_run->date());
        m_stations.clear();
        for (const Workstation &w : Workstations(mrp.cn).rows())
            m_stations.push_back({w.facility, w.name, WorkstationLoad::capacityHours(w), true});
        for (const StationWeek &w : m_result.weeks) {
            const bool known = std::any_of(m_stations.cbegin(), m_stations.cend(), [&](const Station &s) {
                // Matched with TextKey::equal on both facility and name, so a week under a known
                // workstation adds no second row.
                return TextKey::equal(s.facility, w.facility) && TextKey::equal(s.name, w.workstation);
            });
            if (!known)
                m_stations.push_back({w.facility, w.workstation, 0, false});
        }
        fillStations();
        lst_notices->clear();
        for (const LoadNotice &n : m_result.notices)
            lst_notices->addItem(n.text());
    });
}

void frm_load::fillStations()
{
    int overStations = 0, overWeeks = 0, firstOver = -1;
    // Without this, every row change during the refill would fire currentCellChanged and rebuild
    // the week panes; showStation is called once at the end instead.
    const QSignalBlocker quiet(grd_stations);
    grd_stations->setRowCount(int(m_stations.size()));
    for (int r = 0; r < m_stations.size(); ++r) {
        const Station &s = m_stations.at(r);
        double peak = 0;
        int over = 0;
        for (const StationWeek *w : m_result.weeksOf(s.facility, s.name)) {
            peak = std::max(peak, w->loadHours);
            // The red count here comes from overloaded(), while showStation compares load with
            // capacity itself for its own rows.
            over += w->overloaded() ? 1 : 0;
        }
        put(grd_stations, r,
            {s.name, s.facility, s.recorded ? hours(s.capacity) : QStringLiteral("not recorded"), hours(peak),
             QString::number(over)},
            {2, 3, 4}, over > 0);
        if (over > 0) {
            ++overStations;
            overWeeks += over;
            if (firstOver < 0)
                firstOver = r;
        }
    }
    grd_stations->resizeColumnsToContents();
    // "No projects" takes precedence over the counts. When nothing is over, the message names the
    // week of the run date.
    lbl_summary->setText(
        m_result.nothingToPlan ? QStringLiteral("No projects to plan")
        : overStations == 0
            ? QStringLiteral("Every workstation copes: no week over capacity (from %1)")
                  .arg(Values::dateText(WorkstationLoad::weekOf(m_result.runDate)))
            : QStringLiteral("%1 workstation(s) over capacity in %2 week(s)").arg(overStations).arg(overWeeks));
    QPalette pal = lbl_summary->palette();
    // Red when any workstation is over; otherwise the screen's own text colour, so an earlier red
    // does not linger.
    pal.setColor(QPalette::WindowText, overStations ? kOver : palette().color(QPalette::WindowText));
    lbl_summary->setPalette(pal);
    // An overloaded workstation first, where the planner must look.
    grd_stations->setCurrentCell(firstOver >= 0 ? firstOver : (m_stations.isEmpty() ? -1 : 0), 0);
    showStation();
    // Shown, not chosen: the red of the overloaded rows stays visible.
    grd_stations->clearSelection();
    grd_weeks->clearSelection();
}

// Clears the week table, the detail and the remembered weeks first, so with no current row the
// chart and tables are left empty.
void frm_load::showStation()
{
    grd_weeks->setRowCount(0);
    grd_week_detail->setRowCount(0);
    lbl_week->setText(QStringLiteral("Double-click a week to list its projects, items and operations"));
    m_shownWeeks.clear();
    const int row = grd_stations->currentRow();
    if (row < 0 || row >= m_stations.size()) {
        chart_load->setWeeks(QString(), {});
        return;
    }
    const Station &s = m_stations.at(row);
    // Every workstation over the same weeks: from the run date's to the last
    // any operation runs in, eight at least.
    const QDate first = WorkstationLoad::weekOf(m_result.runDate.isValid() ? m_result.runDate : dtp_run->date());
    // Seven weeks after the first gives eight rows. Any later week anywhere in the result pushes
    // last out for every workstation.
    QDate last = first.addDays(7 * 7);
    for (const StationWeek &w : m_result.weeks)
        last = std::max(last, w.week);
    const QVector<const StationWeek *> weeks = m_result.weeksOf(s.facility, s.name);
    QVector<LoadChart::Week> bars;
    int firstOver = -1;
    // A result week is matched by exact date, so its week must fall on the same weekday as first
    // to be shown.
    for (QDate d = first; d <= last; d = d.addDays(7)) {
        const StationWeek *found = nullptr;
        for (const StationWeek *w : weeks)
            if (w->week == d)
                found = w;
        const double load = found ? found->loadHours : 0;
        // A week with no entry shows zero load against the workstation's capacity, which is 0 for
        // one that is not recorded.
        const double cap = found ? found->capacityHours : s.capacity;
        const bool over = load > cap + 1e-9;
        const int r = grd_weeks->rowCount();
        grd_weeks->insertRow(r);
        // Free is capacity minus load. When over, the excess is shown with a minus sign: 50 h of
        // load on 40 h of capacity shows a minus before the 10 h.
        put(grd_weeks, r,
            {Values::dateText(d), hours(load), hours(cap), over ? QStringLiteral("-") + hours(load - cap) : hours(cap - load),
             found ? found->projects.join(QStringLiteral(", ")) : QString()},
            {1, 2, 3}, over);
        // m_shownWeeks holds one date per grid row, in row order, for showWeek to look up.
        m_shownWeeks.push_back(d);
        bars.push_back({weekLabel(d), load, cap});
        if (over && firstOver < 0)
            firstOver = r;
    }
    grd_weeks->resizeColumnsToContents();
    chart_load->setWeeks(QStringLiteral("%1: load per week, hours").arg(s.name), bars);
    // The first overloaded week is opened at once; with none, the detail stays empty until a week
    // is double-clicked.
    if (firstOver >= 0) {
        grd_weeks->setCurrentCell(firstOver, 0);
        showWeek(firstOver);
    }
}

// row is a row of grd_weeks, read against m_shownWeeks; the workstation is whichever one is
// current.
void frm_load::showWeek(int row)
{
    grd_week_detail->setRowCount(0);
    const int at = grd_stations->currentRow();
    if (row < 0 || row >= m_shownWeeks.size() || at < 0 || at >= m_stations.size())
        return;
    const Station &s = m_stations.at(at);
    const QDate week = m_shownWeeks.at(row);
    const StationWeek *found = nullptr;
    for (const StationWeek *w : m_result.weeksOf(s.facility, s.name))
        if (w->week == week)
            found = w;
    if (!found) {
        lbl_week->setText(QStringLiteral("%1, week of %2: nothing to do").arg(s.name, Values::dateText(week)));
        return;
    }
    lbl_week->setText(QStringLiteral("%1, week of %2: %3 h of %4 h%5")
                          .arg(s.name, Values::dateText(week), hours(found->loadHours), hours(found->capacityHours),
                               found->overloaded() ? QStringLiteral(", OVERLOADED") : QString()));
    grd_week_detail->setRowCount(int(found->entries.size()));
    for (int r = 0; r < found->entries.size(); ++r) {
        // entries holds indexes into m_result.entries, and the same index is used to fetch that
        // entry's alternatives.
        const int i = found->entries.at(r);
        const LoadEntry &e = m_result.entries.at(i);
        QStringList alternatives;
        // Each alternative shows its hours on that workstation, plus that workstation's load and
        // capacity for the same week.
        for (const LoadAlternative *a : m_result.alternativesOf(i))
            alternatives << QStringLiteral("%1: %2 h there, its week %3 of %4 h")
                                .arg(a->workstation, hours(a->hours), hours(a->loadHours), hours(a->capacityHours));
        // Late operations take the late colour; the detail never uses the overloaded red.
        put(grd_week_detail, r,
            {e.project, e.product, e.item, e.opcode, QString::number(e.sequence), Values::plainNumber(e.qty),
             hours(e.hours), alternatives.join(QStringLiteral("; ")), Values::dateText(e.need),
             e.late ? QStringLiteral("%1 (late)").arg(Values::dateText(e.scheduled)) : Values::dateText(e.scheduled)},
            {4, 5, 6}, false, e.late);
    }
    grd_week_detail->resizeColumnsToContents();
}

void frm_load::cmd_print_Click()
{
    // The report is told to read the scratch store; its parameters go in the order company name,
    // then run date.
    ReportRequest r(QStringLiteral("\\rpt_wstn_load.rpt"), ReportRequest::Store::Scratch);
    r.addParameter(ReportRequest::readCompanyName(mrp.cn));
    // This is the date in the box now, which matches the run shown only if Refresh was pressed
    // after the last change.
    r.addParameter(dtp_run->date());
    m_host->show(r);
}
