/*
 * Turns the rows of one section's query into the report's band list. read() first maps the
 * layout's fields to query columns, then walks the rows and compares each row's group values with
 * the open ones. On a change, the levels from the changed one inward are closed with footer bands
 * and reopened with header bands. Every row becomes a detail band and adds to the running totals
 * of every level. Totals hold one entry per group level plus a last one for the whole section,
 * which feeds the grand total, and chart bars are summed per label along the way.
 */
#include "reporting/reportgrouping.h"
#include "reporting/reportnumber.h"
#include "reporting/reporttext.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

// layout and params are kept by reference and must outlive this object. bands is appended to and
// never cleared.
ReportGrouping::ReportGrouping(const ReportLayout &layout, const QMap<int, QVariant> &params, int section,
                               QList<ReportBand> *bands)
    : m_layout(layout), m_params(params), m_section(section), m_bands(bands), m_ncol(int(layout.columns.size())),
      m_ngrp(int(layout.groups.size()))
{
}

// Stops at the first layout field that is missing from the record. read() clears the index lists
// before every call, so no partial indices carry over.
bool ReportGrouping::resolveFields(const QSqlRecord &rec, const QString &file, QString *why)
{
    for (const ReportColumn &c : m_layout.columns) {
        const int i = rec.indexOf(c.field);
        if (i < 0) {
            *why = QStringLiteral("The report layout %1 shows the column \"%2\", which its query does not return.").arg(file, c.field);
            return false;
        }
        m_columnIndex << i;
    }
    for (const ReportGroup &g : m_layout.groups) {
        const int i = rec.indexOf(g.field);
        if (i < 0) {
            *why = QStringLiteral("The report layout %1 groups by \"%2\", which its query does not return.").arg(file, g.field);
            return false;
        }
        m_groupIndex << i;
    }
    if (m_layout.chart.enabled) {
        // Chart fields are looked up only when the chart is enabled; otherwise both stay -1 and
        // addToChart is never called.
        m_chartLabel = rec.indexOf(m_layout.chart.labelField);
        m_chartValue = rec.indexOf(m_layout.chart.valueField);
        if (m_chartLabel < 0 || m_chartValue < 0) {
            *why = QStringLiteral("The chart of the report layout %1 names a field its query does not return.").arg(file);
            return false;
        }
    }
    return true;
}

bool ReportGrouping::read(QSqlQuery &q, const QString &title, const QString &file, ReportSection *section, QString *why)
{
    m_record = q.record();
    m_columnIndex.clear();
    m_groupIndex.clear();
    m_chartLabel = m_chartValue = -1;
    if (!resolveFields(m_record, file, why))
        return false;

    section->title = title;
    section->columns = m_layout.columns;
    section->chart = m_layout.chart;
    // A grand total is worth writing only when at least one column has a total.
    bool anyTotal = false;
    for (const ReportColumn &c : m_layout.columns)
        anyTotal = anyTotal || c.total != ReportColumn::Total::None;

    if (!title.isEmpty()) {
        ReportBand b;
        b.kind = ReportBand::Kind::SectionTitle;
        b.section = m_section;
        b.cells << title;
        *m_bands << b;
    }

    // There are m_ngrp + 1 totals: indices 0 to m_ngrp - 1 for the group levels and m_ngrp for the
    // whole section. Two groups therefore give three.
    m_totals = QVector<Totals>(m_ngrp + 1);
    for (Totals &t : m_totals)
        t.reset(m_ncol);
    m_current = QStringList(m_ngrp);
    m_rows = 0;
    m_barIndex.clear();
    m_bars.clear();

    while (q.next()) {
        const bool first = m_rows == 0;
        // The first row opens every level at level 0. Later rows give the first changed level, or
        // -1 when all group values match and nothing is closed or opened.
        const int changed = first ? 0 : changedLevel(q);
        if (changed >= 0 && m_ngrp > 0) {
            if (!first)
                closeGroups(changed);
            openGroups(q, changed);
        }
        addDetail(q);
        if (m_chartLabel >= 0)
            addToChart(q);
        ++m_rows;
    }

    // Without rows there are no group or total bands, only the layout's empty text.
    if (m_rows == 0) {
        ReportBand b;
        b.kind = ReportBand::Kind::Empty;
        b.section = m_section;
        b.cells << m_layout.emptyText;
        *m_bands << b;
    } else {
        // closeGroups(0) writes every open level's footer, innermost first, before the grand
        // total.
        closeGroups(0);
        if (anyTotal && m_layout.grandTotal)
            addTotals(ReportBand::Kind::GrandTotal, 0, m_totals[m_ngrp], m_layout.totalLabel);
    }
    section->chartBars = m_bars;
    return true;
}

namespace {

// A date as a store hands it over: a date value (a server) or the text
// YYYY-MM-DD a SQLite store keeps.
bool isStoredDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return true;
    if (v.typeId() != QMetaType::QString)
        return false;
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern rejects other shapes, and fromString rejects impossible days such as a
    // thirteenth month.
    return iso.match(v.toString()).hasMatch() && QDate::fromString(v.toString(), Qt::ISODate).isValid();
}

} // namespace

