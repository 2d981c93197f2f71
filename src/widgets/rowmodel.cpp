/*
 * Keeps every loaded row as a list of texts in m_rows, with the running number put first when
 * numbered. While a filter text is set, m_visible holds the m_rows indices of the shown rows.
 * rowCount, rowTexts, text and data map each shown row through m_visible when filtered, and
 * straight to m_rows otherwise. Loading, filtering and new headers reset the whole model. Sorting
 * reorders m_rows in place and then rebuilds m_visible.
 */
#include "widgets/rowmodel.h"
#include "db/textkey.h"

#include <algorithm>

RowModel::RowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RowModel::setHeaders(const QStringList &headers, bool numbered)
{
    beginResetModel();
    m_headers = headers;
    m_numbered = numbered;
    m_rows.clear();
    m_visible.clear();
    m_sortColumn = -1;
    endResetModel();
}

QStringList RowModel::numberedRow(const QStringList &row, int number) const
{
    QStringList full;
    // The column count is the larger of the header count and the row's own width. With 4 headers,
    // numbering on and a row of 2 texts: max(4, 3) = 4, giving number, a, b and one empty text.
    const int columns = std::max<int>(int(m_headers.size()), int(row.size()) + (m_numbered ? 1 : 0));
    full.reserve(columns);
    if (m_numbered)
        full.append(QString::number(number));
    full.append(row);
    while (full.size() < columns)
        full.append(QString());
    return full;
}

void RowModel::setRows(const QVector<QStringList> &rows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    int n = 0;
    for (const QStringList &row : rows)
        m_rows.append(numberedRow(row, ++n));
    m_sortColumn = -1;
    rebuildVisible();
    endResetModel();
}

void RowModel::appendRow(const QStringList &row)
{
    // The number counts hidden rows too, so numbering goes on unbroken while a filter hides rows.
    const QStringList full = numberedRow(row, int(m_rows.size()) + 1);
    // A row the filter hides is only stored; the view sees no change, so no insert signals are
    // sent.
    if (m_filtered && !matchesFilter(full)) {
        m_rows.append(full);
        return;
    }
    // The new row is inserted at the end of the shown rows; when filtered, its m_rows index is
    // appended to m_visible to match.
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(full);
    if (m_filtered)
        m_visible.append(int(m_rows.size()) - 1);
    endInsertRows();
}

void RowModel::clear()
{
    setRows({});
}

int RowModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_filtered ? int(m_visible.size()) : int(m_rows.size());
}

int RowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QStringList RowModel::rowTexts(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // `row` is a shown position; under a filter it is mapped to the loaded row it stands for.
    return m_rows.at(m_filtered ? m_visible.at(row) : row);
}

QString RowModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QStringList &r = m_rows.at(m_filtered ? m_visible.at(row) : row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

void RowModel::sortByText(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Codes and names come in the order the store sorts them (TextKey), as
    // the same list filled by an ORDER BY would show them.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column](const QStringList &a, const QStringList &b) {
        return TextKey::less(a.value(column), b.value(column));
    });
    m_sortColumn = column;
    // The sort moved rows within m_rows, so the indices in m_visible must be computed again.
    rebuildVisible();
    // No persistent indexes are kept across a sort: the list forgets its
    // current row, as a re-sorted list should.
    const QModelIndexList persistent = persistentIndexList();
    // Every persistent index is replaced by an invalid one.
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RowModel::sort(int column, Qt::SortOrder)
{
    // Lists only ever sort ascending.
    sortByText(column);
}

void RowModel::setFilterText(const QString &text, const QList<int> &columns)
{
    beginResetModel();
    m_filter = text;
    m_filterColumns = columns;
    rebuildVisible();
    endResetModel();
}

void RowModel::rebuildVisible()
{
    // The filtered state follows the filter text alone, so a filter set earlier also applies to
    // rows loaded later by setRows.
    m_filtered = !m_filter.isEmpty();
    m_visible.clear();
    if (!m_filtered)
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        if (matchesFilter(m_rows.at(i)))
            m_visible.append(i);
}

bool RowModel::matchesFilter(const QStringList &row) const
{
    // Only columns the row actually has are checked. With no filter columns given, the
    // running-number column is searched too.
    for (int c = 0; c < row.size(); ++c)
        if ((m_filterColumns.isEmpty() || m_filterColumns.contains(c))
            && row.at(c).contains(m_filter, Qt::CaseInsensitive))
            return true;
    return false;
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        // Every cell shows the same tooltip.
        return m_toolTip.isEmpty() ? QVariant() : QVariant(m_toolTip);
    case Qt::TextAlignmentRole:
        if (m_numeric.contains(index.column()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    // A heading stands over its figures: right-aligned above a column of them.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant(m_numeric.contains(section) ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
