/*
 * Keeps one handler for the whole process, set through setHandler and used by every report; with
 * none set, report throws a DbError instead.
 */
#include "db/storefailure.h"

#include "db/dberror.h"

namespace {
StoreFailure::Handler &handler()
{
    static StoreFailure::Handler h;
    return h;
}
} // namespace

namespace StoreFailure {

void setHandler(Handler h)
{
    handler() = std::move(h);
}

void report(const QString &message)
{
    if (handler())
        handler()(message);
    else
        throw DbError(QStringLiteral("Opening the store"), message);
}

} // namespace StoreFailure
