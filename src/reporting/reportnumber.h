#pragma once
#include <QVariant>

#include <cmath>

// The number a report value stands for, as the engine totals it and the
// exporters write it: stored numbers as they are, text by its decimal
// (point) reading; Null, empty or other text is no number.
inline bool reportNumber(const QVariant &v, double *out)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        *out = v.toDouble();
        return std::isfinite(*out);
    default: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        *out = s.toDouble(&ok);
        return ok && std::isfinite(*out);
    }
    }
}
