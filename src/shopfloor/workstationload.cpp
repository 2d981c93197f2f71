/*
 * Back-schedules the made-in-house needs of the planned lines onto workstations, week by week, and
 * keeps the weekly load in the report store. WorkstationLoadRun::gather reads the needs, routings,
 * operation times and workstations into a LoadInput. WorkstationLoad::compute turns that input
 * into entries, workstation weeks, notices and alternatives without touching any store. run chains
 * the two and passes the result to keep, which rewrites rep_load. Inside compute, entries, weeks
 * and the parallel vectors entryPlace and projectsIn are linked by index, so each later step
 * relies on the earlier ones not reordering them.
 */
#include "shopfloor/workstationload.h"

#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/textkey.h"
#include "planning/materialplan.h"
#include "schema/schema.h"
#include "schema/tables.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinutesADay = 24 * 60;

// Joins the two keyed texts with a newline, so a facility and workstation (or an item and
// operation) pair becomes one hash key. TextKey::key decides which spellings count as the same.
QString pairKey(const QString &a, const QString &b)
{
    return TextKey::key(a) + QLatin1Char('\n') + TextKey::key(b);
}


// Minutes from the start of a day far back: times and dates on one line.
double minutesOf(const QDate &day)
{
    // Julian day times 1440 gives the minute at which that day begins, so subtracting waiting
    // minutes moves across days and weeks on one scale.
    return double(day.toJulianDay()) * kMinutesADay;
}

// The days from a workstation's Monday to the end of its last working day:
// its week is over then, and what waits after an operation may wait over
// the days off. A workstation that is not recorded works all week.
int weekEndDays(const Workstation *w)
{
    // An unrecorded workstation gets the full seven days, matching the capacity-0 places that
    // compute makes for it.
    if (!w)
        return 7;
    const QStringList days = Workstations::weekDays(); // Sunday first
    // This follows the same rule as workingDays: the second day off counts only for a five-day
    // week or one without days set, and names are compared trimmed.
    auto isOff = [&](const QString &name) {
        return TextKey::equal(name.trimmed(), w->off.trimmed())
               || ((w->days == 5 || w->days <= 0) && TextKey::equal(name.trimmed(), w->off2.trimmed()));
    };
    // d % 7 maps 7 to index 0 (Sunday) in the Sunday-first list, and 1..6 to Monday..Saturday.
    // Example: with Sunday off, a second day off on Saturday and a five-day week, 7 and 6 are off
    // and Friday (5) is not, so the week ends 5 days after Monday.
    for (int d = 7; d >= 1; --d) // Sunday (7) back to Monday (1)
        if (!isOff(days.at(d % 7)))
            return d;
    // This is reached only when all seven days are off.
    return 7;
}

// The Monday of the latest week whose working days end no later than `latestEnd`.
QDate latestWeekEndingBy(double latestEnd, int endDays)
{
    // A week's working days end endDays days after its Monday, so the Monday can be no later than
    // this. Example: latestEnd at the start of Monday the 14th with endDays 5 gives the start of
    // Wednesday the 9th, whose week begins Monday the 7th and ends with Friday the 11th. The 1e-9
    // stops a start that sits exactly on a midnight from flooring into the day before through
    // rounding.
    const double latestStart = latestEnd - endDays * kMinutesADay;
    return WorkstationLoad::weekOf(QDate::fromJulianDay(qint64(std::floor(latestStart / kMinutesADay + 1e-9))));
}

int sequenceOf(const WorkflowStep &s)
{
    // A step stored without a sequence counts as 0, so it sorts before sequence 1 and its entry
    // shows 0.
    return s.sequence.isNull() ? 0 : s.sequence.toInt();
}

void addProject(QStringList &projects, const QString &project)
{
    // Projects equal by TextKey::equal are listed once, under the spelling seen first.
    for (const QString &p : projects)
        if (TextKey::equal(p, project))
            return;
    projects.push_back(project);
}

