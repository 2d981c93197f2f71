#include "db/mrpclass.h"

#include "db/db.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "db/storefailure.h"
#include "base/session.h"

#include <QAtomicInt>

namespace {
QAtomicInt g_counter;
}

MRPClass::MRPClass()
    : m_name(QStringLiteral("mrp_cn_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

MRPClass::~MRPClass()
{
    close();
}

void MRPClass::close()
{
    Db::closeStore(cn);
}

void MRPClass::readServerConfig()
{
    SrUid.clear();
    SrPwd.clear();
    servername.clear();
    const auto c = ServerConfig::readLine(Session::dataDir());
    if (!c || !c->refusal.isEmpty())
        return;
    SrUid = c->userId;
    SrPwd = c->password;
    servername = c->server;
}

void MRPClass::Conopen()
{
    if (cn.isOpen())
        close();
    readServerConfig();
    const QString why = Db::openMainStore(cn, m_name, Session::dataDir());
    if (!why.isEmpty()) {
        Db::closeStore(cn);
        StoreFailure::report(QStringLiteral("Database Server may not be Running or Wrong Parameters for UserId,PassWord or Service"));
    }
}
