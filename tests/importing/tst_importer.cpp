/*
 * Tests the Importer and ImportFile against a fresh TestFolder store per test. fixture seeds each
 * store with two units, a category, products PUMP and VALVE, materials BOLT and PLATE, a receipt
 * for BOLT and a PUMP bill item for the sub-assembly Impeller set. Most tests pass CSV text
 * through import(), which reads it with ImportFile::readCsv and runs an Importer of one Kind.
 * Workbook tests build XLSX files with libxlsxwriter or part by part through libzip. Results are
 * judged by problem texts, summaries and counts, and by table dumps taken before and after.
 */
#include "importing/importer.h"
#include "base/values.h"
#include "db/connections.h"
#include "db/dberror.h"
#include "stores/materialmaster.h"
#include "stores/stockrecords.h"
#include "support/commalocale.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>

#include <clocale>
#include <cmath>
#include <thread>

#include <xlsxwriter.h>
#include <zip.h>

#include <memory>

namespace {

// The store's rows of a table, in store order, as one text: what "changes
// nothing" is measured by.
QString dump(TestFolder &tf, const QString &table)
{
    QStringList out;
    // ORDER BY id makes two dumps of an untouched table identical. Any rewrite of a row that
    // changes a cell, or its id, shows as a difference.
    for (const QSqlRecord &r : Db::rows(tf.db(), QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table))) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << r.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// A query's rows as one text, columns joined by `cells`, rows by `rows`:
// decimals as the store's own text shows them (10.0, 0.75), the same from
// either engine.
QString joined(TestFolder &tf, const QString &sql, QChar cells, QChar rows)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(tf.db(), sql)) {
        QStringList line;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            // A whole double gets one decimal and any other up to 15 significant digits. For
            // example, 250 becomes 250.0, 12.5 stays 12.5 and 0.75 stays 0.75. Integers and texts
            // go through toString unchanged.
            if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                line << (d == std::floor(d) ? QString::number(d, 'f', 1) : QString::number(d, 'g', 15));
            } else {
                line << v.toString();
            }
        }
        out << line.join(cells);
    }
    return out.join(rows);
}

QStringList texts(const Importer::Result &r)
{
    QStringList out;
    // Keeps the Result's own order; tests compare whole lists, so the order of problems is part of
    // what they check.
    for (const Importer::Problem &p : r.problems)
        out << p.text();
    return out;
}

// A zip archive of the given parts, each packed, or stored as it is.
bool writeZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &parts, bool packed)
{
    int err = 0;
    // ZIP_TRUNCATE empties an existing file at the path, so a workbook rewritten under the same
    // name holds only the new parts.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const auto &[name, data] : parts) {
        // With 0 as the last argument libzip does not free the buffer. The data stays owned by the
        // QByteArrays in parts, which live until zip_close reads them when it writes the archive.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE);
        // A source that was not added is still the caller's to free, and zip_discard drops the
        // archive without writing it.
        if (i < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // The cases that test count limits store their highly repetitive parts unpacked, so the
        // part is not refused for its packing ratio before its count is reached.
        if (!packed)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // The archive reaches disk only in zip_close, so its result is the one that says whether the
    // file was written.
    return zip_close(z) == 0;
}

// A workbook of one sheet whose <sheetData> holds `rows`, written part by
// part as a spreadsheet lays it out; any part may be given damaged.
struct Workbook
{
    // Raw row elements placed inside <sheetData>; they may lack r attributes or be malformed on
    // purpose.
    QByteArray rows;
    QByteArray sharedStrings; // the <sst> element's content; none: no part
    // The default workbook names one sheet, S, with relationship id rId1, which the default
    // relationships part points at worksheets/sheet1.xml.
    QByteArray workbook = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    QByteArray relationships = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    QByteArray sheetPart; // the whole sheet part, when not made of `rows`
    bool packed = true;

    bool write(const QString &path) const
    {
        // The workbook, its relationships and sheet1 are always written. The sheet is built from
        // rows unless sheetPart is non-null.
        QList<std::pair<QByteArray, QByteArray>> parts{
            {"xl/workbook.xml", workbook},
            {"xl/_rels/workbook.xml.rels", relationships},
            {"xl/worksheets/sheet1.xml",
             sheetPart.isNull() ? "<worksheet><sheetData>" + rows + "</sheetData></worksheet>" : sheetPart}};
        // Tested with isNull, not isEmpty, so a default Workbook writes no sharedStrings.xml at
        // all.
        if (!sharedStrings.isNull())
            parts.append({"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"});
        return writeZip(path, parts, packed);
    }
};

// A file built to break the reading, by the name of the case.
QString hostileFile(const QTemporaryDir &dir, const QString &name)
{
    // A case fills either csv or wb. A non-null csv selects the CSV branch; otherwise the workbook
    // is written, which is also what an unrecognised name gets: an empty sheet.
    Workbook wb;
    QByteArray csv;
    if (name == QLatin1String("xlsx column AAAAAA")) {
        // AAAAAA lies far beyond XFD, the last column a sheet can have.
        wb.rows = "<row r=\"1\"><c r=\"AAAAAA1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    } else if (name == QLatin1String("xlsx column XFE")) {
        // XFE is the column right after XFD; A1 is a valid cell before it on the same row.
        wb.rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c><c r=\"XFE1\"><v>1</v></c></row>";
    } else if (name == QLatin1String("xlsx zip bomb")) {
        // 65 MB of spaces is one MB more than the 64 MB limit the expected message names. Spaces
        // pack very small, so the file on disk stays little.
        wb.sheetPart = "<worksheet><sheetData>" + QByteArray(65 * 1024 * 1024, ' ') + "</sheetData></worksheet>";
    } else if (name == QLatin1String("xlsx packed too well")) {
        // 4 MB stays under the 64 MB size limit, but spaces pack to far less than a hundredth of
        // that. The expected refusal is therefore for the packing ratio.
        wb.sheetPart = "<worksheet><sheetData>" + QByteArray(4 * 1024 * 1024, ' ') + "</sheetData></worksheet>";
    } else if (name == QLatin1String("xlsx shared strings")) {
        wb.packed = false;
        wb.sharedStrings.reserve(14 * (ImportFile::maxSharedStrings + 1));
        // i runs from 0 to maxSharedStrings inclusive, giving one entry more than may be read.
        for (int i = 0; i <= ImportFile::maxSharedStrings; ++i)
            wb.sharedStrings += "<si><t>a</t></si>";
    } else if (name == QLatin1String("xlsx rows")) {
        wb.packed = false;
        // maxRows + 1 rows, one over the limit; none carries an r attribute, so they are numbered
        // by position.
        for (int i = 0; i <= ImportFile::maxRows; ++i)
            wb.rows += "<row><c><v>1</v></c></row>";
    } else if (name == QLatin1String("xlsx cells")) {
        // An empty cell in the last column fills every cell before it.
        for (int i = 1; i <= ImportFile::maxCells / ImportFile::maxColumns + 1; ++i)
            wb.rows += "<row><c r=\"XFD" + QByteArray::number(i) + "\"><v>1</v></c></row>";
    } else if (name == QLatin1String("xlsx shared string out of range")) {
        // The shared-string table holds only index 0, so A1 reads "Material Code" while A2's index
        // 7 points past the end.
        wb.sharedStrings = "<si><t>Material Code</t></si>";
        wb.rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row>";
    } else if (name == QLatin1String("xlsx damaged shared strings")) {
        // The second <si> never closes its <t>, so the part is not well-formed XML.
        wb.sharedStrings = "<si><t>Material Code</t></si><si><t>NUT</si>";
        wb.rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    } else if (name == QLatin1String("xlsx damaged workbook")) {
        // The </workbook> end tag is gone, and the r: prefix is no longer declared.
        wb.workbook = "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
    } else if (name == QLatin1String("xlsx damaged relationships")) {
        // The Relationship element is never closed, and neither is Relationships.
        wb.relationships = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\">";
    } else if (name == QLatin1String("xlsx damaged sheet")) {
        // The <c> element is not closed before </row>.
        wb.rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></row>";
    } else if (name == QLatin1String("csv unclosed quote")) {
        // The quote opened on row 2 has no closing quote, so everything after it, rows P2 and P3
        // included, would fall into one field.
        csv = "Material Code,Description,Unit\nP1,\"Pipe 12 long,Nos\nP2,Elbow,Nos\nP3,Tee,Nos\n";
    } else if (name == QLatin1String("csv text after a closing quote")) {
        // The field opens with a quote that closes after 12, and " long" follows it before the
        // separator.
        csv = "Material Code,Description,Unit\nP1,\"Pipe 12\" long,Nos\n";
    } else if (name == QLatin1String("csv rows")) {
        // The header plus maxRows data rows make maxRows + 1 rows, one over the limit.
        csv = "Material Code,Description,Unit\n" + QByteArray("A,a,Nos\n").repeated(ImportFile::maxRows);
    } else if (name == QLatin1String("csv cells")) {
        // maxColumns - 1 commas split a line into maxColumns empty fields. With the same figures
        // as the XLSX case, 62 such lines reach 1015808 cells.
        csv = (QByteArray(ImportFile::maxColumns - 1, ',') + '\n').repeated(ImportFile::maxCells / ImportFile::maxColumns + 1);
    } else if (name == QLatin1String("csv columns")) {
        // maxColumns commas give maxColumns + 1 fields, which puts one cell past XFD.
        csv = QByteArray(ImportFile::maxColumns, ',') + '\n';
    } else if (name == QLatin1String("csv larger than the limit")) {
        // Sparse: no disk is filled.
        QFile f(dir.filePath(QStringLiteral("big.csv")));
        // One byte over maxBytes, so the size check alone must refuse the file.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(ImportFile::maxBytes + 1))
            return QString();
        return f.fileName();
    }
    if (!csv.isNull()) {
        QFile f(dir.filePath(QStringLiteral("hostile.csv")));
        // A short write returns no path, which the test then rejects.
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            return QString();
        return f.fileName();
    }
    const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
    // An empty path tells hostileFilesRefused that the file could not be built, not that it was
    // refused.
    return wb.write(path) ? path : QString();
}

} // namespace

