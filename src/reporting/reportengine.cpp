#include "reporting/reportengine.h"
#include "reporting/reportnumber.h"
#include "reporting/livetables.h"

#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "base/session.h"
#include "base/values.h"

#include <QAbstractTextDocumentLayout>
#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <cmath>

namespace {

QAtomicInt g_connections;

constexpr double kDpi = 96.0;
constexpr double kMarginMm = 14.0;
constexpr double kBodyPt = 8.5;
constexpr double kCellPadding = 3.0;
constexpr double kGap = 5.0; // space between two rows' text
constexpr double kChartGap = 10.0;

const QColor kHeadingBg(0xdc, 0xe6, 0xf1);
const QColor kHeadingFg(0x1f, 0x2f, 0x46);
const QColor kStripeBg(0xf5, 0xf7, 0xfa);
const QColor kGroupBg(0xec, 0xef, 0xf3);
const QColor kFooterBg(0xf0, 0xf0, 0xf0);
const QColor kTotalBg(0xdc, 0xe6, 0xf1);
const QColor kRule(0x9a, 0xa8, 0xb8);

double mmToUnits(double mm) { return mm / 25.4 * kDpi; }


bool isNumberFormat(const QString &f) { return !f.isEmpty() && !f.startsWith(QLatin1String("date")); }

int decimalsOf(const QString &f)
{
    const int dot = f.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (int i = dot + 1; i < f.size() && f.at(i) == QLatin1Char('0'); ++i)
        ++n;
    return n;
}

// Halves go to the even neighbour, as everywhere in the stores.
double roundHalfEven(double v, int decimals)
{
    if (decimals == 2)
        return Values::round2(v);
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(v * scale) / scale;
}


} // namespace

ReportEngine::ReportEngine(const QString &dataDir)
    : m_dataDir(dataDir), m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(qRound(kDpi / 0.0254));
    m_device.setDotsPerMeterY(qRound(kDpi / 0.0254));
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::clear()
{
    m_ready = false;
    m_error.clear();
    m_layout = ReportLayout();
    m_headerLines.clear();
    m_sections.clear();
    m_bands.clear();
    m_pages.clear();
    m_headings.clear();
    m_edges.clear();
    m_cellScale.clear();
}

bool ReportEngine::fail(const QString &why)
{
    const QString keep = why;
    clear();
    m_error = keep;
    return false;
}

QFont ReportEngine::font(double pt, bool bold, bool italic) const
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString ReportEngine::bindableQuery(const QString &sql, QList<int> *order)
{
    QString out;
    out.reserve(sql.size());
    order->clear();
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy the quoted text as is; a doubled quote stays inside.
            out += c;
            int j = i + 1;
            while (j < n) {
                out += sql.at(j);
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        out += sql.at(++j);
                    } else {
                        break;
                    }
                }
                ++j;
            }
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
            if (i < n)
                out += sql.at(i);
            continue;
        }
        if (c == QLatin1Char('?') && i + 1 < n && sql.at(i + 1).isDigit()) {
            int j = i + 1;
            while (j < n && sql.at(j).isDigit())
                ++j;
            order->append(sql.mid(i + 1, j - i - 1).toInt());
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QDate ReportEngine::toDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString s = value.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

QString ReportEngine::formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.startsWith(QLatin1String("date"))) {
        const QDate d = toDate(value);
        if (!d.isValid())
            return value.toString();
        const QString f = format.size() > 5 ? format.mid(5) : QStringLiteral("dd-MM-yyyy");
        return d.toString(f);
    }
    if (isNumberFormat(format)) {
        double v = 0;
        if (!reportNumber(value, &v))
            return value.toString();
        const bool percent = format.endsWith(QLatin1Char('%'));
        if (percent)
            v *= 100;
        const int dec = decimalsOf(format);
        v = roundHalfEven(v, dec);
        QString s;
        if (format.startsWith(QLatin1String("#,##"))) {
            static const QLocale grouped = [] {
                QLocale loc = QLocale::c();
                loc.setNumberOptions(QLocale::DefaultNumberOptions); // with thousands separators
                return loc;
            }();
            s = grouped.toString(v, 'f', dec);
        } else {
            s = QString::number(v, 'f', dec);
        }
        if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QRegularExpression(QStringLiteral("[0.,]"))).isEmpty())
            s.remove(0, 1); // no "-0.00"
        return percent ? s + QLatin1Char('%') : s;
    }
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return Values::plainNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    default:
        return value.toString();
    }
}

