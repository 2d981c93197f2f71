#pragma once
#include "reporting/reportband.h"
#include "reporting/reportlayout.h"

#include <QHash>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// Turns the rows of one section's query into bands: a heading for each new
// value of a group field, the detail rows, a footer with the group's totals
// when the group closes, the grand total, or the layout's empty text when
// there are no rows; and adds up the chart's bars.
class ReportGrouping
{
public:
    // `params` fill the placeholders of group headings and footers; the bands
    // are appended to `bands`.
    ReportGrouping(const ReportLayout &layout, const QMap<int, QVariant> &params, int section, QList<ReportBand> *bands);

    // Reads every row of `query` (`file` names the layout in messages) and
    // fills `section`. False with `why` when the layout names a field the
    // query does not return.
    bool read(QSqlQuery &query, const QString &title, const QString &file, ReportSection *section, QString *why);
    // Rows read by the last read().
    int rowCount() const { return m_rows; }

private:
    // Running totals of a group level (the last one: the whole section).
    struct Totals
    {
        QVector<double> sum;
        QVector<int> count;
        int rows = 0;
        QHash<QString, QString> fields;
        void reset(int n) { sum.fill(0, n); count.fill(0, n); rows = 0; fields.clear(); }
    };

    bool resolveFields(const QSqlRecord &record, const QString &file, QString *why);
    QHash<QString, QString> fieldsOf(const QSqlQuery &row) const;
    // The first group level whose value changed on this row; -1 for none.
    int changedLevel(const QSqlQuery &row) const;
    void openGroups(const QSqlQuery &row, int fromLevel);
    void closeGroups(int fromLevel);
    void addDetail(const QSqlQuery &row);
    void addToChart(const QSqlQuery &row);
    void addTotals(ReportBand::Kind kind, int level, const Totals &totals, const QString &label);

    const ReportLayout &m_layout;
    const QMap<int, QVariant> &m_params;
    const int m_section;
    QList<ReportBand> *m_bands;
    const int m_ncol;
    const int m_ngrp;

    QSqlRecord m_record;
    // Where the fields the section shows, groups by and charts stand in its
    // query's rows.
    QList<int> m_columnIndex;
    QList<int> m_groupIndex;
    int m_chartLabel = -1;
    int m_chartValue = -1;

    QVector<Totals> m_totals;
    QStringList m_current; // the open value of each group level
    int m_rows = 0;
    QHash<QString, int> m_barIndex;
    QList<BarChart::Bar> m_bars;
};
