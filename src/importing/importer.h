#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <utility>

#include "base/progress.h"
#include "importing/importfile.h"

// Brings a firm's existing lists into the store: materials, vendors, opening
// stock, product bills and sub-assembly bills, from a file whose header row
// names the columns. One pipeline for every kind: the file is read into rows
// of cells (ImportFile, dataRows()), every row is checked with the rules of
// the tables' owners, then all is written in one transaction. Each kind of
// file is a class of its own (materialsimport.h, vendorsimport.h,
// openingstockimport.h, productbillsimport.h, subassemblybillsimport.h). A
// file with any bad row writes nothing and every problem is listed. Rows that
// match what is stored are left alone, so importing the same file again
// changes nothing.
class Importer
{
public:
    enum class Kind { Materials, Vendors, OpeningStock, Bills, SubAssemblyBills };
    static QList<Kind> kinds();
    // "materials", "vendors", "opening-stock", "bills", "subassembly-bills"
    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString &name);
    // What the import window offers: "Materials", "Opening stock", ...
    static QString kindCaption(Kind kind);

    struct Column
    {
        QString name;        // as the template writes it: "Material Code"
        bool required = false;
        QStringList aliases; // other headings meaning the same (the screens' captions)
    };
    static QVector<Column> columns(Kind kind);
    // The header row of a CSV template of the kind.
    static QByteArray templateCsv(Kind kind);

    // Where the kind's columns are in a file: the header is the first row,
    // among the first few, that names every required column (a report saved
    // as a workbook starts with its titles).
    struct Mapping
    {
        int headerIndex = -1;     // index into the file's rows; -1: no header found
        QVector<int> cellOf;      // per column of the kind: its cell index, -1 when absent
        QStringList missing;      // required columns the best candidate row lacks
        QStringList ignored;      // headings of the file no column of the kind takes
    };
    static Mapping map(const ImportFile &file, Kind kind);

    // The rows a file holds for the kind, as the import reads them: below
    // the header, blank rows and caption rows left out. A report saved as a
    // workbook groups its rows under captions ("Category: Bearings", alone in
    // the first cell); a caption naming a column the file lacks gives its
    // value to the rows below it, through a cell of its own that
    // `mapping.cellOf` points at.
    struct DataRows
    {
        Mapping mapping;
        QVector<ImportFile::Row> rows;
        QList<int> captionRows;
        // Data rows of a CSV file that do not split into as many fields as
        // its header row: (row number, fields).
        QList<std::pair<int, int>> ragged;
        int headerWidth = 0;
    };
    static DataRows dataRows(const ImportFile &file, Kind kind);

    struct Problem
    {
        int row = 0;    // the file's row number; 0: the file as a whole
        QString column; // the column's name; empty: the row as a whole
        QString message;
        QString text() const;
    };

    struct Options
    {
        bool dryRun = false;        // check only, write nothing
        bool createLookups = false; // add units and categories the store lacks
    };

    struct Result
    {
        QVector<Problem> problems;
        int rows = 0;      // data rows read
        int added = 0;
        int changed = 0;
        int unchanged = 0;
        QStringList createdUnits;
        QStringList createdCategories;
        QStringList ignoredColumns;
        QList<int> captionRows; // rows read as captions of the rows below them
        bool written = false; // committed to the store
        QString summary() const;
        // What the reading left aside: unused columns and caption rows; empty when nothing.
        QString notes() const;
    };

    Importer(const QSqlDatabase &db, Kind kind) : m_db(db), m_kind(kind) {}

    // Checks every row and, when all are good and this is no dry run, writes
    // them in one transaction. A store error is thrown (DbError) and leaves
    // the store as it was. A long file reports its rows checked and written
    // to `progress` (the caller says when the run has finished).
    Result run(const ImportFile &file, const Options &options, Progress *progress = nullptr) const;

    // A figure of the file: blanks give 0; '.' is the decimal point, and in a
    // file written with decimal commas ',' is, and a point is refused: there
    // "1.250" most often means 1250. Nothing when the text is no plain
    // decimal number ("12abc", "1.2.3", "1,250" in a comma file, "1.5" in a
    // decimal-comma file).
    static std::optional<double> figure(const QString &text, bool decimalComma);

private:
    // The problems that refuse the file before any row is checked.
    QVector<Problem> fileProblems(const DataRows &data) const;

    QSqlDatabase m_db;
    Kind m_kind;
};