QString ReportEngine::exportValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.startsWith(QLatin1String("date"))) {
        const QDate d = toDate(value);
        return d.isValid() ? d.toString(Qt::ISODate) : value.toString();
    }
    if (isNumberFormat(format)) {
        double v = 0;
        if (!reportNumber(value, &v))
            return value.toString();
        QString s = QString::number(roundHalfEven(v, decimalsOf(format)), 'f', decimalsOf(format));
        if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QRegularExpression(QStringLiteral("[0.]"))).isEmpty())
            s.remove(0, 1);
        return s;
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return Values::plainNumber(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

QString ReportEngine::paramText(const QVariant &value, const ReportLayout &layout, int position) const
{
    const ReportParameter *p = layout.parameterAt(position);
    if (p && p->kind == ReportParameter::Kind::Date)
        return formatValue(value, QStringLiteral("date"));
    if (p && p->kind == ReportParameter::Kind::Number) {
        double v = 0;
        return reportNumber(value, &v) ? Values::plainNumber(v) : value.toString();
    }
    return formatValue(value, QString());
}

QString ReportEngine::substitute(const QString &text, const QMap<int, QVariant> &params, const ReportLayout &layout,
                                 const QHash<QString, QString> &fields) const
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    int last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString key = m.captured(1);
        bool isNum = false;
        const int pos = key.toInt(&isNum);
        if (isNum) {
            out += paramText(params.value(pos), layout, pos);
            continue;
        }
        if (key.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
            out += layout.title;
            continue;
        }
        const auto f = fields.constFind(key.toLower());
        if (f != fields.constEnd()) {
            out += f.value();
            continue;
        }
        bool found = false;
        for (const ReportParameter &p : layout.parameters)
            if (p.name.compare(key, Qt::CaseInsensitive) == 0) {
                out += paramText(params.value(p.position), layout, p.position);
                found = true;
                break;
            }
        if (!found)
            out += m.captured(0);
    }
    out += text.mid(last);
    return out;
}

int ReportEngine::detailCount() const
{
    int n = 0;
    for (const Band &b : m_bands)
        if (b.kind == Band::Kind::Detail)
            ++n;
    return n;
}

bool ReportEngine::run(const ReportRequest &request)
{
    clear();
    m_request = request;
    const QString dataDir = m_dataDir.isEmpty() ? Session::dataDir() : m_dataDir;
    QString why;
    ReportLayout layout;
    if (!layout.load(request.layout(), dataDir, &why))
        return fail(why);

    const QString storePath = QDir(dataDir).filePath(request.storeFileName());
    const QString mainPath = QDir(dataDir).filePath(QStringLiteral("tarv.mdb"));
    const QString conn = QStringLiteral("report_engine_%1").arg(g_connections.fetchAndAddRelaxed(1));
    QSqlDatabase db;
    const bool onServer = Db::mainStoreServer(dataDir).has_value();
    QString openWhy = request.store() == ReportRequest::Store::Main ? Db::openMainStore(db, conn, dataDir)
                                                                    : Db::openStore(db, conn, storePath);
    if (!openWhy.isEmpty()) {
        Db::closeStore(db);
        const QString where = request.store() == ReportRequest::Store::Main && onServer
            ? QStringLiteral("main store on the server") : QStringLiteral("data file ") + QDir::toNativeSeparators(storePath);
        return fail(QStringLiteral("The report %1 cannot be shown: its %2 could not be opened (%3).")
                        .arg(ReportLayout::fileName(request.layout()), where, openWhy));
    }
    // A layout on the scratch store may also read the live tables as
    // live.<table>: what a computation leaves out of its rows by design
    // (undated opening stock in the ledger) can still be shown beside them.
    // Never created here: without tarv.mdb the layout names what it misses.
    // A main store on a server cannot be attached: the tables the queries
    // read from it are copied for this run instead.
    if (request.store() != ReportRequest::Store::Main && QFileInfo::exists(mainPath)) {
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS live"));
        attach.addBindValue(mainPath);
        attach.exec();
    } else if (request.store() != ReportRequest::Store::Main && onServer) {
        m_live = std::make_unique<LiveTables>(db, dataDir, conn + QStringLiteral("_live"));
    }

    // Positional values; company parameters the caller left out come from the
    // company details, as every report screen would pass them.
    auto fillParams = [&](const ReportLayout &l, QMap<int, QVariant> given, QString *missing) {
        for (const ReportParameter &p : l.parameters) {
            if (given.value(p.position).isValid())
                continue;
            if (p.kind == ReportParameter::Kind::Company) {
                QSqlDatabase mdb = db;
                QSqlDatabase own;
                if (request.store() != ReportRequest::Store::Main) {
                    const QString w = Db::openMainStore(own, conn + QStringLiteral("_main"), dataDir);
                    if (!w.isEmpty()) {
                        Db::closeStore(own);
                        given.insert(p.position, QString());
                        continue;
                    }
                    mdb = own;
                }
                try {
                    given.insert(p.position, ReportRequest::readCompanyName(mdb));
                } catch (const DbError &) {
                    given.insert(p.position, QString());
                }
                // No handle of the connection may outlive it.
                mdb = QSqlDatabase();
                Db::closeStore(own);
            } else if (missing && missing->isEmpty()) {
                *missing = QStringLiteral("The report %1 needs parameter %2 (%3).")
                               .arg(ReportLayout::fileName(l.source.section(QLatin1Char('/'), -1)))
                               .arg(p.position)
                               .arg(p.caption);
            }
        }
        return given;
    };

    QMap<int, QVariant> params;
    for (int i = 1; i <= request.parameterCount(); ++i)
        if (request.hasParameter(i))
            params.insert(i, request.parameter(i));
    QString missing;
    params = fillParams(layout, params, &missing);
    if (!missing.isEmpty()) {
        m_live.reset();
        Db::closeStore(db);
        return fail(missing);
    }

    m_layout = layout;
    QStringList header = layout.header;
    if (header.isEmpty())
        header = {QStringLiteral("{company}"), QStringLiteral("{title}")};
    QStringList lines;
    for (const QString &h : header)
        lines << substitute(h, params, layout, {});

    bool ok = readSection(db, layout, params, QString(), 0);
    for (int s = 0; ok && s < layout.subreports.size(); ++s) {
        const ReportSubreport &sub = layout.subreports.at(s);
        ReportLayout subLayout;
        if (!subLayout.load(sub.layout, dataDir, &why)) {
            m_live.reset();
            Db::closeStore(db);
            return fail(why);
        }
        QMap<int, QVariant> sp = request.subreportParameters(sub.name);
        missing.clear();
        sp = fillParams(subLayout, sp, &missing);
        if (!missing.isEmpty()) {
            m_live.reset();
            Db::closeStore(db);
            return fail(missing);
        }
        ok = readSection(db, subLayout, sp, substitute(subLayout.title, sp, subLayout, {}), s + 1);
    }
    m_live.reset();
    Db::closeStore(db);
    if (!ok)
        return false;

    m_layout = layout;
    m_headerLines = lines;
    if (!m_printedAt.isValid())
        m_printedAt = QDateTime::currentDateTime();

    const QPageLayout pl = pageLayout();
    const QSizeF mm = pl.fullRect(QPageLayout::Millimeter).size();
    m_pageSize = QSizeF(mmToUnits(mm.width()), mmToUnits(mm.height()));
    m_margin = mmToUnits(kMarginMm);
    m_bodyWidth = m_pageSize.width() - 2 * m_margin;
    const double footer = QFontMetricsF(font(7.5), &m_device).height() + 8;
    m_bodyHeight = m_pageSize.height() - 2 * m_margin - headerHeight() - footer;

    fitOneLineColumns();
    calibrate();
    QList<QList<double>> edges;
    for (int i = 0; i < m_sections.size(); ++i)
        edges << columnEdges(i);
    for (Band &b : m_bands) {
        if (b.kind != Band::Kind::Chart)
            wrapBand(b, m_sections.at(b.section).columns, edges.at(b.section));
        b.height = bandHeight(b);
    }
    paginate();
    m_ready = true;
    return true;
}

