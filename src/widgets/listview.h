#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <QVector>

#include "widgets/rowmodel.h"

// The report-style list of every screen: full-row selection, a running-number
// first column, a header click sorts by that column's text (ascending, the
// running numbers too: 1, 10, 11, 2), a double-click (or Enter) on a row emits
// rowActivated with the row's texts. Nothing is emitted for a click outside
// the rows, so an empty list never starts an edit.
//
//   LV_emps = new ListView(this);
//   LV_emps->setObjectName("LV_emps");
//   LV_emps->setHeaders({"S No", "Emp Id", "Employee name"});
//   LV_emps->setRowToolTip("Double Click to Edit");
//   connect(LV_emps, &ListView::rowActivated, this, &frm_users::editRow);
//   LV_emps->setRows(logic.rows());   // rows without the running number
//
// Column indexes (rowTexts, filter columns, setColumnWidths) count the running
// number as column 0.
class ListView : public QTreeView
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    // headers[0] is the running-number caption ("S No", "Sl. NO") when
    // `numbered`; otherwise every header is a data column.
    void setHeaders(const QStringList &headers, bool numbered = true);
    QStringList headers() const { return m_model->headers(); }

    void setRows(const QVector<QStringList> &rows);
    void appendRow(const QStringList &row);
    void clear();

    int rowCount() const { return m_model->rowCount(); }
    QStringList rowTexts(int row) const { return m_model->rowTexts(row); }
    QString text(int row, int column) const { return m_model->text(row, column); }
    // The texts of the current row; empty when none.
    QStringList currentRowTexts() const;

    // Sorts by a column's text as a header click does.
    void sortByColumn(int column);

    // Search boxes: show only rows whose `columns` (all when empty) contain
    // the text, ignoring letter case.
    void setFilterText(const QString &text, const QList<int> &columns = {});

    // Tool tip over the rows and the empty list ("Double Click to Edit").
    void setRowToolTip(const QString &tip);

    // Columns of figures, shown right-aligned under right-aligned headings
    // (column 0 is the running number).
    void setNumericColumns(const QList<int> &columns) { m_model->setNumericColumns(columns); }

    // Widths by column; a missing or non-positive entry keeps the default.
    // setRows widens a column whose heading or texts need more
    // (fitColumns()).
    void setColumnWidths(const QList<int> &widths);
    // Widens each column but the last to its heading and longest text, at
    // most a third of the list; never narrows one.
    void fitColumns();

    // A stored value as list text: Null gives `nullText` (screens that show
    // Null as one blank pass " ").
    static QString cellText(const QVariant &value, const QString &nullText = QString());

    RowModel *rowModel() const { return m_model; }

signals:
    // A row was double-clicked (or Enter pressed on it). `texts` starts with
    // the running number when the list is numbered.
    void rowActivated(int row, const QStringList &texts);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activate(const QModelIndex &index);
    RowModel *m_model;
};
