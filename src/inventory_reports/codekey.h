#pragma once
#include <QString>

#include "base/nocase.h"

// The key a code, GRR or MIR number is matched by in memory, as the stores
// compare it (without letter case).
inline QString codeKey(const QString &text)
{
    return nocaseKey(text);
}

// A key of two parts (a GRR number and a material code).
inline QString codeKey(const QString &first, const QString &second)
{
    return nocaseKey(first) + QChar(0x1f) + nocaseKey(second);
}