bool ReportEngine::openSectionQuery(const QSqlDatabase &db, const ReportLayout &layout,
                                    const QMap<int, QVariant> &params, const QString &file, QSqlQuery *query)
{
    QString text = layout.query;
    if (m_live) {
        QString why;
        text = m_live->prepare(layout.query, params, &why);
        if (!why.isEmpty())
            return fail(QStringLiteral("The report %1 cannot be shown: the main store on the server could not be read (%2).")
                            .arg(file, why));
    }
    QList<int> order;
    const QString sql = bindableQuery(text, &order);
    QSqlQuery &q = *query;
    q = QSqlQuery(db);
    q.setForwardOnly(true);
    bool prepared = q.prepare(sql);
    // A server store made before the layouts' functions were part of every
    // new store gets them on first need.
    const Dialect dialect(db);
    if (!prepared && dialect.missingFunction(q.lastError())) {
        try {
            dialect.createCompatibilityFunctions(db);
            q = QSqlQuery(db);
            q.setForwardOnly(true);
            prepared = q.prepare(sql);
        } catch (const DbError &) {
        }
    }
    if (!prepared)
        return fail(QStringLiteral("The query of the report layout %1 is faulty: %2").arg(file, q.lastError().text()));
    for (int pos : order) {
        QVariant v = params.value(pos);
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        q.addBindValue(v.isValid() ? v : QVariant(QString()));
    }
    if (!q.exec())
        return fail(QStringLiteral("The query of the report layout %1 failed: %2")
                        .arg(file, q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText()));
    return true;
}

bool ReportEngine::resolveFields(const QSqlRecord &rec, const ReportLayout &layout, const QString &file,
                                 FieldIndexes *indexes)
{
    for (const ReportColumn &c : layout.columns) {
        const int i = rec.indexOf(c.field);
        if (i < 0)
            return fail(QStringLiteral("The report layout %1 shows the column \"%2\", which its query does not return.").arg(file, c.field));
        indexes->columns << i;
    }
    for (const ReportGroup &g : layout.groups) {
        const int i = rec.indexOf(g.field);
        if (i < 0)
            return fail(QStringLiteral("The report layout %1 groups by \"%2\", which its query does not return.").arg(file, g.field));
        indexes->groups << i;
    }
    if (layout.chart.enabled) {
        indexes->chartLabel = rec.indexOf(layout.chart.labelField);
        indexes->chartValue = rec.indexOf(layout.chart.valueField);
        if (indexes->chartLabel < 0 || indexes->chartValue < 0)
            return fail(QStringLiteral("The chart of the report layout %1 names a field its query does not return.").arg(file));
    }
    return true;
}

void ReportEngine::placeChart(int sectionIndex, bool atStart)
{
    Band b;
    b.kind = Band::Kind::Chart;
    b.section = sectionIndex;
    if (!atStart) {
        m_bands << b;
        return;
    }
    // Before the section's first table row (after its title).
    int at = int(m_bands.size());
    while (at > 0 && m_bands.at(at - 1).section == sectionIndex && m_bands.at(at - 1).kind != Band::Kind::SectionTitle)
        --at;
    m_bands.insert(at, b);
}

