/*
 * Keeps three-point person-hour estimates per project line in tvqep_task_values and reads the
 * catalogue lists from tvqep_task_master. Every save or remove runs in one transaction that finds
 * the line by its five key columns, writes or deletes it, then rebuilds the project's summary.
 * That rebuild puts the hours per person category into est_summary and has CostEstimation refresh
 * the stored price. Summary sums are built in single precision and stored through hoursText, so
 * the stored figures equal the shown ones.
 */
#include "estimation/effortestimation.h"
#include "estimation/costestimation.h"

#include "base/values.h"
#include "db/db.h"
#include "records/projectrecords.h"

#include <QRegularExpression>

namespace {

// The order of these four categories is the order of personCategories(), which writeSummary maps
// by index onto the engr, qa, labor and asst columns.
const QString kEngineering = QStringLiteral("Engineering Staff");
const QString kQa = QStringLiteral("QA Staff");
const QString kShopfloor = QStringLiteral("Shopfloor Staff");
const QString kAssistant = QStringLiteral("Technical Assistant");

// Hours are typed as digits with one decimal point; a sign, an exponent or
// any other character makes the text no number of hours.
bool isHours(const QString &trimmed)
{
    // Accepts "12", "12.", "12.5" and ".5"; rejects "1.2.3", "-1", "1e3" and the empty text. Built
    // once and shared by every call.
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(trimmed).hasMatch();
}

// The double result is narrowed to float after each addition, so a running total carries
// single-precision rounding from every step, and its last digits can depend on the order the rows
// arrive in.
float addSingle(float sum, double value)
{
    return float(double(sum) + value);
}

} // namespace

QStringList EffortEstimation::personCategories()
{
    // Changing this order changes which est_summary column a category's hours land in.
    return {kEngineering, kQa, kShopfloor, kAssistant};
}

QStringList EffortEstimation::customers() const
{
    return ProjectRecords(m_db).customers();
}

QStringList EffortEstimation::projectsOf(const QString &customer) const
{
    return ProjectRecords(m_db).projectsOf(customer);
}

std::optional<QString> EffortEstimation::projectType(const QString &customer, const QString &project) const
{
    // nullopt only when no such project exists; a found project passes its type through, empty or
    // not.
    const auto found = ProjectRecords(m_db).project(customer, project);
    if (!found)
        return std::nullopt;
    return found->projectType;
}

QStringList EffortEstimation::modules(const QString &project) const
{
    // Filters on the project id alone, not the customer; save stores sub-assemblies in capitals,
    // so the list comes back that way.
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT fvq_ep_task_module FROM tvqep_task_values "
                                     "WHERE fvq_ep_project_id=? ORDER BY fvq_ep_task_module NULLS FIRST"),
                      {project}, QStringLiteral("Reading the sub-assemblies"));
}

QStringList EffortEstimation::stages(const QString &projectType) const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT fvq_ep_phase FROM tvqep_task_master WHERE fvq_ep_prjtype=? "
                                           "ORDER BY fvq_ep_phase NULLS FIRST"),
                      {projectType}, QStringLiteral("Reading the manufacturing stages"));
}

QStringList EffortEstimation::operations(const QString &projectType, const QString &stage) const
{
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT fvq_ep_task FROM tvqep_task_master "
                                     "WHERE fvq_ep_prjtype=? AND fvq_ep_phase=? ORDER BY fvq_ep_task NULLS FIRST"),
                      {projectType, stage}, QStringLiteral("Reading the operations"));
}

QStringList EffortEstimation::operationsOfStage(const QString &stage) const
{
    // No DISTINCT and no ORDER BY: a task name repeated under several project types appears once
    // per row, in the order the store returns them.
    return Db::column(m_db, QStringLiteral("SELECT fvq_ep_task FROM tvqep_task_master WHERE fvq_ep_phase=?"), {stage},
                      QStringLiteral("Reading the operations"));
}