void sortProjects(QStringList &projects)
{
    std::sort(projects.begin(), projects.end(), TextKey::less);
}

} // namespace

QString LoadNotice::text() const
{
    // The projects suffix is left out entirely when no project was collected.
    const QString who = projects.isEmpty() ? QString()
                                           : QStringLiteral(" (needed by %1)").arg(projects.join(QStringLiteral(", ")));
    if (kind == Kind::NoWorkflow)
        return QStringLiteral("%1 has no workflow: its operations are not loaded%2").arg(item, who);
    return QStringLiteral("Operation %1 of %2 has no workstation: it is not loaded%3").arg(opcode, item, who);
}

QVector<const StationWeek *> LoadResult::weeksOf(const QString &facility, const QString &workstation) const
{
    QVector<const StationWeek *> out;
    // These are pointers into weeks, valid only while the result's weeks are not changed. They
    // come in the vector's order, which compute sorts by facility, workstation and week.
    for (const StationWeek &w : weeks)
        if (TextKey::equal(w.facility, facility) && TextKey::equal(w.workstation, workstation))
            out.push_back(&w);
    return out;
}

QVector<const LoadAlternative *> LoadResult::alternativesOf(int entry) const
{
    QVector<const LoadAlternative *> out;
    for (const LoadAlternative &a : alternatives)
        if (a.entry == entry)
            out.push_back(&a);
    return out;
}