bool ReportEngine::readSection(const QSqlDatabase &db, const ReportLayout &layout, const QMap<int, QVariant> &params,
                               const QString &title, int sectionIndex)
{
    const QString file = ReportLayout::fileName(layout.source.section(QLatin1Char('/'), -1));
    QSqlQuery q;
    if (!openSectionQuery(db, layout, params, file, &q))
        return false;
    const QSqlRecord rec = q.record();
    FieldIndexes fields;
    if (!resolveFields(rec, layout, file, &fields))
        return false;
    const QList<int> &colIndex = fields.columns;
    const QList<int> &groupIndex = fields.groups;
    const int chartLabel = fields.chartLabel, chartValue = fields.chartValue;

    Section section;
    section.title = title;
    section.columns = layout.columns;
    section.chart = layout.chart;
    const int ncol = layout.columns.size();
    const int ngrp = layout.groups.size();
    bool anyTotal = false;
    for (const ReportColumn &c : layout.columns)
        anyTotal = anyTotal || c.total != ReportColumn::Total::None;

    if (!title.isEmpty()) {
        Band b;
        b.kind = Band::Kind::SectionTitle;
        b.section = sectionIndex;
        b.cells << title;
        m_bands << b;
    }

    struct Acc
    {
        QVector<double> sum;
        QVector<int> count;
        int rows = 0;
        QHash<QString, QString> fields;
        void reset(int n) { sum.fill(0, n); count.fill(0, n); rows = 0; fields.clear(); }
    };
    QVector<Acc> acc(ngrp + 1);
    for (Acc &a : acc)
        a.reset(ncol);
    QStringList current(ngrp);
    bool first = true;
    QHash<QString, int> barIndex;
    QList<BarChart::Bar> bars;

    auto fieldsOf = [&](const QSqlQuery &row) {
        QHash<QString, QString> f;
        for (int i = 0; i < rec.count(); ++i) {
            const ReportColumn *c = layout.column(rec.fieldName(i));
            f.insert(rec.fieldName(i).toLower(), formatValue(row.value(i), c ? c->format : QString()));
        }
        return f;
    };
    auto totalBand = [&](Band::Kind kind, int level, const Acc &a, const QString &label) {
        Band b;
        b.kind = kind;
        b.section = sectionIndex;
        b.level = level;
        for (int c = 0; c < ncol; ++c) {
            const ReportColumn &col = layout.columns.at(c);
            if (col.total == ReportColumn::Total::Sum) {
                b.values << a.sum.at(c);
                b.cells << formatValue(a.sum.at(c), col.format.isEmpty() ? QStringLiteral("0.00") : col.format);
            } else if (col.total == ReportColumn::Total::Count) {
                b.values << a.count.at(c);
                b.cells << QString::number(a.count.at(c));
            } else {
                b.values << QVariant();
                b.cells << QString();
            }
        }
        // The label goes into the first column that carries no total.
        for (int c = 0; c < ncol; ++c)
            if (layout.columns.at(c).total == ReportColumn::Total::None) {
                b.cells[c] = label;
                b.values[c] = label;
                break;
            }
        m_bands << b;
    };
    auto closeGroups = [&](int fromLevel) {
        for (int l = ngrp - 1; l >= fromLevel; --l) {
            const ReportGroup &g = layout.groups.at(l);
            if (g.footer.isEmpty())
                continue;
            QHash<QString, QString> f = acc[l].fields;
            f.insert(QStringLiteral("count"), QString::number(acc[l].rows));
            totalBand(Band::Kind::GroupFooter, l, acc[l], substitute(g.footer, params, layout, f));
        }
    };

    while (q.next()) {
        int changed = first ? 0 : -1;
        if (!first)
            for (int l = 0; l < ngrp; ++l)
                if (q.value(groupIndex.at(l)).toString() != current.at(l)) {
                    changed = l;
                    break;
                }
        if (changed >= 0 && ngrp > 0) {
            if (!first)
                closeGroups(changed);
            const QHash<QString, QString> f = fieldsOf(q);
            for (int l = changed; l < ngrp; ++l) {
                current[l] = q.value(groupIndex.at(l)).toString();
                acc[l].reset(ncol);
                acc[l].fields = f;
                const ReportGroup &g = layout.groups.at(l);
                if (!g.header.isEmpty()) {
                    Band b;
                    b.kind = Band::Kind::GroupHeader;
                    b.section = sectionIndex;
                    b.level = l;
                    // A page break before every group but the first.
                    b.values << (g.pageBreak && !first);
                    b.cells << substitute(g.header, params, layout, f);
                    m_bands << b;
                }
            }
        }
        first = false;

        Band b;
        b.kind = Band::Kind::Detail;
        b.section = sectionIndex;
        b.cells.reserve(ncol);
        b.values.reserve(ncol);
        for (int c = 0; c < ncol; ++c) {
            const QVariant v = q.value(colIndex.at(c));
            const ReportColumn &col = layout.columns.at(c);
            b.values << v;
            b.cells << formatValue(v, col.format);
            double x = 0;
            for (Acc &a : acc) {
                if (col.total == ReportColumn::Total::Sum && reportNumber(v, &x))
                    a.sum[c] += x;
                if (col.total == ReportColumn::Total::Count && !v.isNull() && !v.toString().isEmpty())
                    a.count[c] += 1;
            }
        }
        for (Acc &a : acc)
            a.rows += 1;
        m_bands << b;

        if (chartLabel >= 0) {
            const ReportColumn *lc = layout.column(layout.chart.labelField);
            const QString label = formatValue(q.value(chartLabel), lc ? lc->format : QString());
            double x = 0;
            reportNumber(q.value(chartValue), &x);
            auto it = barIndex.find(label);
            if (it == barIndex.end()) {
                barIndex.insert(label, bars.size());
                bars.append({label, x});
            } else {
                bars[it.value()].second += x;
            }
        }
    }

    if (first) {
        Band b;
        b.kind = Band::Kind::Empty;
        b.section = sectionIndex;
        b.cells << layout.emptyText;
        m_bands << b;
    } else {
        closeGroups(0);
        if (anyTotal && layout.grandTotal)
            totalBand(Band::Kind::GrandTotal, 0, acc[ngrp], layout.totalLabel);
    }

    section.chartBars = bars;
    if (layout.chart.enabled && !first)
        placeChart(sectionIndex, layout.chart.atStart);
    m_sections << section;
    return true;
}

