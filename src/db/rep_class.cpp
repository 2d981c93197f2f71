#include "db/rep_class.h"

#include "db/db.h"
#include "db/storefailure.h"
#include "base/session.h"

#include <QAtomicInt>

namespace {
QAtomicInt g_counter;
}

rep_class::rep_class()
    : m_name(QStringLiteral("rep_rcn_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

rep_class::~rep_class()
{
    close();
}

void rep_class::close()
{
    Db::closeStore(rcn);
}

void rep_class::rConopen()
{
    if (rcn.isOpen())
        return;
    const QString why = Db::openStore(rcn, m_name, Session::reportStorePath());
    if (!why.isEmpty()) {
        Db::closeStore(rcn);
        StoreFailure::report(QStringLiteral("Data base server may be not running or wrong parameters for user id,password or service"));
    }
}
