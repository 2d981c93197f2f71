#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The stores compare codes, names and document numbers without letter case,
// folding A to Z only (SQLite's NOCASE). Computations that match or sort such
// text in memory use this key, so they agree with the store to the letter. A
// text without capitals is returned as it is, without a copy.
inline QString nocaseKey(const QString &text)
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

// The same folding on the stores' UTF-8, appended to `out`: for keys of
// hundreds of thousands of rows built without a QString each. Only A to Z
// fold, and those bytes never occur inside a longer UTF-8 character, so the
// bytes fold exactly as the text does.
inline void appendNocase(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype at = out.size();
    out.append(utf8.data(), utf8.size());
    char *d = out.data() + at;
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (d[i] >= 'A' && d[i] <= 'Z')
            d[i] = char(d[i] + ('a' - 'A'));
}
