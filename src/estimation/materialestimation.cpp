/*
 * Keeps a project's list of products and quantities in est_products and turns that list into
 * material lines in matl_estimation. run() reads the products and explodes each one's bill through
 * BomExplosion. Visits that share a Key merge into one line whose totals add up. Inside one
 * transaction, run() then deletes the project's old lines, bulk-inserts the new ones and prices
 * them with priceProject(). priceProject() gathers each distinct folded material code once, asks
 * the stores for all their newest receipt prices in one call, and writes only the rates that
 * differ. checkProduct() vets a quantity text before saveProduct() stores it.
 */
#include "estimation/materialestimation.h"

#include "db/textkey.h"
#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "planning/products.h"
#include "planning/bomexplosion.h"
#include "stores/stockrecords.h"

#include <QHash>

namespace {

// Ordered by id, so products() returns rows in id order; run() uses a product's position in this
// order as the first field of its Key.
const QString kProducts = QStringLiteral(
    "SELECT fvq_ep_product, fvq_ep_qty FROM est_products WHERE fvq_ep_proj_id = ? ORDER BY id");
// Column order of each inserted matl_estimation row; run() feeds BulkInsert exactly nine values
// per row in this order, so a column added here needs a matching value there.
const QStringList kLineColumns = {
    QStringLiteral("fvq_ep_proj_id"), QStringLiteral("fmrp_product"), QStringLiteral("fmrp_assly"),
    QStringLiteral("fmrp_sub_assly"), QStringLiteral("fmrp_sub_sub_assly"), QStringLiteral("fmrp_item_desc"),
    QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_unit_qty"), QStringLiteral("fmrp_tot_qty")};

// One material line being built by run(): columns a visit's reach does not fill stay
// default-constructed QVariants, and total accumulates the rounded total of every visit merged
// into the line.
struct Line
{
    QVariant assly, subAssly, subSubAssly, desc, code, unit;
    double total = 0;
};

// Two bill rows of one code under different descriptions are two lines: the
// description is what the estimate shows of a bought-out item.
struct Key
{
    // product is the index into the project's product list, so the same bill reached under two
    // listed products still gives two separate lines.
    int product, s1, s2, s3, component;
    // Folded with TextKey::key, so two descriptions that fold alike merge into one line.
    QString desc; // folded
    bool operator==(const Key &o) const
    {
        return product == o.product && s1 == o.s1 && s2 == o.s2 && s3 == o.s3 && component == o.component
               && desc == o.desc;
    }
};
// Hashes the same six fields that operator== compares, so equal keys always hash alike, as QHash
// needs; found by argument-dependent lookup in this namespace.
size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.product, k.s1, k.s2, k.s3, k.component, k.desc);
}

} // namespace

QStringList MaterialEstimation::allProducts() const
{
    QStringList names;
    for (const Products::Row &p : Products(m_db).all())
        names << p.name;
    return names;
}

QVector<EstimateProduct> MaterialEstimation::products(const QString &project) const
{
    QVector<EstimateProduct> out;
    QSqlQuery q = Db::exec(m_db, kProducts, {project}, QStringLiteral("Reading the products of the estimate"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toDouble()});
    return out;
}

// A blank or whitespace-only text is refused before the sign is looked at; a text whose numeric
// value is below 0 gets the second refusal, and 0 passes. Both refusals put the focus on txt_qty.
std::optional<Refusal> MaterialEstimation::checkProduct(const QString &qtyText)
{
    if (qtyText.trimmed().isEmpty())
        return Refusal{blankQtyText(), QStringLiteral("txt_qty")};
    if (Values::numericValue(qtyText) < 0)
        return Refusal{negativeQtyText(), QStringLiteral("txt_qty")};
    return std::nullopt;
}

// The check runs before the transaction opens, so a refused quantity touches nothing. The upsert
// is keyed on project and product, so saving a product already listed sets its quantity instead of
// adding a second row.
std::optional<Refusal> MaterialEstimation::saveProduct(const QString &project, const QString &product,
                                                       const QString &qtyText) const
{
    if (auto r = checkProduct(qtyText))
        return r;
    const QString doing = QStringLiteral("Saving the product of the estimate");
    Transaction tx(m_db, doing);
    Db::upsert(m_db, QStringLiteral("est_products"),
               {{QStringLiteral("fvq_ep_proj_id"), project}, {QStringLiteral("fvq_ep_product"), product}},
               {{QStringLiteral("fvq_ep_qty"), Values::numericValue(qtyText)}}, doing);
    tx.commit();
    return std::nullopt;
}

