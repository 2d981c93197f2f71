// Times a firm's first day: a material list and its opening stock, each read
// from a CSV file and imported (checked, then written in one transaction),
// into a new data folder. Target: 20,000 materials with opening stock in
// under 3 s together.
// Usage: bench_import [materials=20000] [folder for the store=temporary]
#include "base/session.h"
#include "db/db.h"
#include "db/mrpclass.h"
#include "importing/importer.h"
#include "setup/storesetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Writes the whole byte array to the path and returns the path, so a caller can write and name the
// file in one expression. If the file cannot be opened, or fewer bytes than the array holds are
// written, it prints the path and ends the process with status 1.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// Returns the milliseconds taken to read and import one file. The timer starts before the read, so
// parsing the CSV counts toward the result. The process ends with status 1 if the file cannot be
// read, if the import wrote nothing, or if the number of added rows differs from `expected`. In
// that case it prints the kind, the summary, the problem count and the first problem's text.
double importFile(const QSqlDatabase &db, Importer::Kind kind, const QString &path, int expected)
{
    QElapsedTimer t;
    t.start();
    ImportFile f;
    if (!f.read(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(f.error()));
        std::exit(1);
    }
    Importer::Options o;
    o.createLookups = true;
    const Importer::Result r = Importer(db, kind).run(f, o);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!r.written || r.added != expected) {
        std::fprintf(stderr, "%s: %s, %d problem(s)%s\n", qPrintable(Importer::kindName(kind)), qPrintable(r.summary()),
                     int(r.problems.size()), r.problems.isEmpty() ? "" : qPrintable(QStringLiteral(", first: ") + r.problems.first().text()));
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A first argument that is not a number gives toInt's 0, which means zero materials.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    // The store lives in a fresh bench-XXXXXX folder under the chosen base, and QTemporaryDir
    // removes it when `dir` goes out of scope at the end of main.
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench-XXXXXX")));
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    Session::setDataDir(dir.path());
    MRPClass mrp;
    mrp.Conopen();

    // Unit and category are both picked by i % 4, so they cycle together. For example, i = 5
    // always gets Kg with Fasteners.
    const QStringList units = {QStringLiteral("Nos"), QStringLiteral("Kg"), QStringLiteral("Mtr"), QStringLiteral("Ltr")};
    const QStringList categories = {QStringLiteral("Raw Material"), QStringLiteral("Fasteners"),
                                    QStringLiteral("Electricals"), QStringLiteral("Consumables")};
    QByteArray materials = "Material Code,Description,Unit,Category,Reorder Level,Order Quantity,Safety Stock,Spares Class,Source Class\r\n";
    QByteArray stock = "Material Code,Quantity,Value,Location\r\n";
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("MAT-%1").arg(i, 6, 10, QLatin1Char('0'));
        // The description is quoted because it holds a comma. For i = 9 the row reads
        // MAT-000009,"Material 9, grade 2",Kg,Fasteners,9,19,9,Not a Spare Part,Indigenous.
        materials += QStringLiteral("%1,\"Material %2, grade %3\",%4,%5,%6,%7,%8,Not a Spare Part,Indigenous\r\n")
                         .arg(code).arg(i).arg(i % 7).arg(units.at(i % 4), categories.at(i % 4))
                         .arg(i % 50).arg(i % 200 + 10).arg(i % 20)
                         .toUtf8();
        // Quantity is i % 500 with ".5" added, value is (i % 500) * 12 with ".25" added, and
        // location is R(i % 30). For i = 501 the row reads MAT-000501,1.5,12.25,R21.
        stock += QStringLiteral("%1,%2.5,%3.25,R%4\r\n").arg(code).arg(i % 500).arg(i % 500 * 12).arg(i % 30).toUtf8();
    }
    const QString materialsFile = writeFile(dir.filePath(QStringLiteral("materials.csv")), materials);
    const QString stockFile = writeFile(dir.filePath(QStringLiteral("opening.csv")), stock);

    // Materials are imported first because every opening-stock row names a code from the materials
    // file. Each import must add exactly n rows or the process exits.
    const double m = importFile(mrp.cn, Importer::Kind::Materials, materialsFile, n);
    const double o = importFile(mrp.cn, Importer::Kind::OpeningStock, stockFile, n);
    std::printf("materials: %d rows in %.0f ms\nopening stock: %d rows in %.0f ms\ntogether: %.0f ms (target < 3000 ms)\n",
                n, m, n, o, m + o);
    // The second time every row matches the store: checked, nothing written.
    QElapsedTimer t;
    t.start();
    // This run uses default options and does not check the read's result. Only its time and
    // unchanged count are printed, and neither affects the exit status.
    ImportFile f;
    f.read(materialsFile);
    const Importer::Result again = Importer(mrp.cn, Importer::Kind::Materials).run(f, {});
    std::printf("materials again: %d unchanged in %.0f ms\n", again.unchanged, double(t.nsecsElapsed()) / 1e6);
    // The exit status is 0 only when the first two imports together took under 3000 ms.
    return m + o < 3000 ? 0 : 1;
}
