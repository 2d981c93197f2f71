#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The light model behind every ListView: rows of display texts, nothing else.
//
// Column 0 is the running number ("S No") when the model is numbered: rows get
// 1, 2, 3 ... in the order they are loaded, as text, and keep their number when
// the list is sorted or filtered. rowTexts() and every column index include that
// column, so column numbers match the list's headers.
//
// Loading is one model reset (setRows), sorting reorders the rows in place
// (by text, ascending), and the filter only hides rows; none of them creates
// anything per cell, so 100,000 rows stay quick.
class RowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowModel(QObject *parent = nullptr);

    // headers[0] is the running-number caption when `numbered`. Empties the
    // list (call it once, before the first setRows).
    void setHeaders(const QStringList &headers, bool numbered = true);
    QStringList headers() const { return m_headers; }
    bool isNumbered() const { return m_numbered; }

    // Replaces every row. Each row holds the data columns only (without the
    // running number when numbered); short rows are padded with empty texts.
    void setRows(const QVector<QStringList> &rows);
    // Adds one row at the end (numbered after the last one). For a few rows;
    // lists are loaded with setRows.
    void appendRow(const QStringList &row);
    void clear();

    // Rows shown (after the filter).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Every row loaded, shown or not.
    int totalRowCount() const { return int(m_rows.size()); }

    // The texts of a shown row, running number first when numbered; empty for
    // a row outside the list.
    QStringList rowTexts(int row) const;
    QString text(int row, int column) const;

    // Sorts by the text of the column, ascending, ignoring letter case; rows
    // of equal text keep their order. The running numbers sort as text too
    // (1, 10, 11, 2).
    void sortByText(int column);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }

    // Shows only rows in which one of `columns` (all columns when empty)
    // contains `text`, ignoring letter case. An empty text shows every row.
    void setFilterText(const QString &text, const QList<int> &columns = {});
    QString filterText() const { return m_filter; }

    void setToolTip(const QString &tip) { m_toolTip = tip; }
    // Columns shown right-aligned, as figures are read.
    void setNumericColumns(const QList<int> &columns) { m_numeric = columns; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList numberedRow(const QStringList &row, int number) const;
    void rebuildVisible();
    bool matchesFilter(const QStringList &row) const;

    QStringList m_headers;
    bool m_numbered = true;
    QVector<QStringList> m_rows;   // every row, running number included
    QVector<int> m_visible;        // indices into m_rows; empty filter = identity
    bool m_filtered = false;
    QString m_filter;
    QList<int> m_filterColumns;
    QString m_toolTip;
    QList<int> m_numeric;
    int m_sortColumn = -1;
};
