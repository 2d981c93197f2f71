#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "db/db.h"

// A fresh data folder in a temporary directory, with both stores and the
// delivered label rows; it becomes the session's data folder. `db()` is a
// connection of the test's own for inserting fixtures and checking results.
// Ending the program is recorded instead of ending the test process.
// With QUELLORA_TEST_ENGINE=postgresql the main store is the database tarv on
// the throw-away cluster of scripts/pg-cluster.sh (emptied for every folder);
// the report store is always the folder's SQLite file. The cluster holds one
// database tarv, so a new folder there empties the store of the one before.
class TestFolder
{
public:
    // What only the whole program offers: every area's registration and the
    // demonstration firm. Tests that use them are linked with the program
    // (quellora_add_test finds them), which installs these before main().
    struct Program
    {
        std::function<void()> registerAreas;
        std::function<void(const QSqlDatabase &)> demo;
    };
    static Program &program();

    explicit TestFolder(bool demo = false);
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    // True when the main store is on the PostgreSQL test cluster: for the
    // few checks that only mean something on one engine.
    static bool onServer();
    QSqlDatabase db();   // main store
    QSqlDatabase rdb();  // report store
    int endedWith() const { return m_ended; } // exit code, -1 while not ended

    // Quick fixture helpers.
    void exec(const QString &sql, const Db::Binds &binds = {});
    QVariant scalar(const QString &sql, const Db::Binds &binds = {});
    void addUser(int empid, const QString &name, const QString &userid, const QString &password,
                 const QString &role);

private:
    void createOnServer(bool demo);

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QSqlDatabase m_rdb;
    int m_ended = -1;
};
