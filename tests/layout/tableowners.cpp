#include "tableowners.h"

#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace TableOwners {

namespace {

// An unreadable or absent file reads as empty, which gives no declarations or literals.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The value of a "// key: words" line, or nothing.
std::optional<QStringList> declared(const QString &text, const QString &key)
{
    // Only the first matching line counts: "// owner: low" yields ["low"], while "// owner:"
    // yields an empty list rather than nothing.
    const QRegularExpression re(QStringLiteral("^//\\s*%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return words(m.captured(1));
}

bool allowed(const Declaration &d, const QMap<QString, QStringList> &groups, const QString &rel)
{
    // The first path part is the folder, so "high/upward.cpp" gives "high"; the owner folder may
    // always use its own tables.
    const QString folder = rel.section(QLatin1Char('/'), 0, 0);
    if (folder == d.owner)
        return true;
    // A header goes with its source file.
    QString asSource = rel;
    // A header is checked as its .cpp, so a reader that names the source also covers the header.
    if (asSource.endsWith(QLatin1String(".h")))
        asSource.replace(asSource.size() - 2, 2, QStringLiteral(".cpp"));
    const auto matches = [&](const QString &reader) { return reader == folder || reader == asSource; };
    // A group name stands for its members, and each member is compared with the folder and with
    // the file path.
    for (const QString &reader : d.readers + d.untilMoved) {
        if (groups.contains(reader)) {
            const QStringList members = groups.value(reader);
            if (std::any_of(members.begin(), members.end(), matches))
                return true;
        } else if (matches(reader)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Literals separated only by whitespace or comments are joined, so "SELECT thing_name " "FROM
// Things WHERE id = ?" becomes one string; any other token ends it.
QStringList literals(const QString &text)
{
    QStringList out;
    QString current;
    bool open = false; // `current` may still be joined by the next literal
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        // Comment text is skipped without ending a pending literal, so words inside comments are
        // never scanned.
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            ++i;
            if (open)
                out << current;
            open = false;
        } else if (c == QLatin1Char('"')) {
            QString literal;
            ++i;
            // A newline also ends the literal, so an unclosed quote cannot swallow the file; \n
            // becomes a newline, and other escapes keep the escaped character.
            while (i < n && text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\n')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n) {
                    const QChar e = text.at(i + 1);
                    literal += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e;
                    i += 2;
                    continue;
                }
                literal += text.at(i++);
            }
            ++i;
            if (open)
                current += literal;
            else
                current = literal;
            open = true;
        } else if (c.isSpace()) {
            ++i;
        } else {
            if (open)
                out << current;
            open = false;
            ++i;
        }
    }
    if (open)
        out << current;
    return out;
}

// Exact equality counts at once, as with QStringLiteral("things"). Otherwise the name must appear
// as a whole word in any case and the text must hold an SQL keyword, so "choose one of the things
// from the list" does not count.
bool namesTable(const QString &text, const QString &table)
{
    if (text == table)
        return true;
    if (!text.contains(table, Qt::CaseInsensitive))
        return false;
    const QRegularExpression word(QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(table)),
                                  QRegularExpression::CaseInsensitiveOption);
    if (!word.match(text).hasMatch())
        return false;
    static const QRegularExpression statement(
        QStringLiteral("\\bselect\\b|\\binsert\\s+into\\b|\\bupdate\\s+\\w+\\s+set\\b|\\bdelete\\s+from\\b|\\bjoin\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return statement.match(text).hasMatch();
}

Scan check(const QString &src)
{
    Scan scan;
    const QDir root(src);
    const QString index = readAll(root.filePath(QStringLiteral("schema/tables.h")));
    for (const QString &group : {QStringLiteral("preparations"), QStringLiteral("whole-store")})
        scan.groups[group] = declared(index, group).value_or(QStringList());

    // Only a line holding just {QStringLiteral("name"), starts a table.
    static const QRegularExpression tableStart(QStringLiteral("^\\s*\\{QStringLiteral\\(\"(\\w+)\"\\),\\s*$"),
                                               QRegularExpression::MultilineOption);
    const QStringList schemaFiles =
        QDir(root.filePath(QStringLiteral("schema"))).entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    for (const QString &name : schemaFiles) {
        const QString text = readAll(root.filePath(QStringLiteral("schema/") + name));
        Declaration d;
        d.file = QStringLiteral("schema/") + name;
        for (auto it = tableStart.globalMatch(text); it.hasNext();)
            d.tables << it.next().captured(1);
        // A schema file that declares no table is skipped.
        if (d.tables.isEmpty())
            continue;
        const auto owner = declared(text, QStringLiteral("owner"));
        // Without exactly one owner word, the file is reported and dropped, so its tables go
        // unchecked.
        if (!owner || owner->size() != 1) {
            scan.problems << QStringLiteral("src/%1: declares no owner folder for %2")
                                 .arg(d.file, d.tables.join(QStringLiteral(", ")));
            continue;
        }
        d.owner = owner->first();
        d.readers = declared(text, QStringLiteral("readers")).value_or(QStringList());
        d.untilMoved = declared(text, QStringLiteral("until moved")).value_or(QStringList());
        for (const QString &reader : QStringList{d.owner} + d.readers + d.untilMoved) {
            // Each name must be a group, or a folder or file under src.
            const bool known = scan.groups.contains(reader) || QFileInfo::exists(root.filePath(reader));
            if (!known)
                scan.problems << QStringLiteral("src/%1: names %2, no folder or file of src/").arg(d.file, reader);
        }
        scan.declarations << d;
    }

    QStringList files;
    for (QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << root.relativeFilePath(it.next());
    // Sorting keeps the problem order the same on every run.
    files.sort();
    for (const QString &rel : files) {
        const QString text = readAll(root.filePath(rel));
        // .rpt layouts are searched as one whole text.
        const QStringList texts = rel.endsWith(QLatin1String(".rpt")) ? QStringList{text} : literals(text);
        for (const Declaration &d : std::as_const(scan.declarations)) {
            if (allowed(d, scan.groups, rel))
                continue;
            for (const QString &table : d.tables) {
                // Each table is reported once per file, however many literals name it.
                if (std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return namesTable(t, table); }))
                    scan.problems << QStringLiteral("src/%1: %2 (owner %3)").arg(rel, table, d.owner);
            }
        }
    }
    return scan;
}

} // namespace TableOwners