namespace WorkstationLoad {

int workingDays(const Workstation &w)
{
    const QStringList days = Workstations::weekDays();
    QSet<QString> off;
    auto dayOff = [&](const QString &name) {
        // Only names that match a weekday count, and the set holds each day once. A day off
        // entered twice, or a name that is not a weekday, takes nothing off.
        for (const QString &d : days)
            if (TextKey::equal(d, name.trimmed()))
                off.insert(d);
    };
    dayOff(w.off);
    // The second day off belongs to a five-day week; a six-day week keeps
    // whatever the box held unused.
    if (w.days == 5 || w.days <= 0)
        dayOff(w.off2);
    // Example: days 6, off Sunday and off2 Saturday: off2 is not read, so 7 - 1 = 6, capped at 6.
    // Days 5 with both boxes on Sunday: 6 are left, capped at 5.
    int working = int(days.size() - off.size());
    if (w.days > 0)
        working = std::min(working, w.days);
    return std::max(0, working);
}

double capacityHours(const Workstation &w)
{
    // Negative hours count as 0. For example, 8 hours on 5 days gives 40.
    return std::max(0.0, w.hours) * workingDays(w);
}

QDate weekOf(const QDate &date)
{
    // dayOfWeek runs from Monday 1 to Sunday 7, so a Sunday goes back six days to its Monday.
    return date.addDays(1 - date.dayOfWeek());
}

QString stationText(const QString &facility, const QString &workstation)
{
    return facility + QStringLiteral(" / ") + workstation;
}

QString hoursText(double hours)
{
    return QString::number(hours, 'f', 2);
}

QString dateText(const QDate &date)
{
    // An invalid date, such as a missing need date, shows as empty text.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

LoadResult compute(const LoadInput &input)
{
    LoadResult r;
    r.runDate = input.runDate;
    const QDate runWeek = weekOf(input.runDate);

    // Routings by item, operations in sequence (a step without one first).
    QHash<QString, QVector<WorkflowStep>> routing;
    // Steps are grouped by the key of their item, so the requirement lookup below must key the
    // item the same way. The stable sort keeps the stored order among steps that share a sequence.
    for (const WorkflowStep &s : input.steps)
        routing[TextKey::key(s.item)].push_back(s);
    for (QVector<WorkflowStep> &steps : routing)
        std::stable_sort(steps.begin(), steps.end(),
                         [](const WorkflowStep &a, const WorkflowStep &b) { return sequenceOf(a) < sequenceOf(b); });

    // The workstations of each operation, best suited (lowest preference) first.
    QHash<QString, QVector<const OperationTime *>> doers;
    for (const OperationTime &t : input.times)
        doers[TextKey::key(t.opcode)].push_back(&t);
    // The sort is stable, so doers of equal preference keep the order of the times.
    for (QVector<const OperationTime *> &list : doers)
        std::stable_sort(list.begin(), list.end(),
                         [](const OperationTime *a, const OperationTime *b) { return a->preference < b->preference; });

    // Every workstation once, the recorded ones with their pattern; one an
    // operation time names but nobody recorded works all week, capacity 0.
    struct Place
    {
        double capacity = 0;
        int endDays = 7;
    };
    QVector<Place> places;
    QHash<QString, int> placeAt;
    // A facility and workstation recorded twice keeps the pattern of its first row.
    for (const Workstation &w : input.stations) {
        const QString k = pairKey(w.facility, w.name);
        if (!placeAt.contains(k)) {
            placeAt.insert(k, int(places.size()));
            places.push_back({capacityHours(w), weekEndDays(&w)});
        }
    }
    QHash<const OperationTime *, int> placeOf;
    // placeOf and doers hold addresses into input.times, which compute only reads, so these
    // pointers stay valid for the whole call.
    for (const OperationTime &t : input.times) {
        const QString k = pairKey(t.facility, t.workstation);
        auto it = placeAt.constFind(k);
        if (it == placeAt.constEnd()) {
            it = placeAt.insert(k, int(places.size()));
            places.push_back({0, weekEndDays(nullptr)});
        }
        placeOf.insert(&t, *it);
    }
    QVector<int> entryPlace;

    QHash<QString, int> noticeAt;
    // There is one notice per kind, item and operation; each further requirement that hits it only
    // adds its project. The kind number in the key keeps a NoWorkflow notice (empty operation)
    // apart from a NoWorkstation one.
    auto notice = [&](LoadNotice::Kind kind, const QString &item, const QString &opcode, const QString &project) {
        const QString k = QString::number(int(kind)) + pairKey(item, opcode);
        auto it = noticeAt.constFind(k);
        if (it == noticeAt.constEnd()) {
            it = noticeAt.insert(k, int(r.notices.size()));
            r.notices.push_back({kind, item, opcode, {}});
        }
        addProject(r.notices[*it].projects, project);
    };

    for (const LoadRequirement &q : input.requirements) {
        // Written as a negation, so a NaN quantity is skipped along with zero and negative ones.
        if (!(q.qty > 0))
            continue;
        auto route = routing.constFind(TextKey::key(q.item));
        if (route == routing.constEnd()) {
            notice(LoadNotice::Kind::NoWorkflow, q.item, QString(), q.project);
            continue;
        }
        // Back from the need date: the last operation first, each in the
        // latest week whose working days end, its waiting time added, before
        // the next one starts (at the start of its week).
        double nextStart = minutesOf(q.need.isValid() ? q.need : input.runDate);
        for (auto s = route->crbegin(); s != route->crend(); ++s) {
            auto who = doers.constFind(TextKey::key(s->opcode));
            // An operation with no workstation is noted and skipped without moving nextStart, so
            // the operation before it is scheduled as if this one were absent.
            if (who == doers.constEnd() || who->isEmpty()) {
                notice(LoadNotice::Kind::NoWorkstation, q.item, s->opcode, q.project);
                continue;
            }
            // The lowest preference number comes first after the sort above.
            const OperationTime &t = *who->first();
            LoadEntry e;
            e.customer = q.customer;
            e.project = q.project;
            e.product = q.product;
            e.item = q.item;
            e.qty = q.qty;
            e.need = q.need;
            e.opcode = s->opcode;
            e.sequence = sequenceOf(*s);
            e.facility = t.facility;
            e.workstation = t.workstation;
            e.setupMinutes = std::max(0.0, t.setupTime);
            e.stdMinutes = std::max(0.0, t.stdTime);
            e.waitMinutes = std::max(0.0, t.waitTime);
            // Example: set-up 30, 2 minutes a piece, 45 pieces gives (30 + 90) / 60 = 2 hours.
            e.hours = (e.setupMinutes + e.stdMinutes * q.qty) / 60.0;
            const int place = placeOf.value(&t);
            // The waiting time is taken off the next start first, and the chosen week must end by
            // then on this workstation's own pattern. Example: next start at Monday the 14th, 2880
            // minutes of waiting and a 5-day week end give a latest end of Saturday the 12th and a
            // latest start of Monday the 7th, so the week of the 7th.
            e.scheduled = latestWeekEndingBy(nextStart - e.waitMinutes, places.at(place).endDays);
            e.late = e.scheduled < runWeek;
            // A week already past is counted in the run date's week, where the work still has to
            // be done, and marked late.
            e.week = e.late ? runWeek : e.scheduled;
            // The earlier operation steps back from the scheduled Monday, not from the run week,
            // so a late chain keeps its order further back.
            nextStart = minutesOf(e.scheduled);
            r.entries.push_back(e);
            // entryPlace runs parallel to r.entries: index i of one belongs to index i of the
            // other.
            entryPlace.push_back(place);
        }
    }

    // Per workstation and week.
    auto weekKey = [](int place, const QDate &week) { return (qint64(place) << 32) | quint32(week.toJulianDay()); };
    QHash<qint64, int> weekAt;
    QVector<QSet<QString>> projectsIn;
    for (int i = 0; i < r.entries.size(); ++i) {
        const LoadEntry &e = r.entries.at(i);
        const int place = entryPlace.at(i);
        auto it = weekAt.constFind(weekKey(place, e.week));
        if (it == weekAt.constEnd()) {
            it = weekAt.insert(weekKey(place, e.week), int(r.weeks.size()));
            StationWeek w;
            w.facility = e.facility;
            w.workstation = e.workstation;
            w.week = e.week;
            // Capacity is the workstation's weekly figure, the same in each of its weeks.
            w.capacityHours = places.at(place).capacity;
            r.weeks.push_back(w);
            projectsIn.push_back({});
        }
        StationWeek &w = r.weeks[*it];
        w.loadHours += e.hours;
        // Projects are kept distinct by key, and the first spelling seen is the one listed.
        if (!projectsIn[*it].contains(TextKey::key(e.project))) {
            projectsIn[*it].insert(TextKey::key(e.project));
            w.projects.push_back(e.project);
        }
        w.entries.push_back(i);
    }
    for (StationWeek &w : r.weeks)
        sortProjects(w.projects);

    // Another workstation for an operation of an overloaded week.
    for (const StationWeek &w : r.weeks) {
        if (!w.overloaded())
            continue;
        for (int i : w.entries) {
            const LoadEntry &e = r.entries.at(i);
            auto who = doers.constFind(TextKey::key(e.opcode));
            if (who == doers.constEnd())
                continue;
            for (const OperationTime *t : *who) {
                const int place = placeOf.value(t);
                // Times on the entry's own workstation are not alternatives. For the others,
                // loadHours is that workstation's load in the entry's week, or 0 when it has none.
                if (place == entryPlace.at(i))
                    continue;
                LoadAlternative a;
                a.entry = i;
                a.facility = t->facility;
                a.workstation = t->workstation;
                a.preference = t->preference;
                a.hours = (std::max(0.0, t->setupTime) + std::max(0.0, t->stdTime) * e.qty) / 60.0;
                auto there = weekAt.constFind(weekKey(place, e.week));
                a.loadHours = there == weekAt.constEnd() ? 0 : r.weeks.at(*there).loadHours;
                a.capacityHours = places.at(place).capacity;
                r.alternatives.push_back(a);
            }
        }
    }

    std::stable_sort(r.weeks.begin(), r.weeks.end(), [](const StationWeek &a, const StationWeek &b) {
        // Weeks are ordered by facility, then workstation, then week. Entry indices inside each
        // week are unaffected, since r.entries is not reordered.
        if (int c = TextKey::compare(a.facility, b.facility))
            return c < 0;
        if (int c = TextKey::compare(a.workstation, b.workstation))
            return c < 0;
        return a.week < b.week;
    });
    for (LoadNotice &n : r.notices)
        sortProjects(n.projects);
    std::stable_sort(r.notices.begin(), r.notices.end(), [](const LoadNotice &a, const LoadNotice &b) {
        // NoWorkflow notices come before NoWorkstation ones, then they are ordered by item and
        // operation.
        if (a.kind != b.kind)
            return a.kind == LoadNotice::Kind::NoWorkflow;
        if (int c = TextKey::compare(a.item, b.item))
            return c < 0;
        return TextKey::less(a.opcode, b.opcode);
    });
    return r;
}

} // namespace WorkstationLoad

LoadInput WorkstationLoadRun::gather(const QDate &runDate) const
{
    LoadInput in;
    in.runDate = runDate;
    // The needs come through MaterialPlan over both stores. Each need becomes a requirement
    // carrying its line's customer, project, product and need date.
    for (const MadeInHouseNeed &n : MaterialPlan(m_db, m_scratch).madeInHouseNeeds(runDate))
        in.requirements.push_back({n.line.customer, n.line.project, n.line.product, n.item, n.qty, n.line.need});
    in.steps = Workflow(m_db).all();
    in.times = OperationTimes(m_db).all();
    in.stations = Workstations(m_db).rows();
    return in;
}

LoadResult WorkstationLoadRun::run(const QDate &runDate)
{
    m_progress->report(QStringLiteral("Loading the workstations..."), 0);
    const LoadInput in = gather(runDate);
    LoadResult r = WorkstationLoad::compute(in);
    // This is set from the requirements, not the entries: needs whose items have no workflow still
    // count as something to plan.
    r.nothingToPlan = in.requirements.isEmpty();
    keep(m_scratch, r);
    m_progress->finish();
    return r;
}

void WorkstationLoadRun::keep(const QSqlDatabase &scratch, const LoadResult &result)
{
    const QString doing = QStringLiteral("Keeping the workstation load");
    // A report store made before the load has no table for it yet.
    const Dialect dialect(scratch);
    // A table whose columns the dialect cannot list is taken as missing and created before the
    // transaction opens.
    for (const Schema::Table &t : Schema::loadReportTables())
        if (dialect.columns(scratch, t.name).isEmpty())
            for (const QString &sql : Schema::createStatements(t, dialect))
                Db::execPlain(scratch, sql, doing);
    Transaction tx(scratch, doing);
    // Every earlier run's rows go. The delete and the inserts share one transaction, committed
    // only after finish.
    Db::exec(scratch, QStringLiteral("DELETE FROM rep_load"), {}, doing);
    BulkInsert ins(scratch, QStringLiteral("rep_load"),
                   {QStringLiteral("fload_line_no"), QStringLiteral("fload_facility"), QStringLiteral("fload_wstn"),
                    QStringLiteral("fload_week"), QStringLiteral("fload_load_hrs"), QStringLiteral("fload_capacity_hrs"),
                    QStringLiteral("fload_over"), QStringLiteral("fload_projects"), QStringLiteral("fload_run_date")},
                   doing);
    int n = 0;
    for (const StationWeek &w : result.weeks) {
        // Values must follow the column list above: a line number counted from 1 in the sorted
        // week order, then facility, workstation and week, then hours and 1 for an overloaded
        // week, then the projects joined by ';' and the run date.
        ins.integer(++n).text(w.facility).text(w.workstation).value(w.week);
        ins.number(w.loadHours).number(w.capacityHours).integer(w.overloaded() ? 1 : 0);
        ins.text(w.projects.join(QLatin1Char(';'))).value(result.runDate);
        ins.row();
    }
    ins.finish();
    tx.commit();
}