QPageLayout ReportEngine::pageLayout() const
{
    QPageSize::PageSizeId id = QPageSize::A4;
    const QString s = m_layout.pageSize.toUpper();
    if (s == QLatin1String("A3"))
        id = QPageSize::A3;
    else if (s == QLatin1String("LETTER"))
        id = QPageSize::Letter;
    else if (s == QLatin1String("LEGAL"))
        id = QPageSize::Legal;
    return QPageLayout(QPageSize(id), m_layout.orientation, QMarginsF(0, 0, 0, 0));
}

double ReportEngine::headerHeight() const
{
    double h = 0;
    for (int i = 0; i < m_headerLines.size(); ++i) {
        const QFont f = i == 0 ? font(13, true) : i == 1 ? font(11, true) : font(9);
        h += QFontMetricsF(f, &m_device).height() + 1;
    }
    return h + 10; // rule and gap below the header
}

QFont ReportEngine::bandFont(Band::Kind kind) const
{
    switch (kind) {
    case Band::Kind::Detail: return font(kBodyPt);
    case Band::Kind::SectionTitle: return font(kBodyPt + 1.5, true);
    case Band::Kind::Empty: return font(kBodyPt, false, true);
    default: return font(kBodyPt, true);
    }
}

QList<double> ReportEngine::columnEdges(int sectionIndex) const
{
    if (sectionIndex < m_edges.size())
        return m_edges.at(sectionIndex);
    const Section &s = m_sections.at(sectionIndex);
    double total = 0;
    for (const ReportColumn &c : s.columns)
        total += c.width;
    QList<double> edges{0};
    double x = 0;
    for (const ReportColumn &c : s.columns) {
        x += m_bodyWidth * c.width / total;
        edges << x;
    }
    return edges;
}

void ReportEngine::fitOneLineColumns()
{
    // A document number broken in the middle ("GRR-20" / "26-0147") reads as
    // two numbers. Its column takes the room its longest value needs from the
    // columns that may wrap, each of which keeps most of its width; what is
    // still missing is made up by printing that column's values smaller.
    constexpr double kMaxGive = 0.35;
    constexpr double kMinScale = 0.6;
    constexpr double kRoom = 2 * kCellPadding + 8;
    m_edges.clear();
    m_cellScale.clear();
    const QFontMetricsF fm(bandFont(Band::Kind::Detail), &m_device);
    for (int s = 0; s < m_sections.size(); ++s) {
        const QList<ReportColumn> &cols = m_sections.at(s).columns;
        const int n = int(cols.size());
        double total = 0;
        for (const ReportColumn &c : cols)
            total += c.width;
        QList<double> width;
        for (const ReportColumn &c : cols)
            width << m_bodyWidth * c.width / total;
        QList<double> need(n, 0.0);
        for (const Band &b : std::as_const(m_bands)) {
            if (b.section != s || b.kind != Band::Kind::Detail)
                continue;
            for (int c = 0; c < n; ++c)
                if (cols.at(c).oneLine && !b.cells.value(c).isEmpty())
                    need[c] = std::max(need[c], fm.horizontalAdvance(b.cells.value(c)) + kRoom);
        }
        double missing = 0, spare = 0;
        for (int c = 0; c < n; ++c) {
            if (cols.at(c).oneLine)
                missing += std::max(0.0, need.at(c) - width.at(c));
            else
                spare += width.at(c) * kMaxGive;
        }
        QList<double> scale(n, 1.0);
        if (missing > 0) {
            const double take = std::min(missing, spare);
            for (int c = 0; c < n; ++c) {
                if (!cols.at(c).oneLine)
                    width[c] -= spare > 0 ? width.at(c) * kMaxGive * take / spare : 0;
                else if (need.at(c) > width.at(c))
                    width[c] += (need.at(c) - width.at(c)) * take / missing;
            }
            for (int c = 0; c < n; ++c)
                if (cols.at(c).oneLine && need.at(c) > width.at(c) + 0.5)
                    scale[c] = std::max(kMinScale, (width.at(c) - kRoom) / (need.at(c) - kRoom));
        }
        QList<double> edges{0};
        double x = 0;
        for (double w : std::as_const(width))
            edges << (x += w);
        m_edges << edges;
        m_cellScale << scale;
    }
}

