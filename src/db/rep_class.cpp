/*
 * Opens one report window's connection to the scratch store under the name rep_rcn, and closes it
 * on destruction; opening it again while it is open does nothing.
 */
#include "db/rep_class.h"

#include "db/connections.h"
#include "db/storefailure.h"
#include "base/session.h"

rep_class::rep_class() = default;

rep_class::~rep_class()
{
    close();
}

void rep_class::close()
{
    Connections::close(rcn);
}

void rep_class::rConopen()
{
    if (rcn.isOpen())
        return;
    const QString why = Connections::openScratch(rcn, QStringLiteral("rep_rcn"), Session::dataDir());
    if (!why.isEmpty())
        StoreFailure::report(QStringLiteral("Data base server may be not running or wrong parameters for user id,password or service"));
}