double EffortEstimation::expected(double optimistic, double mostLikely, double pessimistic)
{
    // Weighted mean of the three points; for 1, 2 and 4 hours it is (1 + 8 + 4) / 6 = 2.1666...,
    // stored as 2.17.
    return Values::round2((optimistic + 4 * mostLikely + pessimistic) / 6);
}

std::optional<EffortRefusal> EffortEstimation::check(const EffortEntry &e)
{
    // Missing-name refusals carry the upper-case title, hour refusals the mixed-case one.
    const QString upper = QStringLiteral("INFORMATION");
    const QString lower = QStringLiteral("Information");
    // Without a project the estimate would belong to nobody.
    if (e.project.trimmed().isEmpty())
        return EffortRefusal{QStringLiteral("Please select the Customer and the Project first"), upper,
                             QStringLiteral("txt_prjname")};
    // The checks run in a fixed order and the first failure is returned, so the focus lands on the
    // first offending box: project, sub-assembly, operation, then stage.
    if (e.module.trimmed().isEmpty())
        return EffortRefusal{QStringLiteral("Please Enter the Sub-Assembly name"), upper, QStringLiteral("cmb_module")};
    if (e.operation.trimmed().isEmpty())
        return EffortRefusal{QStringLiteral("Please Enter the Operation name"), upper, QStringLiteral("cmb_task_name")};
    if (e.stage.trimmed().isEmpty())
        return EffortRefusal{QStringLiteral("Please Enter the Manufacturing Stage name"), upper,
                             QStringLiteral("cmb_phase")};
    // Holds references to the entry's own hour texts, so the table is only valid inside this call.
    const struct
    {
        const QString &text;
        const char *zero;
        const char *box;
    } hours[] = {
        {e.optimistic, "Optimistic Person Hours can not be Blank or Zero!!", "txt_optimistic"},
        {e.mostLikely, " Most Likely Person Hours can not be Blank or Zero!!", "txt_mostlikely"},
        {e.pessimistic, "Pessimistic Person Hours can not be Blank or Zero!!", "txt_pessimistic"},
    };
    // The blank-or-zero pass covers all three boxes before the format pass starts. The emptiness
    // test here is on the untrimmed text.
    for (const auto &h : hours)
        if (h.text.isEmpty() || Values::numericValue(h.text) == 0)
            return EffortRefusal{QString::fromLatin1(h.zero), lower, QString::fromLatin1(h.box)};
    // Format is tested on the trimmed text, so " 2.5 " is accepted; an all-blank text is skipped
    // here.
    for (const auto &h : hours)
        if (!h.text.trimmed().isEmpty() && !isHours(h.text.trimmed()))
            return EffortRefusal{QStringLiteral("Please Enter numbers"), lower, QString::fromLatin1(h.box)};
    return std::nullopt;
}

// The module is upper-cased to match how save stores it. With duplicate key rows the lowest id
// wins; save and remove treat a null result as no stored line.
QVariant EffortEstimation::lineId(const EffortEntry &e) const
{
    return Db::scalar(m_db,
                      QStringLiteral("SELECT id FROM tvqep_task_values WHERE fvq_ep_project_id=? "
                                     "AND fvq_ep_task_module=? AND fvq_ep_phase_name=? AND fvq_ep_task_name=? "
                                     "AND fvq_ep_pers_cat=? ORDER BY id LIMIT 1"),
                      {e.project, e.module.toUpper(), e.stage, e.operation, e.person},
                      QStringLiteral("Reading the estimate"));
}

