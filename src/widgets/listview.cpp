#include "widgets/listview.h"

#include "db/db.h"
#include "widgets/wholetext.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new RowModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // our own: always ascending by text
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::sortByColumn);
    connect(this, &QTreeView::doubleClicked, this, &ListView::activate);
}

void ListView::setHeaders(const QStringList &headers, bool numbered)
{
    m_model->setHeaders(headers, numbered);
    if (numbered && !headers.isEmpty())
        setColumnWidth(0, fontMetrics().horizontalAdvance(headers.first() + QStringLiteral("00000")));
}

void ListView::setRows(const QVector<QStringList> &rows)
{
    header()->setSortIndicatorShown(false);
    m_model->setRows(rows);
    fitColumns();
}

void ListView::fitColumns()
{
    // Every column but the last (which takes the rest of the width) is
    // widened to show its heading and its longest text whole; never
    // narrowed, so a width the user chose or the screen set stays when it
    // is enough, and never beyond a third of the list.
    const int columns = m_model->columnCount();
    const int most = std::max(viewport()->width() / 3, fontMetrics().averageCharWidth() * 30);
    for (int c = 0; c + 1 < columns; ++c) {
        if (isColumnHidden(c))
            continue;
        const int wanted = std::min(most, std::max(sizeHintForColumn(c), header()->sectionSizeHint(c)));
        if (wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    }
}

void ListView::appendRow(const QStringList &row)
{
    m_model->appendRow(row);
}

void ListView::clear()
{
    setRows({});
}

QStringList ListView::currentRowTexts() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? m_model->rowTexts(cur.row()) : QStringList();
}

void ListView::sortByColumn(int column)
{
    m_model->sortByText(column);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, Qt::AscendingOrder);
}

void ListView::setFilterText(const QString &text, const QList<int> &columns)
{
    m_model->setFilterText(text, columns);
}

void ListView::setRowToolTip(const QString &tip)
{
    m_model->setToolTip(tip);
    setToolTip(tip);
}

void ListView::setColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        if (widths.at(c) > 0)
            setColumnWidth(c, widths.at(c));
}

QString ListView::cellText(const QVariant &value, const QString &nullText)
{
    return Db::text(value, nullText);
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        activate(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ListView::activate(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    // A row taken up for editing fills the window's boxes with stored
    // values: they are shown whole, whatever the typing limit of the box.
    WholeText::Loading whole(window());
    emit rowActivated(index.row(), m_model->rowTexts(index.row()));
}