// Only the lowest-id row for the project and product is deleted. When there is none, the method
// returns before commit(), so the transaction is never committed.
bool MaterialEstimation::removeProduct(const QString &project, const QString &product) const
{
    const QString doing = QStringLiteral("Deleting the product of the estimate");
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db,
                                      QStringLiteral("SELECT id FROM est_products WHERE fvq_ep_proj_id = ? "
                                                     "AND fvq_ep_product = ? ORDER BY id LIMIT 1"),
                                      {project, product}, doing);
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM est_products WHERE id = ?"), {id}, doing);
    tx.commit();
    return true;
}

// Opens no transaction of its own. Both updates run in the caller's transaction, so est_products
// and matl_estimation are renamed together.
void MaterialEstimation::renameProduct(const QSqlDatabase &db, const QString &from, const QString &to)
{
    const QString doing = QStringLiteral("Renaming %1 on the material estimates").arg(from);
    Db::exec(db, QStringLiteral("UPDATE est_products SET fvq_ep_product=? WHERE fvq_ep_product=?"), {to, from}, doing);
    Db::exec(db, QStringLiteral("UPDATE matl_estimation SET fmrp_product=? WHERE fmrp_product=?"), {to, from}, doing);
}

double MaterialEstimation::latestRate(const QSqlDatabase &db, const QString &code)
{
    return StockRecords::newestReceiptPrice(db, code);
}

// Reads every line first and prices afterwards. Each distinct folded code gets an index in
// first-met order, so codes[m] and prices[m] line up. For example, lines with codes X, Y, X get
// materials 0, 1, 0, and two codes are looked up for three lines.
int MaterialEstimation::priceProject(const QSqlDatabase &db, const QString &project)
{
    const QString doing = QStringLiteral("Pricing the material lines");
    struct Line
    {
        qint64 id;
        int material; // -1: no code
        QVariant rate;
    };
    QVector<Line> lines;
    QHash<QString, int> materials; // folded code -> material
    QStringList codes;             // material -> folded code
    {
        // The enclosing block ends the reader before BulkUpdate starts writing the same table.
        BulkReader q(db, QStringLiteral("SELECT id, fmrp_mat_code, fmrp_rate FROM matl_estimation "
                                        "WHERE fvq_ep_proj_id = ?"),
                     {project}, doing);
        while (q.next()) {
            int m = -1;
            // A null code keeps m at -1, so the line is priced at 0 below.
            if (!q.isNull(1)) {
                const QString code = TextKey::key(q.text(1));
                m = materials.value(code, -1);
                // The first time a folded code is met, its index is the count so far, which keeps
                // materials and codes in step.
                if (m < 0) {
                    m = int(materials.size());
                    materials.insert(code, m);
                    codes << code;
                }
            }
            lines.push_back({q.integer(0), m, q.value(2)});
        }
    }
    // One lookup for every code; the loop below reads the result by the same index as codes.
    const QVector<double> prices = StockRecords::newestReceiptPrices(db, codes);
    BulkUpdate upd(db, QStringLiteral("matl_estimation"), QStringLiteral("fmrp_rate"), QStringLiteral("id"), doing);
    int priced = 0;
    for (const Line &l : lines) {
        const double rate = l.material >= 0 ? prices.at(l.material) : 0.0;
        // Counted before the skip below, so lines whose stored rate is already right still count
        // as priced.
        if (rate > 0)
            ++priced;
        // Only changed rates are written. A null stored rate is always written, even when the new
        // rate is 0.
        if (!l.rate.isNull() && l.rate.toDouble() == rate)
            continue;
        upd.set(l.id, rate);
    }
    upd.finish();
    return priced;
}