std::optional<EffortRefusal> EffortEstimation::save(const EffortEntry &e) const
{
    // Refused entries return before any transaction is opened, so nothing is written.
    if (auto refusal = check(e))
        return refusal;
    const double o = Values::numericValue(e.optimistic);
    const double m = Values::numericValue(e.mostLikely);
    const double p = Values::numericValue(e.pessimistic);
    const QString doing = QStringLiteral("Saving the estimate");
    // The lookup, the line write and the summary rewrite share one transaction, so est_summary is
    // committed together with the line it sums.
    Transaction tx(m_db, doing);
    const QVariant id = lineId(e);
    // Only these columns are rewritten on an existing line; the key columns stay as first saved.
    const Db::Fields values = {{QStringLiteral("fvq_ep_pers_cat"), e.person},
                               {QStringLiteral("fvq_ep_optimistic"), o},
                               {QStringLiteral("fvq_ep_mostlikely"), m},
                               {QStringLiteral("fvq_ep_pessimistic"), p},
                               {QStringLiteral("fvq_ep_average"), expected(o, m, p)}};
    // A new line also gets the four key columns, the module in capitals.
    if (id.isNull()) {
        Db::Fields row = {{QStringLiteral("fvq_ep_project_id"), e.project},
                          {QStringLiteral("fvq_ep_task_module"), e.module.toUpper()},
                          {QStringLiteral("fvq_ep_phase_name"), e.stage},
                          {QStringLiteral("fvq_ep_task_name"), e.operation}};
        row += values;
        Db::insert(m_db, QStringLiteral("tvqep_task_values"), row, doing);
    } else {
        Db::updateRow(m_db, QStringLiteral("tvqep_task_values"), id, values, doing);
    }
    // Read inside the transaction, so the summary already includes the line just written.
    writeSummary(e.project, summary(e.project));
    tx.commit();
    return std::nullopt;
}

bool EffortEstimation::remove(const EffortEntry &e) const
{
    const QString doing = QStringLiteral("Deleting the estimate");
    Transaction tx(m_db, doing);
    const QVariant id = lineId(e);
    // The summary is rewritten even when there was nothing to delete.
    if (!id.isNull())
        Db::exec(m_db, QStringLiteral("DELETE FROM tvqep_task_values WHERE id=?"), {id}, doing);
    writeSummary(e.project, summary(e.project));
    tx.commit();
    // True only when a stored line matched the entry's keys.
    return !id.isNull();
}

QVector<EffortLine> EffortEstimation::lines(const QString &project) const
{
    QVector<EffortLine> out;
    // Ordered by id, so an updated line keeps the place of its first save.
    for (const QSqlRecord &r :
         Db::rows(m_db,
                  QStringLiteral("SELECT fvq_ep_task_module, fvq_ep_phase_name, fvq_ep_task_name, fvq_ep_pers_cat, "
                                 "fvq_ep_optimistic, fvq_ep_mostlikely, fvq_ep_pessimistic, fvq_ep_average "
                                 "FROM tvqep_task_values WHERE fvq_ep_project_id=? ORDER BY id"),
                  {project}, QStringLiteral("Reading the estimates"))) {
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), Db::text(r.value(2)), Db::text(r.value(3)),
                    r.value(4).toDouble(), r.value(5).toDouble(), r.value(6).toDouble(), r.value(7).toDouble()});
    }
    return out;
}

EffortSummary EffortEstimation::summary(const QString &project) const
{
    const QString doing = QStringLiteral("Reading the estimate summary");
    EffortSummary s;
    // Stages come in order of their first line (min(id)); each then gets a second query that
    // counts its lines and sums their expected hours. Lines id 1 Design, id 2 Assembly, id 3
    // Design give Design with 2 activities, then Assembly with 1.
    for (const QString &stage :
         Db::column(m_db,
                    QStringLiteral("SELECT fvq_ep_phase_name FROM tvqep_task_values WHERE fvq_ep_project_id=? "
                                   "GROUP BY fvq_ep_phase_name ORDER BY min(id)"),
                    {project}, doing)) {
        EffortSummary::Stage st{stage, 0, 0.0f};
        for (const QSqlRecord &r : Db::rows(m_db,
                                            QStringLiteral("SELECT fvq_ep_average FROM tvqep_task_values "
                                                           "WHERE fvq_ep_project_id=? AND fvq_ep_phase_name=?"),
                                            {project, stage}, doing)) {
            ++st.activities;
            st.hours = addSingle(st.hours, r.value(0).toDouble());
        }
        s.stages.append(st);
    }
    // Categories are gathered the same way. A category outside the four of personCategories()
    // still appears here but is skipped when writing est_summary.
    for (const QString &category :
         Db::column(m_db,
                    QStringLiteral("SELECT fvq_ep_pers_cat FROM tvqep_task_values WHERE fvq_ep_project_id=? "
                                   "GROUP BY fvq_ep_pers_cat ORDER BY min(id)"),
                    {project}, doing)) {
        EffortSummary::Person pe{category, 0.0f};
        for (const QSqlRecord &r : Db::rows(m_db,
                                            QStringLiteral("SELECT fvq_ep_average FROM tvqep_task_values "
                                                           "WHERE fvq_ep_project_id=? AND fvq_ep_pers_cat=?"),
                                            {project, category}, doing))
            pe.hours = addSingle(pe.hours, r.value(0).toDouble());
        s.people.append(pe);
    }
    return s;
}