QStringList ReportEngine::wrap(const QString &text, const QFont &f, double width) const
{
    QStringList out;
    const QFontMetricsF fm(f, const_cast<QImage *>(&m_device));
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Most cells are short: the sum of their characters' advances, with room
    // to spare for kerning, settles that they fit without shaping the text.
    auto &advance = m_asciiAdvance[f.key()];
    if (advance.isEmpty()) {
        advance.resize(128);
        for (int u = 0; u < 128; ++u)
            advance[u] = fm.horizontalAdvance(QChar(u));
    }
    const auto quickFits = [&](const QString &t) {
        double w = 0;
        for (const QChar ch : t) {
            const ushort u = ch.unicode();
            if (u >= 128)
                return false;
            w += advance.at(u);
            if (w > width - 4)
                return false;
        }
        return true;
    };
    for (const QString &para : all.split(QLatin1Char('\n'))) {
        if (quickFits(para) || fm.horizontalAdvance(para) <= width) {
            out << para;
            continue;
        }
        QTextLayout tl(para, f, const_cast<QImage *>(&m_device));
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        tl.endLayout();
    }
    if (out.isEmpty())
        out << QString();
    return out;
}

void ReportEngine::wrapBand(Band &band, const QList<ReportColumn> &columns, const QList<double> &edges) const
{
    // Each row is printed as lines of tab-separated text: a cell's text is
    // broken into the lines its column holds here, so the page document
    // never wraps by itself and heights are known before any page is built.
    band.lines.clear();
    band.spanEnd.clear();
    const QFont f = bandFont(band.kind);
    const int ncol = int(columns.size());
    const bool spanning = band.kind == Band::Kind::GroupHeader || band.kind == Band::Kind::SectionTitle
        || band.kind == Band::Kind::Empty;
    if (spanning) {
        band.lines << wrap(band.cells.value(0), f, m_bodyWidth - 2 * kCellPadding - 2);
        band.spanEnd << ncol;
        return;
    }
    for (int c = 0; c < ncol; ++c) {
        const QString t = band.cells.value(c);
        int end = c + 1;
        // A left-aligned text may run on over the empty cells after it (the
        // label of a total row over the columns without totals).
        if (!t.isEmpty() && columns.at(c).align == Qt::AlignLeft && band.kind != Band::Kind::Detail)
            while (end < ncol && band.cells.value(end).isEmpty())
                ++end;
        band.spanEnd << end;
        if (band.kind == Band::Kind::Detail && columns.at(c).oneLine)
            band.lines << (t.isEmpty() ? QStringList{} : QStringList{t});
        else
            band.lines << (t.isEmpty() ? QStringList{} : wrap(t, f, edges.at(end) - edges.at(c) - 2 * kCellPadding - 2));
    }
}

int ReportEngine::lineCount(const Band &band)
{
    int n = 1;
    for (const QStringList &l : band.lines)
        n = std::max(n, int(l.size()));
    return n;
}

std::shared_ptr<QTextDocument> ReportEngine::buildDocument(int sectionIndex, const QList<int> &bandIdx,
                                                           const QList<Band> &source) const
{
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(const_cast<QImage *>(&m_device));
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font(kBodyPt));
    doc->setUndoRedoEnabled(false);
    QTextOption opt = doc->defaultTextOption();
    opt.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(opt);
    doc->setTextWidth(m_bodyWidth);

    const Section &section = m_sections.at(sectionIndex);
    const QList<double> edges = columnEdges(sectionIndex);

    QTextCursor cur(doc.get());
    // One edit block: the document is laid out once at the end.
    cur.beginEditBlock();
    bool firstBlock = true;
    const QList<double> scale = m_cellScale.value(sectionIndex);
    auto emitBand = [&](const Band &b, const QTextCharFormat &cf, const QColor &color) {
        const int n = lineCount(b);
        const bool detail = b.kind == Band::Kind::Detail;
        for (int k = 0; k < n; ++k) {
            QTextBlockFormat bf;
            // Collapsing margins: the gap between two rows is kGap.
            bf.setTopMargin(k == 0 ? kGap : 0);
            bf.setBottomMargin(k == n - 1 ? kGap : 0);
            QList<QTextOption::Tab> tabs;
            QStringList cellTexts;
            QList<double> cellScales;
            for (int c = 0; c < b.lines.size(); ++c) {
                const QStringList &cl = b.lines.at(c);
                if (cl.isEmpty())
                    continue;
                const int end = b.spanEnd.value(c, c + 1);
                const bool spanning = b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::SectionTitle
                    || b.kind == Band::Kind::Empty;
                const Qt::Alignment al = spanning ? Qt::AlignLeft : section.columns.at(c).align;
                const double x0 = edges.value(c), x1 = edges.value(end, m_bodyWidth);
                if (al == Qt::AlignRight)
                    tabs << QTextOption::Tab(x1 - kCellPadding, QTextOption::RightTab);
                else if (al == Qt::AlignHCenter)
                    tabs << QTextOption::Tab((x0 + edges.value(c + 1)) / 2, QTextOption::CenterTab);
                else
                    tabs << QTextOption::Tab(x0 + kCellPadding, QTextOption::LeftTab);
                cellTexts << cl.value(k);
                cellScales << (detail ? scale.value(c, 1.0) : 1.0);
            }
            bf.setTabPositions(tabs);
            QTextCharFormat f = cf;
            if (color.isValid())
                f.setForeground(color);
            if (firstBlock) {
                cur.setBlockFormat(bf);
                cur.setBlockCharFormat(f);
                firstBlock = false;
            } else {
                cur.insertBlock(bf, f);
            }
            for (int i = 0; i < cellTexts.size(); ++i) {
                if (cellScales.at(i) < 1.0) {
                    QTextCharFormat small = f;
                    QFont sf = f.font();
                    sf.setPointSizeF(sf.pointSizeF() * cellScales.at(i));
                    small.setFont(sf);
                    cur.insertText(QStringLiteral("\t"), f);
                    cur.insertText(cellTexts.at(i), small);
                } else {
                    cur.insertText(QLatin1Char('\t') + cellTexts.at(i), f);
                }
            }
        }
    };

    QTextCharFormat headFmt;
    headFmt.setFont(bandFont(Band::Kind::GroupFooter));
    headFmt.setForeground(kHeadingFg);
    emitBand(headingBand(sectionIndex), headFmt, QColor());
    QTextCharFormat fmt[7];
    for (int k = 0; k < 7; ++k)
        fmt[k].setFont(bandFont(Band::Kind(k)));
    for (int i : bandIdx) {
        const Band &b = source.at(i);
        if (b.kind == Band::Kind::Chart)
            continue;
        const QColor color = b.kind == Band::Kind::SectionTitle ? kHeadingFg
            : b.kind == Band::Kind::Empty                       ? QColor(0x55, 0x55, 0x55)
                                                                : QColor();
        emitBand(b, fmt[int(b.kind)], color);
    }
    cur.endEditBlock();
    return doc;
}

