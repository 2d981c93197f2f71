/*
 * Gives four default label rows, each a key paired with its caption. The & in a caption marks Qt's
 * keyboard accelerator letter.
 */
#include "core/labelseed.h"

namespace LabelSeed {

QList<QPair<QString, QString>> rows()
{
    return {
        {QStringLiteral("User Id"), QStringLiteral("User ID")},
        {QStringLiteral("Password"), QStringLiteral("Password")},
        {QStringLiteral("Login"), QStringLiteral("&Login")},
        {QStringLiteral("Cancel"), QStringLiteral("&Cancel")},
    };
}

} // namespace LabelSeed
