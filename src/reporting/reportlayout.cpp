/*
 * Reads a report layout, a small sectioned text format, into a ReportLayout. load normalises the
 * name and locates the file: a copy under DATA/reports comes first, then the built-in :/reports
 * set. It then hands the UTF-8 text to parse. parse walks the lines and switches section on each
 * bracketed header; parseColumn and parseParameter handle single lines of their sections and
 * return a reason, empty when the line is sound. parse turns any reason into a message carrying
 * the line number. Once every line is read, parse checks the rules that span sections, with the
 * line number reset so those messages say the layout is incomplete.
 */
#include "reporting/reportlayout.h"

#include "base/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Trims and lowercases the value, so "Yes", " ON " and "1" are true; anything else, including an
// empty value or "no", is false.
bool yes(const QString &v)
{
    const QString t = v.trimmed().toLower();
    return t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("on");
}

// Empty, "text", "date" and any "date:" pattern pass without checking what follows the colon.
// Numbers must match an optional "#,##", then "0", an optional point with at least one 0 and then
// any #, and an optional "%". So "#,##0.00" and "0.0#%" pass, while "0.#" and "##0" fail.
bool validFormat(const QString &f)
{
    if (f.isEmpty() || f == QLatin1String("text") || f == QLatin1String("date") || f.startsWith(QLatin1String("date:")))
        return true;
    static const QRegularExpression num(QStringLiteral("^(#,##)?0(\\.0+#*)?%?$"));
    return num.match(f).hasMatch();
}

} // namespace

// Leading slashes and backslashes are stripped, and ".rpt" is appended unless the name already
// ends in it (in any case). So "\rpt_bom" becomes "rpt_bom.rpt" and "Stock.RPT" stays as it is.
// Separators inside the name are kept, and locate rejects them.
QString ReportLayout::fileName(const QString &name)
{
    QString n = name.trimmed();
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (!n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        n += QLatin1String(".rpt");
    return n;
}

QString ReportLayout::locate(const QString &name, const QString &dataDir)
{
    const QString file = fileName(name);
    // A layout name is a plain file name: nothing may climb out of the folder.
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')))
        return QString();
    // A file under dataDir/reports shadows the built-in layout of the same name. isFile ignores a
    // directory that happens to carry that name.
    if (!dataDir.isEmpty()) {
        const QString own = QDir(dataDir).filePath(QStringLiteral("reports/") + file);
        if (QFileInfo(own).isFile())
            return own;
    }
    initQuelloraResources();
    // Paths starting with ':' address the Qt resource system, so QFileInfo::exists tests the
    // compiled-in layouts here.
    const QString builtIn = QStringLiteral(":/reports/") + file;
    if (QFileInfo::exists(builtIn))
        return builtIn;
    return QString();
}

bool ReportLayout::load(const QString &name, const QString &dataDir, QString *error)
{
    // The normalised name is used only in the not-found message; locate normalises again by
    // itself.
    const QString file = fileName(name);
    const QString path = locate(name, dataDir);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report layout \"%1\" was not found, neither in %2 nor among the built-in layouts.")
                         .arg(file, QDir::toNativeSeparators(QDir(dataDir).filePath(QStringLiteral("reports")))) ;
        return false;
    }
    QFile f(path);
    // Text mode turns CRLF into LF on read. parse still chops a trailing '\r', for text that is
    // handed to it directly.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("The report layout %1 could not be read: %2").arg(path, f.errorString());
        return false;
    }
    // The resolved path, not the bare name, becomes source, appears in parse's messages and
    // supplies the default title.
    return parse(QString::fromUtf8(f.readAll()), path, error);
}