ReportEngine::Band ReportEngine::headingBand(int sectionIndex) const
{
    if (sectionIndex < m_headings.size())
        return m_headings.at(sectionIndex);
    Band b;
    b.kind = Band::Kind::GroupFooter; // bold, like the headings
    b.section = sectionIndex;
    for (const ReportColumn &c : m_sections.at(sectionIndex).columns)
        b.cells << c.heading;
    wrapBand(b, m_sections.at(sectionIndex).columns, columnEdges(sectionIndex));
    return b;
}

void ReportEngine::calibrate()
{
    // Line heights are measured on real documents of this Qt build and font,
    // so that pagination agrees exactly with what is painted.
    for (int k = 0; k < 7; ++k) {
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&m_device);
        doc.setDocumentMargin(0);
        QTextCursor c(&doc);
        QTextCharFormat f;
        f.setFont(bandFont(Band::Kind(k)));
        c.setBlockCharFormat(f);
        c.insertText(QStringLiteral("Hg"), f);
        m_lineHeight[k] = doc.documentLayout()->documentSize().height();
    }
    m_headings.clear();
    for (int s = 0; s < m_sections.size(); ++s) {
        Band h = headingBand(s);
        h.height = lineCount(h) * m_lineHeight[int(Band::Kind::GroupFooter)] + kGap;
        m_headings << h;
    }
}

double ReportEngine::bandHeight(const Band &band) const
{
    if (band.kind == Band::Kind::Chart)
        return mmToUnits(m_sections.at(band.section).chart.heightMm) + kChartGap;
    return lineCount(band) * m_lineHeight[int(band.kind)] + kGap;
}

void ReportEngine::paginate()
{
    m_pages.clear();
    m_pages.emplace_back();
    double y = 0;
    Block *open = nullptr;
    auto newPage = [&]() {
        m_pages.emplace_back();
        y = 0;
        open = nullptr;
    };
    for (int i = 0; i < m_bands.size(); ++i) {
        const Band &b = m_bands.at(i);
        if (b.kind == Band::Kind::Chart) {
            if (y > 0 && y + b.height > m_bodyHeight)
                newPage();
            Block blk;
            blk.chart = true;
            blk.section = b.section;
            blk.bands << i;
            blk.y = y + (y > 0 ? kChartGap : 0);
            blk.height = b.height - kChartGap;
            m_pages.back().blocks.append(blk);
            y += b.height;
            open = nullptr;
            continue;
        }
        if (b.kind == Band::Kind::GroupHeader && b.values.value(0).toBool() && y > 0)
            newPage();
        // A group header or subreport title keeps at least one row below it.
        double need = b.height;
        if ((b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::SectionTitle) && i + 1 < m_bands.size()
            && m_bands.at(i + 1).kind != Band::Kind::Chart)
            need += m_bands.at(i + 1).height;
        const bool sameTable = open && open->section == b.section;
        const double tableStart = m_headings.at(b.section).height;
        const double start = sameTable ? 0 : tableStart + (y > 0 ? kChartGap : 0);
        if (y > 0 && y + start + need > m_bodyHeight)
            newPage();
        if (!open || open->section != b.section) {
            Block blk;
            blk.section = b.section;
            blk.y = y + (y > 0 ? kChartGap : 0);
            blk.height = tableStart;
            m_pages.back().blocks.append(blk);
            open = &m_pages.back().blocks.last();
            y = blk.y + tableStart;
        }
        open->bands << i;
        open->height += b.height;
        y += b.height;
    }
}

double ReportEngine::contentHeight(int page) const
{
    if (page < 0 || page >= pageCount())
        return 0;
    double bottom = 0;
    for (const Block &b : m_pages.at(page).blocks) {
        double h = b.height;
        if (!b.chart)
            h = document(b)->documentLayout()->documentSize().height() + kGap;
        bottom = std::max(bottom, b.y + h);
    }
    return bottom;
}

QList<int> ReportEngine::pageBands(int page) const
{
    QList<int> out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const Block &b : m_pages.at(page).blocks)
        out += b.bands;
    return out;
}

