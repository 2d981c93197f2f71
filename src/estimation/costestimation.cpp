/*
 * Reads, works out and writes a project's cost summary in est_summary. Figures travel as box texts
 * and are read by numeric value through num. chain turns the amounts from amount into rounded
 * totals, one step after another, and totalPrice runs that chain on a whole CostFigures. save
 * writes only the figures the cost screen owns, and refuses when the stored hours or material cost
 * differ from those shown. storeMaterialCost and refreshTotal keep the stored total price in line
 * when the material cost changes.
 */
#include "estimation/costestimation.h"

#include "base/values.h"
#include "db/db.h"
#include "records/projectrecords.h"

namespace {

double num(const QString &text) { return Values::numericValue(text); }

// A step of the chain: rounded and written as the box shows it.
QString step(double value) { return Values::plainNumber(Values::round2(value)); }

// A figure never saved reads as 0: a project not yet estimated shows zero
// hours and rates, not empty boxes.
QString boxText(const QVariant &v)
{
    return Values::plainNumber(v.isNull() ? 0.0 : v.toDouble());
}

// If a project has several rows, ORDER BY id LIMIT 1 takes the oldest one, and save's upsert works
// by the same project key.
const QString kRead = QStringLiteral(
    "SELECT fvq_ep_engr, fvq_ep_qa, fvq_ep_labor, fvq_ep_asst, fvq_ep_engr_rate, fvq_ep_qa_rate, "
    "fvq_ep_labor_rate, fvq_ep_asst_rate, fvq_ep_oh_pers, fvq_ep_matl, fvq_ep_oh_matl, fvq_ep_profit, "
    "fvq_oh_mgt, fvq_ep_tot_price FROM est_summary WHERE fvq_ep_project_id = ? ORDER BY id LIMIT 1");

} // namespace

QStringList CostEstimation::customers() const
{
    return ProjectRecords(m_db).customers();
}

QStringList CostEstimation::projectsOf(const QString &customer) const
{
    return ProjectRecords(m_db).projectsOf(customer);
}

QString CostEstimation::amount(const QString &hours, const QString &rate)
{
    return Values::plainNumber(num(hours) * num(rate));
}

CostChain CostEstimation::chain(const QString &engAmt, const QString &qaAmt, const QString &laborAmt,
                                const QString &asstAmt, const QString &ohPers, const QString &matlCost,
                                const QString &ohMatl, const QString &ohMgt, const QString &profit)
{
    CostChain c;
    const QString persDirect = step(num(engAmt) + num(qaAmt) + num(laborAmt) + num(asstAmt));
    // ohPersAmt and persCost are worked out the same way, so the two always hold the same text.
    c.ohPersAmt = step(num(persDirect) * (1 + num(ohPers) / 100));
    c.persCost = step(num(persDirect) * (1 + num(ohPers) / 100));
    c.totMatlCost = step(num(matlCost) * (1 + num(ohMatl) / 100));
    // Example: amounts 1000 and 500 give 1500; 10% personnel overhead gives 1650; material 2000 at
    // 5% gives 2100; 10% management gives (1650 + 2100) × 1.1 = 4125; 20% profit gives 4950.
    c.cost = step((num(c.persCost) + num(c.totMatlCost)) * (1 + num(ohMgt) / 100));
    c.projCost = step(num(c.cost) * (1 + num(profit) / 100));
    return c;
}

std::optional<Refusal> CostEstimation::check(const CostFigures &f)
{
    // Listed in the order of the screen, so the first negative box in that order is the one named.
    // Hours and material cost are not checked here.
    const std::pair<const QString *, const char *> boxes[] = {
        {&f.engRate, "txt_engr_rate"}, {&f.qaRate, "txt_qa_rate"}, {&f.asstRate, "txt_asst_rate"},
        {&f.laborRate, "txt_labor_rate"}, {&f.ohPers, "txt_oh_pers"}, {&f.ohMatl, "txt_oh_matl"},
        {&f.ohMgt, "txt_oh_mgt"}, {&f.profit, "txt_profit"}};
    for (const auto &[text, name] : boxes)
        if (num(*text) < 0)
            return Refusal{QStringLiteral("Rates and percentages can not be below 0"), QLatin1String(name)};
    return std::nullopt;
}

