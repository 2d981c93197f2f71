#pragma once
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/progress.h"
#include "importing/importer.h"

// The rows of cells one import checks, and where what it finds goes: the
// problems of each row (by the file's row number and the kind's column), the
// counts of the result, the progress of the run. What every kind of file
// shares; each kind reads its cells through it.
class ImportRows
{
public:
    ImportRows(const ImportFile &file, const Importer::DataRows &data, const Importer::Options &options,
               Progress &progress, const QVector<Importer::Column> &columns);

    const Importer::Options &options() const { return m_options; }
    Progress &progress() const { return m_progress; }
    const QVector<ImportFile::Row> &rows() const { return m_rows; }
    const QVector<Importer::Column> &columns() const { return m_columns; }
    Importer::Result &result() { return m_result; }

    // The trimmed text of a column in a row; null when the file lacks the column.
    QString cell(const ImportFile::Row &r, int column) const;
    bool has(int column) const { return m_mapping.cellOf.value(column, -1) >= 0; }
    // A problem of the row, about the column (-1: the row as a whole).
    void problem(const ImportFile::Row &r, int column, const QString &message);
    int problems() const { return int(m_result.problems.size()); }
    // The figure of a column; a problem (and nothing) when it is no number.
    std::optional<double> figure(const ImportFile::Row &r, int column);

    // Locks the material of every code in the column, as a save of the
    // material locks it, before the kind reads the store: a second import
    // or a save of the same code on a server waits until this import ends,
    // then finds what it wrote, and this one finds what such a writer
    // committed before it. The codes are locked in the store's order, so two
    // imports never wait for each other crosswise.
    void lockMaterials(const QSqlDatabase &db, int column, const QString &doing) const;

    // Another row checked: reported every few hundred rows and at the last.
    void checked(const QString &status, int done);
    // Materials whose stock the import sets: open windows read them again
    // once it is committed.
    QStringList stockMoved;

private:
    const ImportFile &m_file;
    Importer::Mapping m_mapping;
    Importer::Options m_options;
    Progress &m_progress;
    QVector<Importer::Column> m_columns;
    QVector<ImportFile::Row> m_rows; // the data rows: header, blank and caption rows left out
    Importer::Result m_result;
};

// One kind of file: its columns, the checks of its rows against what the
// store holds (through the owners' logic) and the writing of what they found.
class KindImport
{
public:
    virtual ~KindImport() = default;
    // Reads what the store holds, checks every row and counts what the
    // import would add, change and leave; problems go to `rows`.
    virtual void check(ImportRows &rows) = 0;
    // Writes what check() found, when no row has a problem and this is no
    // dry run, inside the import's transaction.
    virtual void write(ImportRows &rows) = 0;
};

// Two figures as the store keeps them are the same.
bool sameFigure(double a, double b);