const QTextDocument *ReportEngine::document(const Block &block) const
{
    if (!block.doc)
        block.doc = buildDocument(block.section, block.bands, m_bands);
    return block.doc.get();
}

QList<const QTextDocument *> ReportEngine::pageDocuments(int page) const
{
    QList<const QTextDocument *> out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const Block &b : m_pages.at(page).blocks)
        if (!b.chart)
            out << document(b);
    return out;
}

void ReportEngine::paintPage(QPainter *p, int page) const
{
    if (!m_ready || page < 0 || page >= pageCount())
        return;
    p->save();
    const QPaintDevice *dev = p->device();
    p->scale(dev->logicalDpiX() / kDpi, dev->logicalDpiY() / kDpi);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    // The painter resolves fonts for its device and then scales them again:
    // fonts drawn directly are sized so the two cancel out.
    const double shrink = kDpi / dev->logicalDpiY();
    const auto devFont = [&](double pt, bool bold = false) { return font(pt * shrink, bold); };

    const double left = m_margin, width = m_bodyWidth;
    double y = m_margin;
    // Page header: company, title, then the lines with the parameters.
    for (int i = 0; i < m_headerLines.size(); ++i) {
        const QFont f = i == 0 ? font(13, true) : i == 1 ? font(11, true) : font(9);
        const QFontMetricsF fm(f, const_cast<QImage *>(&m_device));
        p->setFont(i == 0 ? devFont(13, true) : i == 1 ? devFont(11, true) : devFont(9));
        p->setPen(i < 2 ? kHeadingFg : QColor(0x33, 0x33, 0x33));
        p->drawText(QRectF(left, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                    fm.elidedText(m_headerLines.at(i), Qt::ElideRight, width));
        y += fm.height() + 1;
    }
    y += 4;
    p->setPen(QPen(kRule, 1));
    p->drawLine(QPointF(left, y), QPointF(left + width, y));
    y += 6;
    const double bodyTop = y;

    for (const Block &b : m_pages.at(page).blocks) {
        if (b.chart) {
            const Section &s = m_sections.at(b.section);
            BarChart chart;
            chart.setTitle(s.chart.title);
            chart.setBars(s.chartBars);
            const QString fmt = s.chart.format;
            chart.setValueText([fmt](double v) { return formatValue(v, fmt); });
            p->setFont(devFont(8));
            chart.paint(p, QRectF(left, bodyTop + b.y, width, b.height));
            continue;
        }
        const QTextDocument *doc = document(b);
        p->save();
        p->translate(left, bodyTop + b.y);
        // Row backgrounds and rules go under the text: the heading band,
        // group headings, light stripes on every other detail row, totals.
        double y = 0;
        int stripe = 0;
        auto rowBox = [&](const Band &band) {
            const QRectF r(0, y, width, band.height);
            y += band.height;
            return r;
        };
        const QRectF head = rowBox(m_headings.at(b.section));
        p->fillRect(head, kHeadingBg);
        p->setPen(QPen(kRule, 1));
        p->drawLine(head.bottomLeft(), head.bottomRight());
        for (int i : b.bands) {
            const Band &band = m_bands.at(i);
            const QRectF r = rowBox(band);
            switch (band.kind) {
            case Band::Kind::Detail:
                if (stripe++ % 2)
                    p->fillRect(r, kStripeBg);
                break;
            case Band::Kind::GroupHeader:
                p->fillRect(r, kGroupBg);
                stripe = 0;
                break;
            case Band::Kind::GroupFooter:
                p->fillRect(r, kFooterBg);
                p->setPen(QPen(kRule, 0.75));
                p->drawLine(r.topLeft(), r.topRight());
                stripe = 0;
                break;
            case Band::Kind::GrandTotal:
                p->fillRect(r, kTotalBg);
                p->setPen(QPen(kRule, 1.5));
                p->drawLine(r.topLeft(), r.topRight());
                stripe = 0;
                break;
            default:
                stripe = 0;
                break;
            }
        }
        p->translate(0, kGap / 2);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, 0, width + 1, m_bodyHeight - b.y + 1);
        doc->documentLayout()->draw(p, ctx);
        p->restore();
    }

    // Footer: print date on the left, page number on the right.
    const QFont ff = font(7.5);
    const QFontMetricsF fm(ff, const_cast<QImage *>(&m_device));
    const double fy = m_pageSize.height() - m_margin - fm.height();
    p->setPen(QPen(kRule, 0.75));
    p->drawLine(QPointF(left, fy - 4), QPointF(left + width, fy - 4));
    p->setFont(devFont(7.5));
    p->setPen(QColor(0x55, 0x55, 0x55));
    const QRectF fr(left, fy, width, fm.height());
    p->drawText(fr, Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Printed on %1").arg(m_printedAt.toString(QStringLiteral("dd-MM-yyyy hh:mm"))));
    p->drawText(fr, Qt::AlignHCenter | Qt::AlignVCenter, m_layout.title);
    p->drawText(fr, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount()));
    p->restore();
}

void ReportEngine::prepareAll() const
{
    for (const Page &p : m_pages)
        for (const Block &b : p.blocks)
            if (!b.chart)
                document(b);
}

bool ReportEngine::print(QPagedPaintDevice *device) const
{
    if (!m_ready)
        return false;
    prepareAll();
    QPainter p;
    if (!p.begin(device))
        return false;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            device->newPage();
        paintPage(&p, i);
    }
    p.end();
    return true;
}
