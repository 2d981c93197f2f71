/*
 * Opens and closes one window's connection to the main store under the name mrp_cn, reading
 * servername.cfg's fields again before each open. The destructor closes the connection.
 */
#include "db/mrpclass.h"

#include "db/connections.h"
#include "db/serverconfig.h"
#include "db/storefailure.h"
#include "base/session.h"

MRPClass::MRPClass() = default;

MRPClass::~MRPClass()
{
    close();
}

void MRPClass::close()
{
    Connections::close(cn);
}

void MRPClass::readServerConfig()
{
    SrUid.clear();
    SrPwd.clear();
    servername.clear();
    const auto c = ServerConfig::readLine(Session::dataDir());
    // A missing or refused line leaves all three fields empty, so no password from a refused line
    // is kept.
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
    const QString why = Connections::openMain(cn, QStringLiteral("mrp_cn"), Session::dataDir());
    if (!why.isEmpty())
        StoreFailure::report(QStringLiteral("Database Server may not be Running or Wrong Parameters for UserId,PassWord or Service"));
}
