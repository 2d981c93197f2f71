// import: brings the lists a firm keeps in spreadsheets into a data folder,
// or writes the template of such a list.
#include "cli/command.h"

#include "db/db.h"
#include "importing/importer.h"

#include <QFile>

namespace Cli {

int import(const QStringList &args)
{
    if (args.size() < 4)
        return usage();
    const auto kind = Importer::kindNamed(args.at(3));
    if (!kind) {
        QStringList names;
        for (Importer::Kind k : Importer::kinds())
            names << Importer::kindName(k);
        err() << "Unknown kind " << args.at(3) << ": use one of " << names.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    if (args.size() == 6 && args.at(4) == QLatin1String("--template")) {
        QFile f(args.at(5));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Importer::templateCsv(*kind)) < 0) {
            err() << "The template could not be written to " << args.at(5) << ": " << f.errorString() << "\n";
            return 1;
        }
        out() << "Template of " << Importer::kindName(*kind) << " written to " << args.at(5) << "\n";
        return 0;
    }
    if (args.size() < 5 || args.at(4).startsWith(QLatin1String("--")))
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 5, opts, flags, {QStringLiteral("--dry-run"), QStringLiteral("--create-lookups")}) || !opts.isEmpty())
        return usage();
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    ImportFile file;
    if (!file.read(args.at(4))) {
        err() << file.error() << "\n";
        return 1;
    }
    Importer::Options o;
    o.dryRun = flags.contains(QStringLiteral("--dry-run"));
    o.createLookups = flags.contains(QStringLiteral("--create-lookups"));
    try {
        const Importer::Result r = Importer(stores.main, *kind).run(file, o);
        if (!r.notes().isEmpty())
            out() << r.notes() << "\n";
        if (!r.problems.isEmpty()) {
            for (const Importer::Problem &p : r.problems)
                err() << p.text() << "\n";
            err() << r.problems.size() << " problem(s): nothing was imported.\n";
            return 1;
        }
        out() << (o.dryRun ? "No problems; the import would write " : "Imported ") << r.summary() << "\n";
    } catch (const DbError &e) {
        err() << "Nothing was imported.\n" << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli
