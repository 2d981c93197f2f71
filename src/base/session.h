#pragma once
#include <QString>
#include <functional>

#include "base/roles.h"

// What the whole run shares: the data folder and the signed-in role.
class Session
{
public:
    static QString dataDir();
    static void setDataDir(const QString &dir);
    static QString mainStorePath();    // dataDir()/tarv.mdb
    static QString reportStorePath();  // dataDir()/tarvreps.mdb

    // The trimmed ferm_role of the signed-in user.
    static QString role();
    static void setRole(const QString &role);
    // The user id the user signed in with, as stored.
    static QString userId();
    static void setUserId(const QString &userId);

    // Whether the signed-in role holds the permission (the one table of
    // base/roles.cpp); a role outside the four names is never restricted.
    static bool may(Permission permission);

    // Ends the program at once, all windows closing without questions. Tests
    // replace the handler so the test process survives.
    static void endProgram(int exitCode = 0);
    static void setEndProgramHandler(std::function<void(int)> handler);

    // The per-user data folder used when no --data-dir is given.
    static QString defaultDataDir();
};