EffortSummary EffortEstimation::refreshSummary(const QString &project) const
{
    // Same rewrite as after a save, for callers that only want the summary brought up to date.
    Transaction tx(m_db, QStringLiteral("Writing the estimate summary"));
    EffortSummary s = summary(project);
    writeSummary(project, s);
    tx.commit();
    return s;
}

void EffortEstimation::writeSummary(const QString &project, const EffortSummary &s) const
{
    const QString doing = QStringLiteral("Writing the estimate summary");
    // Categories without entries read 0, so a deleted last entry leaves no
    // hours behind; the cost columns are left as they are.
    Db::Fields hours = {{QStringLiteral("fvq_ep_engr"), 0.0},
                        {QStringLiteral("fvq_ep_qa"), 0.0},
                        {QStringLiteral("fvq_ep_labor"), 0.0},
                        {QStringLiteral("fvq_ep_asst"), 0.0}};
    const QStringList order = personCategories();
    for (const EffortSummary::Person &p : s.people) {
        // indexOf compares exactly, letter case included; e.g. "QA Staff" is index 1, so its hours
        // go to fvq_ep_qa. The hours pass through hoursText so the stored number is the one shown.
        const int at = int(order.indexOf(p.category));
        if (at >= 0)
            hours[at].second = Values::numericValue(hoursText(p.hours));
    }
    // The project's first est_summary row is the one used. A missing row is added with the four
    // hour columns; an existing one has only those columns rewritten.
    const QVariant id = Db::scalar(
        m_db, QStringLiteral("SELECT id FROM est_summary WHERE fvq_ep_project_id=? ORDER BY id LIMIT 1"), {project}, doing);
    if (id.isNull()) {
        Db::Fields row = {{QStringLiteral("fvq_ep_project_id"), project}};
        row += hours;
        Db::insert(m_db, QStringLiteral("est_summary"), row, doing);
    } else {
        Db::updateRow(m_db, QStringLiteral("est_summary"), id, hours, doing);
    }
    // The stored price follows the hours it is made of.
    CostEstimation(m_db).refreshTotal(project);
}

QString EffortEstimation::hoursText(float hours)
{
    // Seven significant digits are all a single-precision figure holds:
    // 1.17 + 2.5 reads 3.67, not 3.6700001.
    const double shown = QString::number(double(hours), 'e', 6).toDouble();
    // The 'e' format with 6 decimals keeps one digit before the point and six after, seven
    // significant digits; plainNumber then writes the value without an exponent.
    return Values::plainNumber(shown);
}

QString EffortEstimation::deleteQuestion(const QString &module, const QString &stage, const QString &operation)
{
    // Module "FRAME", stage "Welding" and operation "Tack" give "Delete :FRAME -  - Welding -
    // Tack?".
    return QStringLiteral("Delete :") + module + QStringLiteral(" - ") + QStringLiteral(" - ") + stage
           + QStringLiteral(" - ") + operation + QStringLiteral("?");
}
