#pragma once
#include <QString>

#include "base/nocase.h"

// The key a GRR number and a material code are matched by together in
// memory, each compared as the stores compare it (without letter case).
inline QString codeKey(const QString &first, const QString &second)
{
    return nocaseKey(first) + QChar(0x1f) + nocaseKey(second);
}