QHash<QString, QString> ReportGrouping::fieldsOf(const QSqlQuery &row) const
{
    QHash<QString, QString> f;
    for (int i = 0; i < m_record.count(); ++i) {
        const ReportColumn *c = m_layout.column(m_record.fieldName(i));
        QString format = c ? c->format : QString();
        // A date read only for a heading or footer ("dated {po_date}") is
        // written as the columns write dates.
        if (format.isEmpty() && isStoredDate(row.value(i)))
            format = QStringLiteral("date");
        // Keys are lowercased field names and values are formatted text, using the layout column's
        // format when the field is shown.
        f.insert(m_record.fieldName(i).toLower(), ReportText::formatValue(row.value(i), format));
    }
    return f;
}

int ReportGrouping::changedLevel(const QSqlQuery &row) const
{
    // Levels are checked outermost first and compared as text, so a change in an outer group also
    // closes every inner one.
    for (int l = 0; l < m_ngrp; ++l)
        if (row.value(m_groupIndex.at(l)).toString() != m_current.at(l))
            return l;
    return -1;
}

void ReportGrouping::openGroups(const QSqlQuery &row, int fromLevel)
{
    const bool first = m_rows == 0;
    const QHash<QString, QString> f = fieldsOf(row);
    // Opens fromLevel and every inner level: stores the new value, resets that level's totals, and
    // keeps this row's fields for the footer placeholders.
    for (int l = fromLevel; l < m_ngrp; ++l) {
        m_current[l] = row.value(m_groupIndex.at(l)).toString();
        m_totals[l].reset(m_ncol);
        m_totals[l].fields = f;
        const ReportGroup &g = m_layout.groups.at(l);
        if (!g.header.isEmpty()) {
            ReportBand b;
            b.kind = ReportBand::Kind::GroupHeader;
            b.section = m_section;
            b.level = l;
            // A page break before every group but the first.
            b.values << (g.pageBreak && !first);
            // The header's placeholders are filled from params and from the fields of the row that
            // opened the group.
            b.cells << ReportText::substitute(g.header, m_params, m_layout, f);
            *m_bands << b;
        }
    }
}

void ReportGrouping::closeGroups(int fromLevel)
{
    // Footers are written innermost first. A level without footer text writes nothing, and its
    // totals are reset when the group reopens.
    for (int l = m_ngrp - 1; l >= fromLevel; --l) {
        const ReportGroup &g = m_layout.groups.at(l);
        if (g.footer.isEmpty())
            continue;
        QHash<QString, QString> f = m_totals[l].fields;
        // The {count} placeholder gets the number of detail rows in the closing group.
        f.insert(QStringLiteral("count"), QString::number(m_totals[l].rows));
        addTotals(ReportBand::Kind::GroupFooter, l, m_totals[l], ReportText::substitute(g.footer, m_params, m_layout, f));
    }
}

void ReportGrouping::addDetail(const QSqlQuery &q)
{
    ReportBand b;
    b.kind = ReportBand::Kind::Detail;
    b.section = m_section;
    b.cells.reserve(m_ncol);
    b.values.reserve(m_ncol);
    for (int c = 0; c < m_ncol; ++c) {
        const QVariant v = q.value(m_columnIndex.at(c));
        const ReportColumn &col = m_layout.columns.at(c);
        b.values << v;
        b.cells << ReportText::formatValue(v, col.format);
        double x = 0;
        // Each value adds to every level's totals at once, including the section's. Sum takes only
        // values that reportNumber can read, and Count takes values that are neither null nor
        // empty.
        for (Totals &a : m_totals) {
            if (col.total == ReportColumn::Total::Sum && reportNumber(v, &x))
                a.sum[c] += x;
            if (col.total == ReportColumn::Total::Count && !v.isNull() && !v.toString().isEmpty())
                a.count[c] += 1;
        }
    }
    for (Totals &a : m_totals)
        a.rows += 1;
    *m_bands << b;
}

void ReportGrouping::addToChart(const QSqlQuery &q)
{
    const ReportColumn *lc = m_layout.column(m_layout.chart.labelField);
    // The label is formatted like its column, so bars are grouped by the text the report shows.
    const QString label = ReportText::formatValue(q.value(m_chartLabel), lc ? lc->format : QString());
    double x = 0;
    reportNumber(q.value(m_chartValue), &x);
    // Bars keep the order in which labels first appear, and a repeated label adds to its existing
    // bar.
    auto it = m_barIndex.find(label);
    if (it == m_barIndex.end()) {
        m_barIndex.insert(label, m_bars.size());
        m_bars.append({label, x});
    } else {
        m_bars[it.value()].second += x;
    }
}

void ReportGrouping::addTotals(ReportBand::Kind kind, int level, const Totals &a, const QString &label)
{
    ReportBand b;
    b.kind = kind;
    b.section = m_section;
    b.level = level;
    for (int c = 0; c < m_ncol; ++c) {
        const ReportColumn &col = m_layout.columns.at(c);
        if (col.total == ReportColumn::Total::Sum) {
            b.values << a.sum.at(c);
            // A Sum column without a format shows its total with two decimals, matching the CSV
            // writer.
            b.cells << ReportText::formatValue(a.sum.at(c), col.format.isEmpty() ? QStringLiteral("0.00") : col.format);
        } else if (col.total == ReportColumn::Total::Count) {
            b.values << a.count.at(c);
            b.cells << QString::number(a.count.at(c));
        } else {
            b.values << QVariant();
            b.cells << QString();
        }
    }
    // The label goes into the first column that carries no total.
    for (int c = 0; c < m_ncol; ++c)
        if (m_layout.columns.at(c).total == ReportColumn::Total::None) {
            b.cells[c] = label;
            b.values[c] = label;
            break;
        }
    *m_bands << b;
}
