/*
 * Builds the estimate-against-actual comparison of one project's materials. It reads the material
 * estimate rows, then merges in StockRecords' issues to the project, both keyed on the code as
 * TextKey folds it. The lines are then rounded, given master descriptions and sorted by code. The
 * personnel cost comes from the cost estimate's chain, and the share used is actual over estimated
 * material; csv renders the figures row by row.
 */
#include "estimation/estimateactual.h"

#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/textkey.h"
#include "estimation/costestimation.h"
#include "reporting/reportexporter.h"
#include "stores/materialmaster.h"
#include "stores/stockrecords.h"

#include <QHash>
#include <algorithm>

namespace {

// Rounds to the cent before writing, so every amount column shows at most two decimals.
QString money(double v) { return Values::plainNumber(Values::round2(v)); }

} // namespace

EstimateActualFigures EstimateActual::compare(const QString &project) const
{
    EstimateActualFigures f;
    f.project = project;
    QHash<QString, int> at; // folded code -> line
    // Finds or adds the line of a code; the first spelling seen is the one kept in matCode. The
    // returned reference is good only until the next call adds a line, since push_back may move
    // the vector's storage.
    auto lineOf = [&](const QString &code) -> EstimateActualLine & {
        const QString key = TextKey::key(code);
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            it = at.insert(key, int(f.lines.size()));
            EstimateActualLine l;
            l.matCode = code;
            f.lines.push_back(l);
        }
        return f.lines[*it];
    };

    // The estimate, amounts as the material list works them out: each line's
    // amount to the cent, the running total to the cent.
    {
        BulkReader q(m_db,
                     QStringLiteral("SELECT fmrp_mat_code, fmrp_tot_qty, fmrp_rate FROM matl_estimation "
                                    "WHERE fvq_ep_proj_id = ? ORDER BY id"),
                     {project}, QStringLiteral("Reading the project's material estimate"));
        while (q.next()) {
            // Each row's amount is rounded before it is added, and the total is rounded again: 2 ×
            // 3.456 = 6.912 counts as 6.91.
            const double amount = Values::round2(q.number(1) * q.number(2));
            f.estimatedMaterial = Values::round2(f.estimatedMaterial + amount);
            const QString code = q.text(0).trimmed();
            // Codeless rows have already counted toward estimatedMaterial; they are kept out of
            // the lines only.
            if (code.isEmpty())
                continue;
            EstimateActualLine &l = lineOf(code);
            l.estimated = true;
            l.estQty += q.number(1);
            l.estAmount = Values::round2(l.estAmount + amount);
        }
    }
    // A material issued but never estimated gets a new line with estimated still false.
    for (const StockRecords::MaterialConsumption &c : StockRecords::issuedToProject(m_db, project)) {
        EstimateActualLine &l = lineOf(c.matCode.trimmed());
        l.issued = true;
        l.issuedQty += c.qty;
        l.issuedCost += c.cost;
    }

    const MaterialMaster master(m_db);
    for (EstimateActualLine &l : f.lines) {
        // Quantities and costs are rounded once after all rows are summed, and actualMaterial adds
        // the rounded costs.
        l.estQty = Values::round2(l.estQty);
        l.issuedQty = Values::round2(l.issuedQty);
        l.issuedCost = Values::round2(l.issuedCost);
        f.actualMaterial = Values::round2(f.actualMaterial + l.issuedCost);
        if (const auto m = master.find(l.matCode))
            l.description = m->description;
    }
    // stable_sort keeps lines that TextKey::less treats as equal in the order they were added.
    std::stable_sort(f.lines.begin(), f.lines.end(), [](const EstimateActualLine &a, const EstimateActualLine &b) {
        return TextKey::less(a.matCode, b.matCode);
    });

    // Without a stored cost estimate the personnel cost stays 0.
    bool found = false;
    const CostFigures c = CostEstimation(m_db).load(project, &found);
    if (found) {
        // Each category's amount is hours times rate; of the whole chain only the personnel cost
        // is used.
        const CostChain chain = CostEstimation::chain(
            CostEstimation::amount(c.engHours, c.engRate), CostEstimation::amount(c.qaHours, c.qaRate),
            CostEstimation::amount(c.laborHours, c.laborRate), CostEstimation::amount(c.asstHours, c.asstRate),
            c.ohPers, c.matlCost, c.ohMatl, c.ohMgt, c.profit);
        f.personnelCost = Values::numericValue(chain.persCost);
    }
    // E.g. 750 issued against 1000 estimated gives 75; with nothing estimated the share stays
    // empty instead of dividing by zero.
    if (f.estimatedMaterial > 0)
        f.shareUsed = Values::round2(f.actualMaterial / f.estimatedMaterial * 100);
    return f;
}

QString EstimateActual::csv(const EstimateActualFigures &f)
{
    QStringList rows;
    rows << QStringLiteral("Material Code,Description,Estimated Qty,Estimated Amount,Issued Qty,Issued Cost,"
                           "Qty Difference,Amount Difference");
    // Figures of the side a material lacks are left blank, but both difference cells are always
    // filled: a material issued 5 and never estimated shows 5.
    for (const EstimateActualLine &l : f.lines) {
        rows << QStringList{ReportExporter::csvField(l.matCode),
                            ReportExporter::csvField(l.description),
                            l.estimated ? Values::plainNumber(l.estQty) : QString(),
                            l.estimated ? money(l.estAmount) : QString(),
                            l.issued ? Values::plainNumber(l.issuedQty) : QString(),
                            l.issued ? money(l.issuedCost) : QString(),
                            Values::plainNumber(Values::round2(l.qtyDifference())),
                            money(l.amountDifference())}
                    .join(QLatin1Char(','));
    }
    // The totals rows keep the eight columns by padding empty cells.
    rows << QStringLiteral("Total material,,,%1,,%2,,%3")
                .arg(money(f.estimatedMaterial), money(f.actualMaterial),
                     money(f.actualMaterial - f.estimatedMaterial));
    rows << QStringLiteral("Personnel cost of the estimate,,,%1,,,,").arg(money(f.personnelCost));
    rows << QStringLiteral("Share of the material estimate used %,,,,,%1,,")
                .arg(f.shareUsed ? Values::plainNumber(*f.shareUsed) : QString());
    // Every row, the last included, ends with a newline.
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