namespace {

// One line of [columns]: field | heading | width | align | format | total.
// Returns why it is faulty, empty when it is sound.
QString parseColumn(const QString &line, ReportColumn *column)
{
    ReportColumn &c = *column;
    // There is no escaping, so a heading cannot contain '|'. Fields after the sixth are ignored.
    const QStringList parts = line.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return QStringLiteral("a column needs at least: field | heading");
    // Example: "ferm_qty | Qty | 8 | | 0.00 | sum" gives width 8. The empty alignment sets left
    // but leaves alignGiven false, so the format "0.00" then moves the column to the right. The
    // total is Sum, and oneLine stays false because a format is set.
    c.field = parts.at(0).trimmed();
    c.heading = parts.at(1).trimmed();
    if (c.field.isEmpty())
        return QStringLiteral("a column without a field");
    // An empty width field keeps the default of 10. Zero, negative or non-numeric widths are
    // rejected.
    if (parts.size() > 2 && !parts.at(2).trimmed().isEmpty()) {
        bool ok = false;
        c.width = parts.at(2).trimmed().toDouble(&ok);
        if (!ok || c.width <= 0)
            return QStringLiteral("the width \"%1\" is not a positive number").arg(parts.at(2).trimmed());
    }
    bool alignGiven = false;
    if (parts.size() > 3) {
        // Only a non-empty alignment counts as given, so writing "left" explicitly keeps a number
        // column left-aligned.
        alignGiven = !parts.at(3).trimmed().isEmpty();
        const QString a = parts.at(3).trimmed().toLower();
        if (a.isEmpty() || a == QLatin1String("left"))
            c.align = Qt::AlignLeft;
        else if (a == QLatin1String("right"))
            c.align = Qt::AlignRight;
        else if (a == QLatin1String("center") || a == QLatin1String("centre"))
            c.align = Qt::AlignHCenter;
        else
            return QStringLiteral("the alignment \"%1\" is none of left, right, center").arg(a);
    }
    if (parts.size() > 4) {
        c.format = parts.at(4).trimmed();
        // "text" is stored as empty, so every later check treats it like a column with no format.
        if (c.format == QLatin1String("text"))
            c.format.clear();
        if (!validFormat(c.format))
            return QStringLiteral("the format \"%1\" is not known").arg(c.format);
        // Numbers line up on the right unless the layout says otherwise.
        if (!alignGiven && !c.format.isEmpty() && !c.format.startsWith(QLatin1String("date")))
            c.align = Qt::AlignRight;
    }
    if (parts.size() > 5) {
        // An empty total or "none" keeps Total::None.
        const QString t = parts.at(5).trimmed().toLower();
        if (t == QLatin1String("sum"))
            c.total = ReportColumn::Total::Sum;
        else if (t == QLatin1String("count"))
            c.total = ReportColumn::Total::Count;
        else if (!t.isEmpty() && t != QLatin1String("none"))
            return QStringLiteral("the total \"%1\" is none of sum, count").arg(t);
    }
    // Only text columns are marked here. Number columns are kept on one line by the paginator's
    // isFigure check instead.
    c.oneLine = c.format.isEmpty() && ReportColumn::namesDocumentNumber(c.field, c.heading);
    return QString();
}

// One line of [parameters]: POSITION = NAME KIND [CAPTION...].
QString parseParameter(const QString &line, ReportParameter *parameter)
{
    ReportParameter &p = *parameter;
    // The line is split at the first '='. Example: "2 = from date Date From" gives position 2,
    // name "from", kind Date and caption "Date From". The name is always a single word.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QStringLiteral("a parameter reads: POSITION = NAME KIND [caption]");
    bool ok = false;
    // Positions must be 1 or more. parse rejects a position that an earlier line already used.
    p.position = line.left(eq).trimmed().toInt(&ok);
    if (!ok || p.position < 1)
        return QStringLiteral("the parameter position \"%1\" is not a whole number from 1").arg(line.left(eq).trimmed());
    const QStringList words = line.mid(eq + 1).trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return QStringLiteral("a parameter reads: POSITION = NAME KIND [caption]");
    p.name = words.at(0);
    const QString kind = words.at(1).toLower();
    if (kind == QLatin1String("text"))
        p.kind = ReportParameter::Kind::Text;
    else if (kind == QLatin1String("date"))
        p.kind = ReportParameter::Kind::Date;
    else if (kind == QLatin1String("number"))
        p.kind = ReportParameter::Kind::Number;
    else if (kind == QLatin1String("company"))
        p.kind = ReportParameter::Kind::Company;
    else
        return QStringLiteral("the parameter kind \"%1\" is none of text, date, number, company").arg(kind);
    // With no caption words, the name doubles as the caption.
    p.caption = words.mid(2).join(QLatin1Char(' '));
    if (p.caption.isEmpty())
        p.caption = p.name;
    return QString();
}

} // namespace

