#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include "db/textkey.h"

// The key a GRR number and a material code are matched by together in
// memory, each compared as the stores compare it (TextKey: A to Z fold). Built
// from the stores' UTF-8 in `buffer` (kept between rows, so a lookup of one
// of a year's rows allocates nothing) and returned.
inline const QByteArray &codeKeyInto(QByteArray &buffer, QByteArrayView first, QByteArrayView second)
{
    buffer.resize(0);
    TextKey::appendKey(buffer, first);
    buffer.append('\x1f');
    TextKey::appendKey(buffer, second);
    return buffer;
}

// One code folded, built the same way.
inline const QByteArray &nocaseInto(QByteArray &buffer, QByteArrayView text)
{
    buffer.resize(0);
    TextKey::appendKey(buffer, text);
    return buffer;
}
