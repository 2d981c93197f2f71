// propose: the replenishment proposal without a window, printed or written
// as CSV for the buyer's spreadsheet. The consolidation runs first, as the
// Replenishment window does; no order is created.
#include "cli/command.h"

#include "base/values.h"
#include "db/db.h"
#include "planning/netting.h"
#include "planning/replenishment.h"

#include <QFile>

namespace Cli {

namespace {

// Money figures are rounded to two decimals before being formatted.
QString figure(double v)
{
    return Values::plainNumber(Values::round2(v));
}

// Quantities keep the decimals planning keeps (up to 4).
QString quantity(double v)
{
    // Netting::tidy keeps the quantity's planning precision, so a quantity is not rounded to two
    // places as a rate is.
    return Values::plainNumber(Netting::tidy(v));
}

// The field order matches kHeaders. A null reorder level gives an empty field, and so does a rate
// of zero or less, which prints blank rather than 0.
QStringList fields(const ProposalLine &l)
{
    return {l.vendor,
            l.matCode,
            l.description,
            l.units,
            quantity(l.required),
            quantity(l.issued),
            quantity(l.stock),
            quantity(l.onOrder),
            quantity(l.shortage),
            l.reorderLevel.isNull() ? QString() : quantity(l.reorderLevel.toDouble()),
            l.rate > 0 ? figure(l.rate) : QString()};
}

// There are eleven headings with Vendor first. The CSV uses all of them, and the printed table
// drops Vendor with mid(1).
const QStringList kHeaders = {QStringLiteral("Vendor"),   QStringLiteral("Matl Code"),   QStringLiteral("Description"),
                              QStringLiteral("Units"),    QStringLiteral("Required"),    QStringLiteral("Issued"),
                              QStringLiteral("In Stock"),
                              QStringLiteral("On Order"), QStringLiteral("Shortage"),    QStringLiteral("Reorder Level"),
                              QStringLiteral("Rate")};

// Grouped by vendor, each group under its name; the columns padded.
void print(const QVector<ProposalLine> &lines)
{
    // An empty proposal prints one sentence and no table.
    if (lines.isEmpty()) {
        out() << "Nothing to order: stock and open orders cover every bought-out requirement\n";
        return;
    }
    QVector<QStringList> rows;
    for (const ProposalLine &l : lines)
        rows.append(fields(l).mid(1));
    const QStringList heads = kHeaders.mid(1);
    // Each column is as wide as the longest of its heading and all its cells. For example, heading
    // Units (5 characters) with cells "kg" and "nos" gives a width of 5.
    QVector<int> widths(heads.size());
    for (int c = 0; c < heads.size(); ++c) {
        widths[c] = int(heads.at(c).size());
        for (const QStringList &r : rows)
            widths[c] = std::max(widths[c], int(r.at(c).size()));
    }
    auto line = [&](const QStringList &r) {
        QString s = QStringLiteral("  ");
        for (int c = 0; c < r.size(); ++c) {
            // In the vendor-less list, index 3 onward (Required to Rate) holds figures. These are
            // right-justified so the digits align, and the text columns are left-justified.
            const bool number = c >= 3;
            s += (number ? r.at(c).rightJustified(widths[c]) : r.at(c).leftJustified(widths[c]));
            s += QStringLiteral("  ");
        }
        // trimmed() removes the padding after the last column as well as the leading indent, and
        // the two-space indent is then put back.
        return s.trimmed().prepend(QStringLiteral("  "));
    };
    QString vendor;
    // A new heading is printed whenever the vendor differs from the previous line's. Groups
    // therefore follow the order runAndPropose returns, so one vendor could get two headings if
    // its lines were not adjacent.
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 0 || lines.at(i).vendor != vendor) {
            vendor = lines.at(i).vendor;
            // Every heading after the first is preceded by a blank line. An empty vendor is shown
            // as "(none: never ordered)".
            out() << (i ? "\n" : "") << "Vendor: " << (vendor.isEmpty() ? QStringLiteral("(none: never ordered)") : vendor)
                  << "\n" << line(heads) << "\n";
        }
        out() << line(rows.at(i)) << "\n";
    }
    out() << "\n" << lines.size() << " material(s) to order\n";
}

} // namespace

int propose(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    // --csv is the only option accepted.
    for (const QString &k : opts.keys())
        if (k != QLatin1String("--csv"))
            return usage();
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    QVector<ProposalLine> lines;
    bool nothingToPlan = false;
    try {
        lines = Replenishment(stores.main, stores.scratch).runAndPropose({}, &nothingToPlan);
    } catch (const DbError &e) {
        err() << "No proposal: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    if (nothingToPlan)
        err() << "No projects to plan\n";
    // Without --csv the proposal is printed to standard output, and the return is 0 even when
    // there is nothing to order.
    if (!opts.contains(QStringLiteral("--csv"))) {
        print(lines);
        return 0;
    }
    const QString path = opts.value(QStringLiteral("--csv"));
    // The CSV keeps the vendor column that the printed table moves into headings.
    QStringList text{kHeaders.join(QLatin1Char(','))};
    for (const ProposalLine &l : lines)
        text << csvLine(fields(l));
    if (!writeLines(path, text))
        return 1;
    out() << lines.size() << " material(s) to order written to " << path << "\n";
    return 0;
}

} // namespace Cli