CostFigures CostEstimation::load(const QString &project, bool *found) const
{
    CostFigures f;
    const auto rows = Db::rows(m_db, kRead, {project}, QStringLiteral("Reading the project's cost summary"));
    // found is set before the early return, so a caller learns about a missing row as well.
    if (found)
        *found = !rows.isEmpty();
    // With no row every field stays empty, which num reads as 0.
    if (rows.isEmpty())
        return f;
    const QSqlRecord &r = rows.first();
    f.engHours = boxText(r.value(0));
    f.qaHours = boxText(r.value(1));
    f.laborHours = boxText(r.value(2));
    f.asstHours = boxText(r.value(3));
    f.engRate = boxText(r.value(4));
    f.qaRate = boxText(r.value(5));
    f.laborRate = boxText(r.value(6));
    f.asstRate = boxText(r.value(7));
    f.ohPers = boxText(r.value(8));
    f.matlCost = boxText(r.value(9));
    f.ohMatl = boxText(r.value(10));
    f.profit = boxText(r.value(11));
    f.ohMgt = boxText(r.value(12));
    f.totPrice = boxText(r.value(13));
    return f;
}

double CostEstimation::totalPrice(const CostFigures &f)
{
    const CostChain c = chain(amount(f.engHours, f.engRate), amount(f.qaHours, f.qaRate),
                              amount(f.laborHours, f.laborRate), amount(f.asstHours, f.asstRate), f.ohPers,
                              f.matlCost, f.ohMatl, f.ohMgt, f.profit);
    return num(c.projCost);
}

std::optional<Refusal> CostEstimation::save(const QString &project, const CostFigures &f) const
{
    // The refusal names the customer drop-down, where choosing a project begins.
    if (project.isEmpty())
        return Refusal{noProjectText(), QStringLiteral("cmb_cust")};
    if (auto r = check(f))
        return r;
    const QString doing = QStringLiteral("Saving the project's cost");
    Transaction tx(m_db, doing);
    bool found = false;
    // The stored figures are read again inside the same transaction as the write below.
    const CostFigures stored = load(project, &found);
    const std::pair<const QString *, const QString *> shared[] = {
        {&f.engHours, &stored.engHours}, {&f.qaHours, &stored.qaHours},   {&f.laborHours, &stored.laborHours},
        {&f.asstHours, &stored.asstHours}, {&f.matlCost, &stored.matlCost}};
    // Compared by value, so "12" and "12.00" match. With no stored row every stored figure reads
    // 0, so any nonzero hours shown are refused. The empty focus names no box.
    for (const auto &[shown, now] : shared)
        if (num(*shown) != num(*now))
            return Refusal{changedElsewhereText(), QString()};
    // The hours and the material cost are left out of the columns, so an existing row keeps them
    // as stored.
    Db::upsert(m_db, QStringLiteral("est_summary"), {{QStringLiteral("fvq_ep_project_id"), project}},
               {{QStringLiteral("fvq_ep_engr_rate"), num(f.engRate)},
                {QStringLiteral("fvq_ep_qa_rate"), num(f.qaRate)},
                {QStringLiteral("fvq_ep_labor_rate"), num(f.laborRate)},
                {QStringLiteral("fvq_ep_asst_rate"), num(f.asstRate)},
                {QStringLiteral("fvq_ep_oh_pers"), num(f.ohPers)},
                {QStringLiteral("fvq_ep_oh_matl"), num(f.ohMatl)},
                {QStringLiteral("fvq_ep_profit"), num(f.profit)},
                {QStringLiteral("fvq_oh_mgt"), num(f.ohMgt)},
                {QStringLiteral("fvq_ep_tot_price"), totalPrice(f)}},
               doing);
    tx.commit();
    return std::nullopt;
}

void CostEstimation::storeMaterialCost(const QString &project, double total) const
{
    const QString doing = QStringLiteral("Storing the project's material cost");
    Transaction tx(m_db, doing);
    Db::upsert(m_db, QStringLiteral("est_summary"), {{QStringLiteral("fvq_ep_project_id"), project}},
               {{QStringLiteral("fvq_ep_matl"), total}}, doing);
    // Reads the material cost just written within the same transaction; the upsert has made sure
    // the row exists.
    refreshTotal(project);
    tx.commit();
}

void CostEstimation::refreshTotal(const QString &project) const
{
    bool found = false;
    const CostFigures f = load(project, &found);
    // With no row for the project there is no total to update.
    if (!found)
        return;
    const QString doing = QStringLiteral("Working out the project's total price");
    Db::exec(m_db, QStringLiteral("UPDATE est_summary SET fvq_ep_tot_price = ? WHERE fvq_ep_project_id = ?"),
             {totalPrice(f), project}, doing);
}
