/*
 * Reads, totals, adds and deletes a project's material lines in matl_estimation, shaping each row
 * into display texts plus a rounded amount. refresh reads the lines, sums the amounts and stores
 * that sum through CostEstimation, so the stored material cost follows what is listed. save checks
 * a hand-entered line, then writes it in a transaction at the material's latest rate. remove
 * deletes by row id within the project.
 */
#include "estimation/materialcostlist.h"

#include "base/values.h"
#include "db/db.h"
#include "estimation/costestimation.h"
#include "estimation/materialestimation.h"

namespace {

// The three numeric kinds print through plainNumber. SQL NULL prints as an empty cell rather than
// 0.
QString cell(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Values::plainNumber(v.toDouble());
    return v.toString();
}

} // namespace

QVector<MaterialCostLine> MaterialCostList::lines(const QString &project) const
{
    QVector<MaterialCostLine> out;
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("SELECT id, fmrp_product, fmrp_assly, fmrp_sub_assly, fmrp_sub_sub_assly, "
                                          "fmrp_item_desc, fmrp_mat_code, fmrp_tot_qty, fmrp_rate FROM matl_estimation "
                                          "WHERE fvq_ep_proj_id = ? ORDER BY id"),
                           {project}, QStringLiteral("Reading the project's material lines"));
    while (q.next()) {
        MaterialCostLine l;
        l.id = q.value(0).toLongLong();
        // Columns 1 to 6 become the first six cells in query order. The index constants MatCode,
        // Description and SubAssly that deleteQuestion reads must match this order.
        for (int c = 1; c <= 6; ++c)
            l.cells << cell(q.value(c));
        const QVariant qty = q.value(7), rate = q.value(8);
        l.cells << (qty.isNull() ? QString() : Values::plainNumber(qty.toDouble()));
        // The rate is shown rounded to two places, but the amount uses the stored rate. For
        // example, qty 3 at rate 2.333 shows 2.33, yet the amount is round2(6.999) = 7, not 6.99.
        l.cells << (rate.isNull() ? QString() : Values::plainNumber(Values::round2(rate.toDouble())));
        // A NULL quantity or rate counts as 0 here, so the amount is 0 while its cell stays blank.
        l.amount = Values::round2(qty.toDouble() * rate.toDouble());
        l.cells << Values::plainNumber(l.amount);
        out.push_back(std::move(l));
    }
    return out;
}

double MaterialCostList::total(const QVector<MaterialCostLine> &lines)
{
    // Rounding after each addition keeps the running total at two places. For example, 0.1 then
    // 0.2 gives 0.3 rather than 0.30000000000000004.
    double t = 0;
    for (const MaterialCostLine &l : lines)
        t = Values::round2(t + l.amount);
    return t;
}

QVector<MaterialCostLine> MaterialCostList::refresh(const QString &project, double *totalOut) const
{
    QVector<MaterialCostLine> out = lines(project);
    const double t = total(out);
    // Each refresh writes the total back, even when it is unchanged; a project with no lines
    // stores 0.
    CostEstimation(m_db).storeMaterialCost(project, t);
    // totalOut may be null when the caller needs only the lines.
    if (totalOut)
        *totalOut = t;
    return out;
}

QStringList MaterialCostList::assemblies(const QString &project) const
{
    // GROUP BY with ORDER BY min(id) lists each product once, in the order it first appears.
    return Db::column(m_db,
                      QStringLiteral("SELECT fmrp_product FROM matl_estimation WHERE fvq_ep_proj_id = ? "
                                     "AND fmrp_product IS NOT NULL GROUP BY fmrp_product ORDER BY min(id)"),
                      {project}, QStringLiteral("Reading the project's products"));
}

// Checks run in order and stop at the first failure, and each Refusal names the control to focus.
// A quantity that numericValue reads as negative is refused, while zero passes.
std::optional<Refusal> MaterialCostList::check(const HandLine &l)
{
    if (l.assembly.trimmed().isEmpty())
        return Refusal{blankAssemblyText(), QStringLiteral("cmb_assly")};
    if (l.assembly.size() > assemblyLength)
        return Refusal{longAssemblyText(), QStringLiteral("cmb_assly")};
    if (l.qty.trimmed().isEmpty())
        return Refusal{blankQtyText(), QStringLiteral("txt_item_qty")};
    if (Values::numericValue(l.qty) < 0)
        return Refusal{negativeQtyText(), QStringLiteral("txt_item_qty")};
    return std::nullopt;
}

std::optional<Refusal> MaterialCostList::save(const QString &project, const HandLine &l) const
{
    // Nothing is opened or written when the line fails the checks.
    if (auto r = check(l))
        return r;
    const QString doing = QStringLiteral("Saving the material line");
    Transaction tx(m_db, doing);
    // The rate is the material's latest at save time, so saving the same line again also refreshes
    // its rate.
    const double rate = MaterialEstimation::latestRate(m_db, l.matCode);
    // Keyed on project, sub-assembly and material code, so saving the same three again updates the
    // rate and quantity rather than adding a line.
    Db::upsert(m_db, QStringLiteral("matl_estimation"),
               {{QStringLiteral("fvq_ep_proj_id"), project},
                {QStringLiteral("fmrp_sub_assly"), l.assembly},
                {QStringLiteral("fmrp_mat_code"), l.matCode}},
               {{QStringLiteral("fmrp_rate"), rate}, {QStringLiteral("fmrp_tot_qty"), Values::numericValue(l.qty)}},
               doing);
    tx.commit();
    return std::nullopt;
}

bool MaterialCostList::remove(const QString &project, const MaterialCostLine &line) const
{
    const QString doing = QStringLiteral("Deleting the material line");
    Transaction tx(m_db, doing);
    // Matching both id and project means an id from another project removes nothing, and the
    // result is false.
    const int n = Db::exec(m_db, QStringLiteral("DELETE FROM matl_estimation WHERE id = ? AND fvq_ep_proj_id = ?"),
                           {line.id, project}, doing)
                      .numRowsAffected();
    tx.commit();
    return n > 0;
}

QString MaterialCostList::deleteQuestion(const MaterialCostLine &line)
{
    // The prompt names the material code, else the description, else the sub-assembly; a cell
    // holding only spaces counts as empty.
    QString name = line.cells.value(MatCode).trimmed();
    if (name.isEmpty())
        name = line.cells.value(Description).trimmed();
    if (name.isEmpty())
        name = line.cells.value(SubAssly).trimmed();
    return QStringLiteral("Confirm deletion of selected material: ") + name;
}
