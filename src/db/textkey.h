#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one rule for matching codes, names and document numbers without regard
// to letter case: only the letters A to Z fold, exactly as the store compares
// its text columns on both engines (SQLite's NOCASE; on PostgreSQL, citext in
// a database whose character type is C, which folds A to Z only). Every
// in-memory match, sort key, import lookup, loop check and explosion uses
// this, so "ÉCROU-1" and "écrou-1" are two codes everywhere, as they are in the
// store, while "Bolt" and "BOLT" are one.
namespace TextKey {

// The folded key of `text`. A text without capitals is returned as it is,
// without a copy.
inline QString key(const QString &text)
{
    QString out = text;
    QChar *d = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'A' && c <= u'Z') {
            if (!d)
                d = out.data();
            d[i] = QChar(char16_t(c + (u'a' - u'A')));
        }
    }
    return out;
}

// True when the two texts are the same under the rule.
inline bool equal(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return false;
    }
    return true;
}

// The order the store sorts such text in (ORDER BY on either engine): the
// folded texts by code point, which is the order of their UTF-8 bytes. Less
// than 0, 0 or more than 0 as `a` comes before, with or after `b`. QString's
// own comparison goes by UTF-16 units, which would put a character beyond
// U+FFFF before U+E000..U+FFFF; this does not, and copies nothing.
inline int compare(const QString &a, const QString &b)
{
    const qsizetype n = a.size() < b.size() ? a.size() : b.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x == y)
            continue;
        // Surrogates (a character beyond U+FFFF) move above U+E000..U+FFFF.
        auto rank = [](char16_t c) {
            return c < 0xD800 ? int(c) : c < 0xE000 ? int(c) + 0x2000 : int(c) - 0x800;
        };
        return rank(x) - rank(y);
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// compare() as a "less than", for std::sort and friends.
inline bool less(const QString &a, const QString &b)
{
    return compare(a, b) < 0;
}

// The same folding on the stores' UTF-8, appended to `out`: for keys of
// hundreds of thousands of rows built without a QString each. Only A to Z
// fold, and those bytes never occur inside a longer UTF-8 character, so the
// bytes fold exactly as the text does.
inline void appendKey(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype at = out.size();
    out.append(utf8.data(), utf8.size());
    char *d = out.data() + at;
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (d[i] >= 'A' && d[i] <= 'Z')
            d[i] = char(d[i] + ('a' - 'A'));
}

} // namespace TextKey
