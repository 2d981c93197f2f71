#pragma once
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