class TestImporter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> tf;

    Importer::Result import(Importer::Kind kind, const QByteArray &csv, Importer::Options o = {})
    {
        // Each call reads into a fresh ImportFile and runs an Importer on the test folder's
        // connection. Default Options neither dry-run nor create units and categories, as the
        // tests that set them show. readCsv's own result is not looked at here; what it reports
        // reaches the tests through the Result.
        ImportFile f;
        f.readCsv(csv);
        return Importer(tf->db(), kind).run(f, o);
    }

    // What every case starts from: two units, a category, a product with a
    // sub-assembly, and two materials, one with stock.
    void fixture()
    {
        tf->exec(QStringLiteral("INSERT INTO units_matl (feru_units) VALUES ('Nos'), ('Kg')"));
        tf->exec(QStringLiteral("INSERT INTO matl_category (ferm_cats) VALUES ('Fasteners')"));
        tf->exec(QStringLiteral("INSERT INTO products (fmrp_product) VALUES ('PUMP'), ('VALVE')"));
        tf->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, "
                                "ferm_ord_qty, ferm_safe_stk, ferm_category, ferm_ved, ferm_iil) VALUES "
                                "('BOLT', 'Hex bolt M8', 'Nos', 10, 100, 5, 'Fasteners', 'Not a Spare Part', 'Local'), "
                                "('PLATE', 'Steel plate', 'Kg', 0, 0, 0, '', 'Not a Spare Part', 'Local')"));
        tf->exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_balance_qty, ferm_qty_accepted, "
                                "ferm_qty_recd, ferm_amt_paid) VALUES ('G1', 'BOLT', 40, 40, 40, 80)"));
        // A single space in fmrp_matcode is how a bill item with no material is stored, and the
        // expected rows below show blank codes stored the same way.
        tf->exec(QStringLiteral("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, "
                                "fmrp_nature) VALUES ('PUMP', '1', ' ', 'Impeller set', 1, 'Made Inhouse')"));
    }

    static QString tableOf(Importer::Kind kind)
    {
        // The table each kind writes, which dump compares before and after an import.
        switch (kind) {
        case Importer::Kind::Materials: return QStringLiteral("master_matl");
        case Importer::Kind::Vendors: return QStringLiteral("pbook");
        case Importer::Kind::OpeningStock: return QStringLiteral("matl_receipts");
        case Importer::Kind::Bills: return QStringLiteral("fmrp_bom");
        case Importer::Kind::SubAssemblyBills: return QStringLiteral("fmrp_bom_assly");
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        // As both programs keep it (Application): the workbooks these tests
        // write carry their figures the same on every desktop.
        std::setlocale(LC_NUMERIC, "C");
    }

    void init()
    {
        tf = std::make_unique<TestFolder>();
        fixture();
    }
    void cleanup()
    {
        // Skipped when tf was never made, so a failed init reports its own failure rather than a
        // null dereference here.
        if (tf)
            VERIFY_STOCK_INVARIANT(tf->db());
        tf.reset();
    }

    // A good file of each kind lands as the screens would have saved it, and
    // the same file again changes nothing at all.
    void eachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("stored");
        // NUT is new (added), BOLT gets a new description (changed) and PLATE matches the store
        // (unchanged). Headings match whatever their case. nos, fasteners and vital spare part
        // take the stored spellings, and BOLT's blank Reorder Level keeps its 10.
        QTest::newRow("materials")
            << int(Importer::Kind::Materials)
            << QByteArray("material code,DESCRIPTION,Unit,Category,Reorder Level,Spares Class\r\n"
                          "NUT,Hex nut M8,nos,fasteners,25.5,vital spare part\r\n"
                          "BOLT,Hex bolt M8 zinc,Nos,,,\r\n"
                          "PLATE,Steel plate,Kg,,,\r\n")
            << "3 row(s): 1 added, 1 changed, 1 unchanged"
            // The unit and category take the lists' spelling; a blank cell keeps what the material held.
            << "SELECT ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_category, ferm_ved FROM master_matl "
               "ORDER BY ferm_mat_code"
            << "BOLT/Hex bolt M8 zinc/Nos/10.0/Fasteners/Not a Spare Part;NUT/Hex nut M8/Nos/25.5/Fasteners/Vital spare Part;"
               "PLATE/Steel plate/Kg/0.0//Not a Spare Part";
        // Vendor names are trimmed and upper-cased: " acme tools " is stored as ACME TOOLS.
        QTest::newRow("vendors")
            << int(Importer::Kind::Vendors)
            << QByteArray("Vendor Name,Address,City,Phone\n acme tools ,12 Mill Road,Pune,020-555\nBolt House,,Mumbai,\n")
            << "2 row(s): 2 added, 0 changed, 0 unchanged"
            << "SELECT fvq_pb_name, fvq_pb_Ad1, fvq_pb_City, fvq_pb_home_no FROM pbook ORDER BY fvq_pb_name"
            << "ACME TOOLS/12 Mill Road/Pune/020-555;BOLT HOUSE//Mumbai/";
        // The receipt is filed under GRR "Opening Balance" for PLATE. The quantity fills the
        // balance, accepted and received columns, and the value goes into the amount paid.
        QTest::newRow("opening stock")
            << int(Importer::Kind::OpeningStock)
            << QByteArray("Material Code,Quantity,Value,Location\nplate,12.5,250,Rack 4\n")
            << "1 row(s): 1 added, 0 changed, 0 unchanged"
            << "SELECT ferm_grrno, ferm_mat_code, ferm_balance_qty, ferm_qty_accepted, ferm_qty_recd, ferm_amt_paid, "
               "ferm_location FROM matl_receipts WHERE ferm_mat_code='PLATE'"
            << "Opening Balance/PLATE/12.5/12.5/12.5/250.0/Rack 4";
        // A material item takes its description from the master, so "ignored for a material"
        // becomes Hex bolt M8. Blank codes are stored as one space, and the natures are spelled as
        // listed. The query leaves out the fixture's PUMP item 1.
        QTest::newRow("product bills")
            << int(Importer::Kind::Bills)
            << QByteArray("Product,Item No,Material Code,Description,Quantity,Nature\n"
                          "pump,2,bolt,ignored for a material,8,bought-out\n"
                          "PUMP,3,,Casing machining,1,Sub-contracted\n"
                          "VALVE,1,,Impeller set,2,Made Inhouse\n")
            << "3 row(s): 3 added, 0 changed, 0 unchanged"
            << "SELECT fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature FROM fmrp_bom "
               "WHERE fmrp_itemno<>'1' OR fmrp_product='VALVE' ORDER BY id"
            << "PUMP/2/BOLT/Hex bolt M8/8.0/Bought-out;PUMP/3/ /Casing machining/1.0/Sub-contracted;"
               "VALVE/1/ /Impeller set/2.0/Made Inhouse";
        // impeller set takes the spelling Impeller set already held in the store, and HUB becomes
        // Hub as the file's row 2 names it. Material items take their master descriptions, such as
        // Steel plate for PLATE.
        QTest::newRow("sub-assembly bills")
            << int(Importer::Kind::SubAssemblyBills)
            << QByteArray("Sub Assembly,Item No,Material Code,Description,Quantity,Nature\n"
                          "impeller set,1,PLATE,,0.75,Bought-out\n"
                          "Impeller set,2,,Hub,1,Made Inhouse\n"
                          "HUB,1,BOLT,,4,Bought-out\n")
            << "3 row(s): 3 added, 0 changed, 0 unchanged"
            << "SELECT fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty FROM fmrp_bom_assly ORDER BY id"
            << "Impeller set/1/PLATE/Steel plate/0.75;Impeller set/2/ /Hub/1.0;Hub/1/BOLT/Hex bolt M8/4.0";
    }
    void eachKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, csv);
        QFETCH(QString, summary);
        QFETCH(QString, query);
        QFETCH(QString, stored);
        const auto k = Importer::Kind(kind);
        const Importer::Result first = import(k, csv);
        QCOMPARE(texts(first), QStringList());
        QVERIFY(first.written);
        QCOMPARE(first.summary(), summary);
        QCOMPARE(joined(*tf, query, QLatin1Char('/'), QLatin1Char(';')), stored);

        const QString after = dump(*tf, tableOf(k));
        // A second import of the same rows must find every one unchanged and leave the table, ids
        // included, exactly as the first import left it.
        const Importer::Result second = import(k, csv);
        QCOMPARE(texts(second), QStringList());
        QCOMPARE(second.added + second.changed, 0);
        QCOMPARE(second.unchanged, second.rows);
        QCOMPARE(dump(*tf, tableOf(k)), after);
    }

    // One bad row among good ones: nothing is written and every problem of
    // every row is listed with its row number and column, not just the first.
    void badRowsImportNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("problems");
        // Rows count the header as row 1. Within a row, problems follow the importer's order of
        // checks rather than the file's column order: row 3 lists Safety Stock before Reorder
        // Level. The code A to U is 21 letters, one over 20, and nut repeats row 2's NUT whatever
        // the case.
        QTest::newRow("materials")
            << int(Importer::Kind::Materials)
            << QByteArray("Material Code,Description,Unit,Category,Reorder Level,Safety Stock\n"
                          "NUT,Hex nut,Nos,,,\n"
                          "WASHER,Washer,Box,Sundries,-2,abc\n"
                          "ABCDEFGHIJKLMNOPQRSTU,Too long,Nos,,,\n"
                          ",No code,Nos,,,\n"
                          "nut,Again,Nos,,,\n"
                          "GASKET,,,,,\n"
                          "SCREW,Screw,Nos,,,\n")
            << QStringList{"Row 3, Unit: Unit \"Box\" does not exist: add it on \"Maintain Material Units\", or let the import create it",
                           "Row 3, Category: Category \"Sundries\" does not exist: add it on \"Maintain Material Categories\", or let the import create it",
                           "Row 3, Safety Stock: \"abc\" is not a number",
                           "Row 3, Reorder Level: Re-Order Level Stock can not be less than zero",
                           "Row 4, Material Code: Material Code can not be more than 20 characters",
                           "Row 5, Material Code: Material Code is balnk",
                           "Row 6, Material Code: Material Code nut is also on row 2",
                           "Row 7, Unit: Material Units is balnk",
                           "Row 7, Description: Material Description is balnk"};
        // 51 Vs are one past the 50-character name limit. 12345678901 is 11 characters, one past
        // the 10 allowed for Zip. ACME repeats row 2's Acme whatever the case.
        QTest::newRow("vendors")
            << int(Importer::Kind::Vendors)
            << QByteArray("Vendor Name,Zip\nAcme,411001\nAdd New,1\n" + QByteArray(51, 'V') + ",1\nBeta,12345678901\nACME,2\n")
            << QStringList{"Row 3, Vendor Name: Please type the name of the vendor in place of \"Add New\"",
                           "Row 4, Vendor Name: Name should be less than 50 characters",
                           "Row 5, Zip: Zip can not be more than 10 characters",
                           "Row 6, Vendor Name: Vendor ACME is also on row 2"};
        // BOLT already has the fixture's receipt G1; GHOST and NUT2 are not in the master. For
        // NUT2 only its code is reported, even though its figures are blank.
        QTest::newRow("opening stock")
            << int(Importer::Kind::OpeningStock)
            << QByteArray("Material Code,Quantity,Value\nPLATE,5,50\nBOLT,3,9\nGHOST,1,1\nNUT2,,\n,1,1\n")
            << QStringList{"Row 3, Material Code: Material BOLT already has receipts: its opening stock can not be entered",
                           "Row 4, Material Code: Material GHOST is not in the material master",
                           "Row 5, Material Code: Material NUT2 is not in the material master",
                           "Row 6, Material Code: Material Code is balnk"};
        // BOLT has receipts, yet here its blank quantity is the only problem expected on its row.
        QTest::newRow("opening stock figures")
            << int(Importer::Kind::OpeningStock)
            << QByteArray("Material Code,Quantity,Value\nBOLT,,\nPLATE,-4,10\n")
            << QStringList{"Row 2, Quantity: Opening Balance Quantity is blank",
                           "Row 3, Quantity: Opening Balance Quantity can not be less than zero"};
        // Row 9 reuses PUMP's item 2 from row 2 and is refused although it names a different
        // material. 1234567 is seven characters, one over six.
        QTest::newRow("bills")
            << int(Importer::Kind::Bills)
            << QByteArray("Product,Item No,Material Code,Description,Quantity,Nature\n"
                          "PUMP,2,BOLT,,4,Bought-out\n"
                          "PUMP,3,,,1,Sub-contracted\n"
                          "PUMP,4,,Hub,0,Made Inhouse\n"
                          "GEARBOX,1,BOLT,,1,Bought-out\n"
                          "PUMP,5,NOPE,,1,Bought-out\n"
                          "PUMP,6,,Paint,1,Painted\n"
                          "PUMP,1234567,,Hub,1,Made Inhouse\n"
                          "PUMP,2,PLATE,,1,Bought-out\n")
            << QStringList{"Row 3, Description: Material Description can not be blank",
                           "Row 4, Quantity: Item Quantity should be greater than zero",
                           "Row 5, Product: Product GEARBOX is not in \"Maintain Products\"",
                           "Row 6, Material Code: Material NOPE is not in the material master",
                           "Row 7, Nature: Nature \"Painted\" is not one of: Bought-out, Made Inhouse, Sub-contracted",
                           "Row 8, Item No: Item No can not be more than 6 characters",
                           "Row 9, Item No: Item 2 of PUMP is also on row 2"};
    }
    void badRowsImportNothing()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, problems);
        const auto k = Importer::Kind(kind);
        const QString before = dump(*tf, tableOf(k));
        const QString units = dump(*tf, QStringLiteral("units_matl"));
        const Importer::Result r = import(k, csv);
        QCOMPARE(texts(r), problems);
        QVERIFY(!r.written);
        QCOMPARE(dump(*tf, tableOf(k)), before);
        // Box stays uncreated: without createLookups a failed import adds no units.
        QCOMPARE(dump(*tf, QStringLiteral("units_matl")), units);
    }

    // A dry run of a good file lists nothing and writes nothing.
    void dryRunWritesNothing()
    {
        const QString before = dump(*tf, QStringLiteral("fmrp_bom"));
        Importer::Options o;
        o.dryRun = true;
        // No Description column is needed when every row names a material.
        const Importer::Result r = import(Importer::Kind::Bills,
                                          "Product,Item No,Material Code,Quantity,Nature\nPUMP,9,BOLT,2,Bought-out\n", o);
        QCOMPARE(texts(r), QStringList());
        // A dry run still counts what it would have added.
        QCOMPARE(r.added, 1);
        QVERIFY(!r.written);
        QCOMPARE(dump(*tf, QStringLiteral("fmrp_bom")), before);
    }

    // Units and categories the store lacks are added once each, when asked.
    void createsLookupsOnRequest()
    {
        Importer::Options o;
        o.createLookups = true;
        // Box and box, Sundries and SUNDRIES differ only in case, so one unit and one category are
        // created. Category then counts 2: Fasteners and Sundries. Row B takes the spelling of the
        // first: BoxSundries.
        const Importer::Result r = import(Importer::Kind::Materials,
                                          "Material Code,Description,Unit,Category\nA,a,Box,Sundries\nB,b,box,SUNDRIES\n", o);
        QCOMPARE(texts(r), QStringList());
        QCOMPARE(r.createdUnits, QStringList{"Box"});
        QCOMPARE(tf->scalar(QStringLiteral("SELECT count(*) FROM units_matl WHERE feru_units='Box'")).toInt(), 1);
        QCOMPARE(tf->scalar(QStringLiteral("SELECT count(*) FROM matl_category")).toInt(), 2);
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_units||ferm_category FROM master_matl WHERE ferm_mat_code='B'")).toString(),
                 QStringLiteral("BoxSundries"));
    }

    // A file saved on a decimal-comma desktop: semicolons between fields and
    // commas in the figures. Read the same under any locale of the program.
    void semicolonsAndDecimalCommas()
    {
        // Kept alive until the test ends, so both imports run while it is in effect.
        CommaLocale german;
        // The quoted description holds both separators as text; 12,5 is read as 12.5 and 1000 as a
        // plain thousand.
        const Importer::Result m = import(Importer::Kind::Materials,
                                          "Material Code;Description;Unit;Reorder Level;Order Quantity\n"
                                          "NUT;\"Nut; hex, M8\";Nos;12,5;1000\n");
        QCOMPARE(texts(m), QStringList());
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_matl_desc FROM master_matl WHERE ferm_mat_code='NUT'")).toString(),
                 QStringLiteral("Nut; hex, M8"));
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_reord_lvl FROM master_matl WHERE ferm_mat_code='NUT'")).toDouble(), 12.5);
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_ord_qty FROM master_matl WHERE ferm_mat_code='NUT'")).toDouble(), 1000.0);
        // 3,75 and 1234,5 read as 3.75 and 1234.5.
        const Importer::Result o = import(Importer::Kind::OpeningStock, "Material Code;Quantity;Value\nNUT;3,75;1234,5\n");
        QCOMPARE(texts(o), QStringList());
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_mat_code='NUT'")).toDouble(), 3.75);
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_amt_paid FROM matl_receipts WHERE ferm_mat_code='NUT'")).toDouble(), 1234.5);
    }

    void figures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<QString>("value"); // empty: not a number
        // A blank cell is the figure 0, not a refusal.
        QTest::newRow("blank is 0") << " " << false << "0";
        QTest::newRow("point") << "12.5" << false << "12.5";
        QTest::newRow("comma in a semicolon file") << "12,5" << true << "12.5";
        // In a comma file "1,250" is a thousands mark or a slip: never 1.25.
        QTest::newRow("comma in a comma file") << "1,250" << false << "";
        // A text with both marks is refused rather than guessed.
        QTest::newRow("both marks") << "1.250,5" << true << "";
        // With decimal commas "1.250" most often means 1250: never 1.25.
        QTest::newRow("point in a semicolon file") << "1.250" << true << "";
        QTest::newRow("trailing letters") << "12abc" << false << "";
        QTest::newRow("negative") << "-3" << false << "-3";
    }
    void figures()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimalComma);
        QFETCH(QString, value);
        const auto v = Importer::figure(text, decimalComma);
        // An empty expected value means figure returned nothing; otherwise plainNumber's text is
        // compared.
        QCOMPARE(v ? Values::plainNumber(*v) : QString(), value);
    }

    // The first sheet of a workbook, as a report saved to XLSX lays it out:
    // title rows above the headings, figures as numbers, texts shared.
    void xlsxFirstSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("materials.xlsx"));
        lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Materials");
        // libxlsxwriter counts rows from 0. The titles go in sheet rows 1 and 2, row 3 is empty,
        // and the headings sit in row 4, so NUT and BOLT are sheet rows 5 and 6.
        worksheet_write_string(ws, 0, 0, "Quellora Engineering", nullptr);
        worksheet_write_string(ws, 1, 0, "Material list", nullptr);
        // The headings differ from the import's own column names, such as Units and Re-Order
        // Level, and are still matched.
        const char *heads[] = {"Material Code", "Material Description", "Units", "Re-Order Level"};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, 3, lxw_col_t(c), heads[c], nullptr);
        worksheet_write_string(ws, 4, 0, "NUT", nullptr);
        worksheet_write_string(ws, 4, 1, "Hex nut M8 – zinc", nullptr);
        worksheet_write_string(ws, 4, 2, "Nos", nullptr);
        worksheet_write_number(ws, 4, 3, 0.1, nullptr);
        worksheet_write_string(ws, 5, 0, "BOLT", nullptr);
        worksheet_write_string(ws, 5, 1, "Hex bolt M8", nullptr);
        worksheet_write_string(ws, 5, 2, "Nos", nullptr);
        // BOLT's -1 is the single problem, and it keeps NUT, a good row, from being written.
        worksheet_write_number(ws, 5, 3, -1, nullptr);
        // A second sheet whose cell must never be read.
        lxw_worksheet *second = workbook_add_worksheet(wb, "Other");
        worksheet_write_string(second, 0, 0, "not read", nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

        ImportFile f;
        QVERIFY2(f.read(path), qPrintable(f.error()));
        const Importer::Result bad = Importer(tf->db(), Importer::Kind::Materials).run(f, {});
        // Row numbers are the sheet's own, as the user sees them.
        QCOMPARE(texts(bad), QStringList{"Row 6, Reorder Level: Re-Order Level Stock can not be less than zero"});
        QCOMPARE(tf->scalar(QStringLiteral("SELECT count(*) FROM master_matl WHERE ferm_mat_code='NUT'")).toInt(), 0);

        // Corrected in place, the same workbook imports.
        wb = workbook_new(QFile::encodeName(path).constData());
        ws = workbook_add_worksheet(wb, "Materials");
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
        worksheet_write_string(ws, 1, 0, "NUT", nullptr);
        worksheet_write_string(ws, 1, 1, "Hex nut M8 – zinc", nullptr);
        worksheet_write_string(ws, 1, 2, "Nos", nullptr);
        worksheet_write_number(ws, 1, 3, 0.1, nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);
        QVERIFY(f.read(path));
        const Importer::Result good = Importer(tf->db(), Importer::Kind::Materials).run(f, {});
        QCOMPARE(texts(good), QStringList());
        // The en dash survives, and 0.1 is stored as 0.1.
        QCOMPARE(tf->scalar(QStringLiteral("SELECT ferm_matl_desc||'/'||ferm_reord_lvl FROM master_matl WHERE ferm_mat_code='NUT'"))
                     .toString(),
                 QStringLiteral("Hex nut M8 – zinc/0.1"));
    }

    // A report saved as a list groups rows under a caption; the caption's
    // value belongs to the rows below it, and the caption row is no material.
    void captionRowsGiveTheirColumn()
    {
        // Row 2's caption gives Fasteners to NUT, and row 4's empty caption gives PIN a blank
        // category. Stock is a heading no column of the Materials kind uses.
        const Importer::Result r = import(Importer::Kind::Materials,
                                          "Material Code,Description,Units,Stock\n"
                                          "Category: Fasteners,,,\n"
                                          "NUT,Hex nut,Nos,4\n"
                                          "Category: ,,,\n"
                                          "PIN,Pin,Nos,1\n");
        QCOMPARE(texts(r), QStringList());
        QCOMPARE(r.captionRows, (QList<int>{2, 4}));
        QCOMPARE(r.notes(), QStringLiteral("Columns not used: Stock. Read as captions of the rows below them, not imported: row(s) 2, 4."));
        QCOMPARE(joined(*tf, QStringLiteral("SELECT ferm_mat_code, ferm_category FROM master_matl "
                                            "WHERE ferm_mat_code IN ('NUT','PIN') ORDER BY ferm_mat_code"),
                        QLatin1Char('='), QLatin1Char(',')),
                 QStringLiteral("NUT=Fasteners,PIN="));
    }

    // Whatever a file holds, reading it takes bounded memory and a file
    // beyond a limit, or damaged, is refused whole with the reason; nothing
    // of it is left to import.
    void hostileFilesRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // Both the CSV and the XLSX column cases expect this text; the "can not be imported"
        // prefix is checked only for the XLSX ones.
        const QString xfd = QStringLiteral("has a cell beyond column XFD, the last of the 16384 columns a sheet has");
        QTest::newRow("xlsx column AAAAAA") << "xlsx column AAAAAA" << "can not be imported: row 1 " + xfd;
        QTest::newRow("xlsx column XFE") << "xlsx column XFE" << "can not be imported: row 1 " + xfd;
        QTest::newRow("xlsx zip bomb") << "xlsx zip bomb"
                                       << "its part xl/worksheets/sheet1.xml unpacks to more than 64 MB, the most an import reads";
        QTest::newRow("xlsx packed too well") << "xlsx packed too well"
                                              << "its part xl/worksheets/sheet1.xml unpacks to more than 100 times its packed size";
        QTest::newRow("xlsx shared strings") << "xlsx shared strings"
                                             << "it holds more than 1000000 shared strings, the most an import reads";
        QTest::newRow("xlsx rows") << "xlsx rows" << "it has more than 200000 rows, the most an import reads";
        QTest::newRow("xlsx cells") << "xlsx cells" << "it has more than 1000000 cells, the most an import reads";
        QTest::newRow("xlsx shared string out of range")
            << "xlsx shared string out of range"
            << "its first sheet is damaged (cell A2 refers to shared string \"7\", which the workbook does not hold)";
        QTest::newRow("xlsx damaged shared strings") << "xlsx damaged shared strings"
                                                     << "its part xl/sharedStrings.xml is damaged";
        QTest::newRow("xlsx damaged workbook") << "xlsx damaged workbook" << "its part xl/workbook.xml is damaged";
        QTest::newRow("xlsx damaged relationships") << "xlsx damaged relationships"
                                                    << "its part xl/_rels/workbook.xml.rels is damaged";
        QTest::newRow("xlsx damaged sheet") << "xlsx damaged sheet" << "its first sheet is damaged";
        QTest::newRow("csv unclosed quote") << "csv unclosed quote"
                                            << "Row 2: a field opens a quote (\") that is never closed.";
        QTest::newRow("csv text after a closing quote") << "csv text after a closing quote"
                                                        << "Row 2: a quoted field goes on after its closing quote";
        QTest::newRow("csv rows") << "csv rows" << "The file has more than 200000 rows, the most an import reads";
        QTest::newRow("csv cells") << "csv cells" << "The file has more than 1000000 cells, the most an import reads";
        QTest::newRow("csv columns") << "csv columns" << "row 1 " + xfd;
        QTest::newRow("csv larger than the limit") << "csv larger than the limit"
                                                   << "The file is larger than 64 MB, the most an import reads";
    }
    void hostileFilesRefused()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = hostileFile(dir, file);
        QVERIFY(!path.isEmpty());
        ImportFile f;
        // Errors are matched with contains, so each expected text need only be part of the whole
        // message. A refused file keeps no rows.
        QVERIFY(!f.read(path));
        QVERIFY2(f.error().contains(error), qPrintable(f.error()));
        QVERIFY(f.rows().isEmpty());
    }

    // A quote is special only at the start of a field: inches in a
    // description are text, and the rows below stay rows.
    void quoteInsideAFieldIsText()
    {
        // A quote inside P1's field is plain text. P2's field is quoted, so its doubled quote
        // reads as one quote and its comma stays in the description.
        const Importer::Result r = import(Importer::Kind::Materials,
                                          "Material Code,Description,Unit\n"
                                          "P1,Pipe 12\" long,Nos\n"
                                          "P2,\"Elbow 3\"\" x 90, forged\",Nos\n"
                                          "P3,Tee,Nos\n");
        QCOMPARE(texts(r), QStringList());
        QCOMPARE(r.summary(), QStringLiteral("3 row(s): 3 added, 0 changed, 0 unchanged"));
        QCOMPARE(joined(*tf, QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
                                            "WHERE ferm_mat_code LIKE 'P_' ORDER BY ferm_mat_code"),
                        QLatin1Char('='), QLatin1Char(';')),
                 QStringLiteral("P1=Pipe 12\" long;P2=Elbow 3\" x 90, forged;P3=Tee"));
    }

    // Files refused before any row is checked against the store, or rows
    // refused for what no column may hold: nothing is written.
    void refusedRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("problems");
        const QString split = QStringLiteral("where the header row has 3: every row must be separated into the header's "
                                             "columns, with the header's separator");
        // The header splits on semicolons into 3 fields; the comma row splits into 1. Only that
        // row is reported; Beta;;Pune splits correctly.
        QTest::newRow("vendors: commas under a semicolon header")
            << int(Importer::Kind::Vendors) << QByteArray("Vendor Name;Address;City\nACME TOOLS,MAIN ST,PUNE\nBeta;;Pune\n")
            << QStringList{"Row 2: The row splits into 1 field(s) " + split};
        QTest::newRow("materials: commas under a semicolon header")
            << int(Importer::Kind::Materials) << QByteArray("Material Code;Description;Unit\nNUT,Hex nut,Nos\n")
            << QStringList{"Row 2: The row splits into 1 field(s) " + split};
        // The trailing comma adds an empty fourth field.
        QTest::newRow("materials: a field more than the header")
            << int(Importer::Kind::Materials) << QByteArray("Material Code,Description,Unit\nNUT,Hex nut,Nos,\n")
            << QStringList{"Row 2: The row splits into 4 field(s) " + split};
        const QString control = QStringLiteral("The text holds a control character (U+%1): line breaks, tabs and the like "
                                               "can not be imported");
        // The length 48 is given so the text is kept whole past its NUL byte: 31 bytes of header,
        // then 17 for the row.
        QTest::newRow("NUL in a code")
            << int(Importer::Kind::Materials) << QByteArray("Material Code,Description,Unit\nNU\0T,Hex nut,Nos\n", 48)
            << QStringList{"Row 2, Material Code: " + control.arg("0000")};
        // The line break sits inside a quoted field, so it belongs to the code of row 2, and the
        // BOLT row that follows is still read as the next row.
        QTest::newRow("line break in a code")
            << int(Importer::Kind::Materials) << QByteArray("Material Code,Description,Unit\n\"NU\nT\",Hex nut,Nos\nBOLT,Bolt,Nos\n")
            << QStringList{"Row 2, Material Code: " + control.arg("000A")};
        QTest::newRow("tab in a vendor's city")
            << int(Importer::Kind::Vendors) << QByteArray("Vendor Name,City\nAcme,Pune\tEast\n")
            << QStringList{"Row 2, City: " + control.arg("0009")};
        // In a semicolon file a point in a figure is refused as ambiguous rather than read as a
        // decimal mark.
        QTest::newRow("a point in a semicolon file")
            << int(Importer::Kind::OpeningStock) << QByteArray("Material Code;Quantity;Value\nPLATE;1.250;10\n")
            << QStringList{"Row 2, Quantity: \"1.250\" is ambiguous in a file with decimal commas: write thousands "
                           "without a point and decimals with a comma"};
    }
    void refusedRows()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, problems);
        const auto k = Importer::Kind(kind);
        const QString before = dump(*tf, tableOf(k));
        const Importer::Result r = import(k, csv);
        QCOMPARE(texts(r), problems);
        QVERIFY(!r.written);
        QCOMPARE(dump(*tf, tableOf(k)), before);
    }

    // On a server, an import adding a code waits for a material screen
    // saving the same code, then finds its row: one material, not two.
    void importWaitsForASaveOfTheSameCode()
    {
        QSqlDatabase screen;
        // The screen's own connection, separate from the one the import opens in its thread.
        QCOMPARE(Connections::openMain(screen, QStringLiteral("material-window"), tf->path()), QString());
        QString failed;
        Importer::Result result;
        {
            // The transaction holds the saved NUT uncommitted while the import starts.
            Transaction held(screen);
            Material nut{QStringLiteral("NUT"), QStringLiteral("Hex nut"), QStringLiteral("Nos"), 0, 0, 0,
                         QStringLiteral(""), MaterialMaster::spareClasses().first(),
                         MaterialMaster::sourceClasses().first()};
            MaterialMaster(screen).save(nut, std::nullopt);
            // failed and result are captured by reference and read only after join.
            std::thread importing([&] {
                QSqlDatabase db;
                // A DbError escaping the thread would end the whole process through
                // std::terminate, so it is turned into failed.
                try {
                    failed = Connections::openMain(db, QStringLiteral("import"), tf->path());
                    if (failed.isEmpty()) {
                        ImportFile f;
                        f.readCsv("Material Code,Description,Unit\nnut,Hex nut M8,Nos\n");
                        result = Importer(db, Importer::Kind::Materials).run(f, {});
                    }
                } catch (const DbError &e) {
                    failed = e.message();
                }
                // The connection is closed in the thread that opened it, as Qt SQL connections are
                // tied to their thread.
                Connections::close(db);
            });
            // Long enough for the import to read and write, were it let.
            QThread::msleep(300);
            // Commit releases the import, which must then find NUT and change it rather than add a
            // second material.
            held.commit();
            importing.join();
        }
        Connections::close(screen);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(texts(result), QStringList());
        // nut matched the committed NUT, and only its description differed.
        QCOMPARE(result.summary(), QStringLiteral("1 row(s): 0 added, 1 changed, 0 unchanged"));
        QCOMPARE(joined(*tf, QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc FROM master_matl WHERE ferm_mat_code='NUT'"),
                        QLatin1Char('='), QLatin1Char(';')),
                 QStringLiteral("NUT=Hex nut M8"));
    }

    void notAWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("PK\x03\x04 this is no archive");
        out.close();
        ImportFile f;
        // A file that begins like an archive but is none is refused as no workbook.
        QVERIFY(!f.read(path));
        QVERIFY2(f.error().contains(QLatin1String("is not an XLSX workbook")), qPrintable(f.error()));
    }

    // A CSV saved in a legacy encoding is refused rather than read with its
    // accented letters lost.
    void notUtf8()
    {
        ImportFile f;
        // A byte that is not valid UTF-8 makes readCsv fail and keep no rows.
        QVERIFY(!f.readCsv("Material Code,Description,Unit\nM1,Gr\xFC\xDF" "e,Nos\n"));
        QVERIFY2(f.error().contains(QLatin1String("not UTF-8")), qPrintable(f.error()));
        QVERIFY(f.rows().isEmpty());
        // The bytes before the header do not end up in the first heading, which reads exactly
        // Material Code.
        QVERIFY(f.readCsv("\xEF\xBB\xBFMaterial Code,Description\nM1,Gr\xC3\xBC\xC3\x9F""e\n"));
        // The header is row 0, so the data row is at index 1.
        QCOMPARE(f.rows().at(1).cells.at(1), QStringLiteral("Grüße"));
        QCOMPARE(f.rows().at(0).cells.at(0), QStringLiteral("Material Code"));
    }

    void headerMissing()
    {
        const Importer::Result r = import(Importer::Kind::OpeningStock, "Code,Qty\nBOLT,1\n");
        // A missing heading is reported against File rather than a row number.
        QCOMPARE(texts(r), QStringList{"File: No header row names the column(s) Quantity"});
    }

    // A bill that would contain itself is refused, whether the loop closes
    // within the file or through a bill already stored; nothing is written.
    void loopRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("problem");
        // No Material Code column: every item here is named by its description.
        const QByteArray header("Sub Assembly,Item No,Description,Quantity,Nature\n");
        // Row 2 puts Hub in Impeller set, and row 3 would put Impeller set in Hub. The loop closes
        // on row 3.
        QTest::newRow("within the file")
            << QByteArray()
            << header + "Impeller set,1,Hub,1,Made Inhouse\nHub,1,Impeller set,2,Made Inhouse\n"
            << "Row 3, Description: Impeller set can not be an item of this bill: the bill would contain itself "
               "(Hub > Impeller set > Hub).";
        // The stored bill already puts Hub in Impeller set, so the file's first row, row 2, closes
        // the loop.
        QTest::newRow("through a stored sub-assembly bill")
            << header + "Impeller set,1,Hub,1,Made Inhouse\n"
            << header + "Hub,1,Impeller set,2,Made Inhouse\n"
            << "Row 2, Description: Impeller set can not be an item of this bill: the bill would contain itself "
               "(Hub > Impeller set > Hub).";
    }
    void loopRefused()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, csv);
        QFETCH(QString, problem);
        if (!stored.isEmpty())
            QCOMPARE(texts(import(Importer::Kind::SubAssemblyBills, stored)).join(QLatin1Char('\n')), QString());
        const QString before = dump(*tf, tableOf(Importer::Kind::SubAssemblyBills));
        const Importer::Result r = import(Importer::Kind::SubAssemblyBills, csv);
        QCOMPARE(texts(r), QStringList{problem});
        QCOMPARE(dump(*tf, tableOf(Importer::Kind::SubAssemblyBills)), before);
    }

    // Product bills and sub-assembly bills are two families of names: a
    // made-in-house item always reads the sub-assembly bills, so a product
    // may hold a sub-assembly of its own name, and a sub-assembly may name a
    // product, without any loop.
    void productNamesAreApartFromSubAssemblies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("csv");
        // VALVE holds a made-in-house item named valve, which refers to a sub-assembly bill, not
        // to the product itself.
        QTest::newRow("a product holding a sub-assembly of its name")
            << int(Importer::Kind::Bills)
            << QByteArray("Product,Item No,Description,Quantity,Nature\nVALVE,1,valve,1,Made Inhouse\n");
        // Pump names a sub-assembly here, apart from the product PUMP.
        QTest::newRow("a sub-assembly holding an item named like a product")
            << int(Importer::Kind::SubAssemblyBills)
            << QByteArray("Sub Assembly,Item No,Description,Quantity,Nature\nImpeller set,1,Pump,1,Made Inhouse\n");
    }
    void productNamesAreApartFromSubAssemblies()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, csv);
        QCOMPARE(texts(import(Importer::Kind(kind), csv)), QStringList());
    }

    // Opening stock imported into materials issued from later keeps every
    // receipt whole; importing the same balances again is no change, but a
    // different figure for a material that now has stock movements is refused.
    // The store holds ÉCROU-1 and écrou-1 as two codes (only A to Z fold), so
    // the import must too: the second file adds a material instead of
    // rewriting the first one's description, and its opening stock lands on
    // the code it names. An A to Z difference still finds the stored code.
    void codesApartOnlyBeyondAtoZStayApart()
    {
        QCOMPARE(texts(import(Importer::Kind::Materials, "Material Code,Description,Unit\nÉCROU-1,Écrou laiton M8,Nos\n")),
                 QStringList());
        // é differs from É beyond A to Z, so écrou-1 is a new code and is added.
        const Importer::Result second =
            import(Importer::Kind::Materials, "Material Code,Description,Unit\nécrou-1,Écrou inox M10,Nos\n");
        QCOMPARE(texts(second), QStringList());
        QCOMPARE(second.summary(), QStringLiteral("1 row(s): 1 added, 0 changed, 0 unchanged"));
        // Écrou-1 differs from ÉCROU-1 only in the letters C, R, O and U, so it finds that code
        // and changes its description.
        const Importer::Result third =
            import(Importer::Kind::Materials, "Material Code,Description,Unit\nÉcrou-1,Écrou laiton M8 brut,Nos\n");
        QCOMPARE(third.summary(), QStringLiteral("1 row(s): 0 added, 1 changed, 0 unchanged"));
        const QString materials = QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
                                                 "WHERE ferm_mat_code NOT IN ('BOLT', 'PLATE') ORDER BY id");
        QCOMPARE(joined(*tf, materials, QLatin1Char('/'), QLatin1Char(';')),
                 QStringLiteral("ÉCROU-1/Écrou laiton M8 brut;écrou-1/Écrou inox M10"));

        // The opening stock goes to écrou-1, the code the file names, not to ÉCROU-1.
        QCOMPARE(texts(import(Importer::Kind::OpeningStock, "Material Code,Quantity,Value\nécrou-1,5,50\n")),
                 QStringList());
        QCOMPARE(joined(*tf,
                        QStringLiteral("SELECT ferm_mat_code, ferm_balance_qty FROM matl_receipts "
                                       "WHERE ferm_grrno='Opening Balance' ORDER BY id"),
                        QLatin1Char('/'), QLatin1Char(';')),
                 QStringLiteral("écrou-1/5.0"));
    }

    void openingStockThenAgain()
    {
        QVERIFY(texts(import(Importer::Kind::OpeningStock, "Material Code,Quantity,Value\nPLATE,10,100\n")).isEmpty());
        // Draws 4 of the 10 from the opening-balance receipt, leaving 6.
        QVERIFY(StockRecords::drawFrom(tf->db(), StockRecords::openingBalanceGrr(), QStringLiteral("PLATE"), 4));
        // Records the issue of those 4 against the opening balance, so PLATE now has a stock
        // movement.
        tf->exec(QStringLiteral("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty) "
                                "VALUES ('MIR1', 'Opening Balance', 'PLATE', 4)"));
        // The same 10 and 100 again count as unchanged and leave the 6 in stock untouched.
        const Importer::Result again = import(Importer::Kind::OpeningStock, "Material Code,Quantity,Value\nPLATE,10,100\n");
        QCOMPARE(texts(again), QStringList());
        QCOMPARE(again.unchanged, 1);
        QCOMPARE(StockRecords::quantityInStock(tf->db(), QStringLiteral("PLATE")), 6.0);
        // A different quantity for a material that now has a stock movement is refused, and the
        // stock stays at 6.
        const Importer::Result other = import(Importer::Kind::OpeningStock, "Material Code,Quantity,Value\nPLATE,12,100\n");
        QCOMPARE(texts(other), QStringList{"Row 2, Material Code: Material PLATE already has receipts: its opening stock can not be entered"});
        QCOMPARE(StockRecords::quantityInStock(tf->db(), QStringLiteral("PLATE")), 6.0);
    }
};

QTEST_MAIN(TestImporter)
#include "tst_importer.moc"
