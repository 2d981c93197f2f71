#include "db/mrpclass.h"

#include "db/db.h"
#include "db/mainstore.h"
#include "db/storefailure.h"
#include "base/session.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>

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
    QFile f(QDir(Session::dataDir()).filePath(QStringLiteral("servername.cfg")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    if (parts.size() > 0) SrUid = parts.at(0).trimmed();
    if (parts.size() > 1) SrPwd = parts.at(1).trimmed();
    if (parts.size() > 2) servername = parts.at(2).trimmed();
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
