#pragma once
#include <QString>

// The stores compare codes, GRR and MIR numbers without letter case, folding A
// to Z only, as the engine's NOCASE does. Computations that match them in
// memory use this key; a code already in capitals is returned as it is, so
// the usual case costs no copy.
inline QString codeKey(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() >= u'a' && p[i].unicode() <= u'z') {
            QString folded = text;
            QChar *q = folded.data();
            for (qsizetype j = i; j < n; ++j)
                if (q[j].unicode() >= u'a' && q[j].unicode() <= u'z')
                    q[j] = QChar(q[j].unicode() - (u'a' - u'A'));
            return folded;
        }
    }
    return text;
}

// A key of two parts (a GRR number and a material code).
inline QString codeKey(const QString &first, const QString &second)
{
    return codeKey(first) + QChar(0x1f) + codeKey(second);
}