bool ReportLayout::parse(const QString &text, const QString &sourceName, QString *error)
{
    *this = ReportLayout();
    source = sourceName;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Matches "[name]" or "[name arg]" with spaces allowed inside the brackets and after them. The
    // name is letters and underscores; arg is one token. The match is made against the untrimmed
    // line, so an indented "[columns]" is not a header; in [query] it becomes query text.
    static const QRegularExpression sectionRe(QStringLiteral("^\\[\\s*([A-Za-z_]+)(?:\\s+([^\\]\\s]+))?\\s*\\]\\s*$"));
    QString section;
    QStringList queryLines;
    bool sawColumns = false;
    int lineNo = 0;
    // Messages use "fault on line N" while lineNo is positive and "incomplete" once it has been
    // reset to 0. The lambda returns false so that callers can write return fail(...).
    auto fail = [&](const QString &why) {
        if (error)
            *error = lineNo > 0
                ? QStringLiteral("The report layout %1 has a fault on line %2: %3").arg(sourceName).arg(lineNo).arg(why)
                : QStringLiteral("The report layout %1 is incomplete: %2").arg(sourceName, why);
        return false;
    };

    for (QString raw : lines) {
        ++lineNo;
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString line = raw.trimmed();
        const auto sm = sectionRe.match(raw);
        if (sm.hasMatch()) {
            // Section names are case-insensitive, so "[Columns]" opens the columns section.
            section = sm.captured(1).toLower();
            const QString arg = sm.captured(2);
            static const QStringList known = {QStringLiteral("report"), QStringLiteral("parameters"), QStringLiteral("query"),
                                              QStringLiteral("columns"), QStringLiteral("group"), QStringLiteral("totals"),
                                              QStringLiteral("chart"), QStringLiteral("subreport")};
            if (!known.contains(section))
                return fail(QStringLiteral("unknown section [%1]").arg(section));
            // Each [group] header appends a new group. The keys that follow fill groups.last(), so
            // several groups keep their file order.
            if (section == QLatin1String("group"))
                groups.append(ReportGroup());
            if (section == QLatin1String("subreport")) {
                if (arg.isEmpty())
                    return fail(QStringLiteral("a subreport needs a name: [subreport NAME]"));
                // The subreport's layout stays empty until a layout key fills it; the final checks
                // reject one that never gets it.
                subreports.append({arg, QString()});
            }
            // The header alone enables the chart. The final check then requires label and value
            // keys.
            if (section == QLatin1String("chart"))
                chart.enabled = true;
            if (section == QLatin1String("columns"))
                sawColumns = true;
            continue;
        }
        // Query lines are kept raw, with indentation and blank lines. This happens before the
        // comment check below, so only lines starting with '#' after trimming are dropped.
        if (section == QLatin1String("query")) {
            if (!line.startsWith(QLatin1Char('#')))
                queryLines << raw;
            continue;
        }
        // Blank lines and comments are allowed even before the first header, since this check
        // comes before the one for a missing section.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (section.isEmpty())
            return fail(QStringLiteral("text before the first section"));

        if (section == QLatin1String("columns")) {
            ReportColumn c;
            const QString why = parseColumn(line, &c);
            if (!why.isEmpty())
                return fail(why);
            columns.append(c);
            continue;
        }

        if (section == QLatin1String("parameters")) {
            ReportParameter p;
            const QString why = parseParameter(line, &p);
            if (!why.isEmpty())
                return fail(why);
            // parameterAt searches only the parameters parsed so far, so the second line with a
            // given position is the one that fails.
            if (parameterAt(p.position))
                return fail(QStringLiteral("parameter %1 is given twice").arg(p.position));
            parameters.append(p);
            continue;
        }

        // Only the first '=' splits, so a value may itself contain '='. Keys are compared
        // lowercased.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return fail(QStringLiteral("expected KEY = VALUE"));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();

        if (section == QLatin1String("report")) {
            if (key == QLatin1String("title"))
                title = value;
            else if (key == QLatin1String("orientation")) {
                if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                    orientation = QPageLayout::Landscape;
                else if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                    orientation = QPageLayout::Portrait;
                else
                    return fail(QStringLiteral("the orientation \"%1\" is neither portrait nor landscape").arg(value));
            } else if (key == QLatin1String("page_size")) {
                // compare returns 0 on a match, so this chain is true only when the value matches
                // none of the four. The value is stored as written; pageLayout uppercases it
                // later.
                if (value.compare(QLatin1String("A4"), Qt::CaseInsensitive) && value.compare(QLatin1String("Letter"), Qt::CaseInsensitive)
                    && value.compare(QLatin1String("A3"), Qt::CaseInsensitive) && value.compare(QLatin1String("Legal"), Qt::CaseInsensitive))
                    return fail(QStringLiteral("the page size \"%1\" is none of A4, A3, Letter, Legal").arg(value));
                pageSize = value;
            } else if (key == QLatin1String("header"))
                header << value;
            else if (key == QLatin1String("empty_text"))
                emptyText = value;
            else
                return fail(QStringLiteral("unknown key \"%1\" in [report]").arg(key));
        } else if (section == QLatin1String("group")) {
            // The section only becomes "group" after its header has appended a group, so last()
            // always exists here. The same holds for subreports.last() below.
            ReportGroup &g = groups.last();
            if (key == QLatin1String("field"))
                g.field = value;
            else if (key == QLatin1String("header"))
                g.header = value;
            else if (key == QLatin1String("footer"))
                g.footer = value;
            else if (key == QLatin1String("page_break"))
                g.pageBreak = yes(value);
            else
                return fail(QStringLiteral("unknown key \"%1\" in [group]").arg(key));
        } else if (section == QLatin1String("totals")) {
            if (key == QLatin1String("label"))
                totalLabel = value;
            else if (key == QLatin1String("show"))
                grandTotal = yes(value);
            else
                return fail(QStringLiteral("unknown key \"%1\" in [totals]").arg(key));
        } else if (section == QLatin1String("chart")) {
            if (key == QLatin1String("label"))
                chart.labelField = value;
            else if (key == QLatin1String("value"))
                chart.valueField = value;
            else if (key == QLatin1String("title"))
                chart.title = value;
            else if (key == QLatin1String("format")) {
                if (!validFormat(value))
                    return fail(QStringLiteral("the format \"%1\" is not known").arg(value));
                chart.format = value;
            } else if (key == QLatin1String("height")) {
                bool ok = false;
                chart.heightMm = value.toDouble(&ok);
                // Heights from 20 to 200 millimetres, both ends included, are accepted.
                if (!ok || chart.heightMm < 20 || chart.heightMm > 200)
                    return fail(QStringLiteral("the chart height is given in millimetres, 20 to 200"));
            } else if (key == QLatin1String("position")) {
                if (value.compare(QLatin1String("start"), Qt::CaseInsensitive) == 0)
                    chart.atStart = true;
                else if (value.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
                    chart.atStart = false;
                else
                    return fail(QStringLiteral("the chart position is start or end"));
            } else if (key == QLatin1String("type")) {
                // Only "bar" is accepted, and nothing is stored for it.
                if (value.compare(QLatin1String("bar"), Qt::CaseInsensitive) != 0)
                    return fail(QStringLiteral("the only chart type is bar"));
            } else
                return fail(QStringLiteral("unknown key \"%1\" in [chart]").arg(key));
        } else if (section == QLatin1String("subreport")) {
            if (key == QLatin1String("layout"))
                subreports.last().layout = value;
            else
                return fail(QStringLiteral("unknown key \"%1\" in [subreport]").arg(key));
        }
    }

    // Set to 0 so that fail reports the following checks as an incomplete layout rather than a
    // faulty line.
    lineNo = 0;
    // Blank lines before and after the query text are dropped by the trim.
    query = queryLines.join(QLatin1Char('\n')).trimmed();
    if (query.isEmpty())
        return fail(QStringLiteral("the [query] section is missing or empty"));
    // A [columns] header with no column lines fails the same way as a missing section.
    if (!sawColumns || columns.isEmpty())
        return fail(QStringLiteral("the [columns] section is missing or empty"));
    for (const ReportGroup &g : groups)
        if (g.field.isEmpty())
            return fail(QStringLiteral("a [group] without field"));
    if (chart.enabled && (chart.labelField.isEmpty() || chart.valueField.isEmpty()))
        return fail(QStringLiteral("a [chart] needs label and value"));
    for (const ReportSubreport &s : subreports)
        if (s.layout.isEmpty())
            return fail(QStringLiteral("the subreport %1 has no layout").arg(s.name));
    // Example: the source ":/reports/rpt_bom.rpt" gives the title "rpt_bom", and "a.b.rpt" gives
    // "a.b".
    if (title.isEmpty())
        title = QFileInfo(sourceName).completeBaseName();
    return true;
}

// A linear search that returns the first match. The pointer points into parameters and must not
// outlive changes to that list.
const ReportParameter *ReportLayout::parameterAt(int position) const
{
    for (const ReportParameter &p : parameters)
        if (p.position == position)
            return &p;
    return nullptr;
}

// Fields match regardless of case, and the first matching column wins.
const ReportColumn *ReportLayout::column(const QString &field) const
{
    for (const ReportColumn &c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool ReportColumn::namesDocumentNumber(const QString &field, const QString &heading)
{
    // "GRR No", "PO Number", "GRR / MIR No", "Newest GRR No"; fields such as
    // ferm_grrno, ferm_pono, ferm_mirno.
    static const QRegularExpression inHeading(QStringLiteral("\\b(GRR|GRN|MIR|MRN|PO)\\b"));
    // The field must end in a code, an optional '_' and "no", with the code at the start or after
    // '_'. So "ferm_grrno", "ferm_grr_no" and "pono" match, but "typono" does not.
    static const QRegularExpression inField(QStringLiteral("(^|_)(grr|grn|mir|mrn|po)_?no$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return inHeading.match(heading).hasMatch() || inField.match(field).hasMatch();
}
