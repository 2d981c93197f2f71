#include "support/testfolder.h"

#include "admin/passwordhash.h"
#include "widgets/screenbase.h"
#include "widgets/storeguard.h"
#include "base/session.h"
#include "setup/storesetup.h"
#include "db/connections.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "support/modalguard.h"
#include "support/testcluster.h"

#include <QDir>
#include <QtTest/QTest>
#include <stdexcept>

TestFolder::Program &TestFolder::program()
{
    static Program p;
    return p;
}

TestFolder::TestFolder(bool demo)
{
    ModalGuard::install();
    // Screens opened from the menu or Go to Screen need the areas' factories,
    // as in the program (tests linked with the whole program install them).
    if (program().registerAreas)
        program().registerAreas();
    // Tests create many users; the full hashing cost would only slow them.
    // tst_userrules keeps the program's own cost.
    PasswordHash::setCost(PasswordHash::Cost::Minimal);
    StoreGuard::installForScreens();
    if (demo && !program().demo)
        throw std::runtime_error("a demonstration folder needs the test linked with the whole program");
    if (TestCluster::wanted())
        createOnServer(demo);
    else if (const QString why = StoreSetup::createDataFolder(m_dir.path(), demo ? program().demo : StoreSetup::DemoFiller());
             !why.isEmpty())
        throw std::runtime_error(why.toStdString());
    Session::setDataDir(m_dir.path());
    Session::setRole(QString());
    Session::setEndProgramHandler([this](int code) { m_ended = code; });
    // Window sizes and column widths saved by earlier runs must not steer a test.
    ScreenBase::setLayoutMemory(false);
}

void TestFolder::createOnServer(bool demo)
{
    // Every folder starts from an empty database, so tests stay independent
    // as they are on SQLite, where each folder has its own file.
    QString why = TestCluster::freshDatabase();
    if (!why.isEmpty())
        throw std::runtime_error(why.toStdString());
    // servername.cfg never holds the password: every later connection finds
    // it where libpq looks when none is given.
    qputenv("PGPASSWORD", TestCluster::password().toUtf8());
    ServerConfig server;
    server.userId = TestCluster::user();
    server.password = TestCluster::password();
    server.server = TestCluster::server();
    why = StoreSetup::createServerFolder(m_dir.path(), server);
    if (!why.isEmpty())
        throw std::runtime_error(why.toStdString());
    if (demo) {
        Transaction tx(db(), QStringLiteral("Writing the demonstration firm"));
        program().demo(db());
        tx.commit();
    }
}

bool TestFolder::onServer()
{
    return TestCluster::wanted();
}

TestFolder::~TestFolder()
{
    Connections::close(m_db);
    Connections::close(m_rdb);
    Session::setEndProgramHandler(nullptr);
}

QSqlDatabase TestFolder::db()
{
    if (!m_db.isOpen()) {
        const QString why = Connections::openMain(m_db, QStringLiteral("test_main"), m_dir.path());
        if (!why.isEmpty())
            throw std::runtime_error(why.toStdString());
    }
    return m_db;
}

QSqlDatabase TestFolder::rdb()
{
    if (!m_rdb.isOpen()) {
        const QString why = Connections::openScratch(m_rdb, QStringLiteral("test_rep"), m_dir.path());
        if (!why.isEmpty())
            throw std::runtime_error(why.toStdString());
    }
    return m_rdb;
}

void TestFolder::exec(const QString &sql, const Db::Binds &binds)
{
    Db::exec(db(), sql, binds);
}

QVariant TestFolder::scalar(const QString &sql, const Db::Binds &binds)
{
    return Db::scalar(db(), sql, binds);
}

void TestFolder::addUser(int empid, const QString &name, const QString &userid, const QString &password,
                         const QString &role)
{
    const QString why = StoreSetup::addUser(m_dir.path(), empid, name, userid, password, role);
    if (!why.isEmpty())
        throw std::runtime_error(why.toStdString());
}