std::optional<Refusal> MaterialEstimation::run(const QString &project, Result *result)
{
    const QVector<EstimateProduct> list = products(project);
    if (list.isEmpty())
        return Refusal{noProductsText(), QString()};
    // Reports with an empty text and the step count so far.
    auto progress = [this](int count) { m_progress->report(QString(), count); };
    Result res;
    const QString doing = QStringLiteral("Estimating the project's material");
    Transaction tx(m_db, doing);
    const BomExplosion bills(m_db);

    // Lines in the order first reached, one per product, path and item.
    QVector<std::pair<QString, Line>> lines;
    // Maps a Key to its line's position, so a repeated visit adds to the existing line while lines
    // keeps first-reached order for the insert.
    QHash<Key, int> index;
    for (int p = 0; p < list.size(); ++p) {
        const EstimateProduct &ep = list.at(p);
        auto visit = [&](const BomExplosion::Visit &v) {
            using R = BomExplosion::Reach;
            // Each visit's total is rounded before it is added, and the sum is rounded again at
            // insert. For example, two visits of 1.004 add 1.00 + 1.00 = 2.00, where rounding
            // their raw sum of 2.008 would give 2.01.
            const double total = Values::round2(v.total);
            const Key k{p, v.s1, v.s2, v.s3, v.item->component, TextKey::key(v.item->desc.toString())};
            const auto it = index.constFind(k);
            // A key already seen adds only its total; the line keeps the texts of the first visit
            // that made it.
            if (it != index.constEnd()) {
                lines[*it].second.total += total;
                return;
            }
            Line l;
            l.total = total;
            // Which columns a line fills depends on v.reach; a column that a case leaves unset
            // keeps its default QVariant.
            switch (v.reach) {
            case R::ProductItem: // the item's description stands in the sub-assembly column
                l.subAssly = v.b->desc;
                l.code = v.b->code;
                break;
            // No code is set; assly and desc both take the same description.
            case R::AssemblyWithoutBill:
                l.assly = v.b->desc;
                l.unit = v.b->unit;
                l.desc = v.b->desc;
                break;
            case R::FirstLevelItem:
                l.assly = v.b->desc;
                l.code = v.a1->code;
                l.unit = v.a1->unit;
                l.desc = v.a1->desc;
                break;
            // Like FirstLevelItem, but with no code.
            case R::SecondWithoutBill:
                l.assly = v.b->desc;
                l.unit = v.a1->unit;
                l.desc = v.a1->desc;
                break;
            case R::SecondLevelItem:
                l.assly = v.b->desc;
                l.code = v.a2->code;
                l.unit = v.a2->unit;
                l.subAssly = v.a1->desc;
                l.desc = v.a2->desc;
                break;
            case R::ThirdWithoutBill:
                l.assly = v.b->desc;
                l.subAssly = v.a1->desc;
                l.unit = v.a2->unit;
                l.desc = v.a2->desc;
                break;
            // The deepest case is the only one that fills every column.
            case R::ThirdLevelItem:
                l.assly = v.b->desc;
                l.code = v.a3->code;
                l.subAssly = v.a1->desc;
                l.subSubAssly = v.a2->desc;
                l.desc = v.a3->desc;
                l.unit = v.a3->unit;
                break;
            }
            // The index is recorded before the push, so it equals the new line's position.
            index.insert(k, int(lines.size()));
            lines.push_back({ep.product, l});
        };
        // Counts every step BomExplosion reports; the display is updated only when Progress::due
        // allows it.
        auto step = [&] {
            ++res.steps;
            if (Progress::due(res.steps))
                progress(res.steps);
        };
        // A false result from explode() lists the product in withoutBill, and the run goes on with
        // the next product.
        if (!bills.explode(ep.product, ep.qty, visit, step))
            res.withoutBill << ep.product;
    }

    // Deletes all of the project's lines, including those added by hand, before inserting the new
    // ones.
    Db::exec(m_db, QStringLiteral("DELETE FROM matl_estimation WHERE fvq_ep_proj_id = ?"), {project}, doing);
    {
        BulkInsert ins(m_db, QStringLiteral("matl_estimation"), kLineColumns, doing);
        // Values go in kLineColumns order. The sum is rounded again because adding rounded doubles
        // can leave floating-point residue.
        for (const auto &[product, l] : lines) {
            ins.text(project).text(product).value(l.assly).value(l.subAssly).value(l.subSubAssly).value(l.desc);
            ins.value(l.code).value(l.unit).number(Values::round2(l.total)).row();
        }
        ins.finish();
    }
    res.lines = int(lines.size());
    // Pricing happens in the same transaction, so the new lines and their rates commit together.
    res.priced = priceProject(m_db, project);
    tx.commit();
    // A last report with the full step count, since the final step may not have been due.
    progress(res.steps);
    m_progress->finish();
    // result may be null; res is copied out only when a pointer is given.
    if (result)
        *result = res;
    return std::nullopt;
}
