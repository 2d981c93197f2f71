/*
 * Keeps the run's shared state in file-scope globals: the data folder, the signed-in role and user
 * id, and an optional end-of-program handler. The store paths are rebuilt from dataDir() on each
 * call, so setDataDir must come before a store is opened to affect it. may() passes the stored
 * role straight to Roles::may.
 */
#include "base/session.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {
QString g_dataDir;
QString g_role;
QString g_userId;
std::function<void(int)> g_endHandler;
}

QString Session::dataDir()
{
    // An unset folder falls back to the per-user default.
    return g_dataDir.isEmpty() ? defaultDataDir() : g_dataDir;
}

void Session::setDataDir(const QString &dir)
{
    g_dataDir = QDir(dir).absolutePath();
}

QString Session::mainStorePath()
{
    return QDir(dataDir()).filePath(QStringLiteral("tarv.mdb"));
}

QString Session::reportStorePath()
{
    return QDir(dataDir()).filePath(QStringLiteral("tarvreps.mdb"));
}

QString Session::role()
{
    return g_role;
}

void Session::setRole(const QString &role)
{
    // Trimmed so that Roles::fromName's exact match sees the bare name.
    g_role = role.trimmed();
}

QString Session::userId()
{
    return g_userId;
}

void Session::setUserId(const QString &userId)
{
    g_userId = userId;
}

bool Session::may(Permission permission)
{
    return Roles::may(g_role, permission);
}

void Session::endProgram(int exitCode)
{
    // A set handler takes over completely: neither the event loop exit nor _Exit runs.
    if (g_endHandler) {
        g_endHandler(exitCode);
        return;
    }
    // A normal end leaves through the event loop; a failure to open a store
    // ends at once, before any half-loaded window can touch the store.
    if (exitCode == 0 && QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips atexit handlers and static destructors, so the C streams are flushed by hand
    // first.
    std::_Exit(exitCode);
}

void Session::setEndProgramHandler(std::function<void(int)> handler)
{
    g_endHandler = std::move(handler);
}

QString Session::defaultDataDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("quellora"));
}
