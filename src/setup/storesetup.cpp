#include "setup/storesetup.h"

#include "db/db.h"
#include "admin/labelseed.h"
#include "admin/passwordhash.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>

namespace StoreSetup {

QString createDataFolder(const QString &dir, const DemoFiller &demo)
{
    QDir d(dir);
    const QString mainPath = d.filePath(QStringLiteral("tarv.mdb"));
    const QString repPath = d.filePath(QStringLiteral("tarvreps.mdb"));
    for (const QString &p : {mainPath, repPath})
        if (QFile::exists(p))
            return QStringLiteral("%1 already exists; nothing was changed.").arg(p);
    if (!d.mkpath(QStringLiteral(".")))
        return QStringLiteral("Cannot create the folder %1.").arg(dir);

    QString error;
    {
        QSqlDatabase mainDb, repDb;
        try {
            mainDb = Db::createStore(QStringLiteral("setup_main"), mainPath);
            Schema::createMainStore(mainDb);
            Transaction tx(mainDb, QStringLiteral("Writing the label nomenclature"));
            for (const auto &row : LabelSeed::rows())
                Db::insert(mainDb, QStringLiteral("fmrp_lables"),
                           {{QStringLiteral("old_label"), row.first}, {QStringLiteral("new_label"), row.second}});
            tx.commit();
            if (demo)
                demo(mainDb);
            repDb = Db::createStore(QStringLiteral("setup_rep"), repPath);
            Schema::createReportStore(repDb);
        } catch (const DbError &e) {
            error = e.message();
        }
        Db::closeStore(mainDb);
        Db::closeStore(repDb);
    }
    if (!error.isEmpty()) {
        for (const QString &p : {mainPath, repPath})
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(p + suffix);
    }
    return error;
}

QString addUser(const QString &dir, int empid, const QString &name, const QString &userid,
                const QString &password, const QString &role)
{
    if (empid < 0 || empid > 32000)
        return QStringLiteral("The employee id must lie between 0 and 32000.");
    if (name.isEmpty() || name.size() > 50)
        return QStringLiteral("The name must have 1 to 50 characters.");
    if (userid.trimmed().isEmpty() || userid.size() > 12)
        return QStringLiteral("The user id must have 1 to 12 characters.");
    if (password.trimmed().isEmpty() || password.size() > 12)
        return QStringLiteral("The password must have 1 to 12 characters, not all blanks.");
    QSqlDatabase db;
    const QString why = Db::openStore(db, QStringLiteral("setup_adduser"), QDir(dir).filePath(QStringLiteral("tarv.mdb")));
    if (!why.isEmpty()) {
        Db::closeStore(db);
        return why;
    }
    QString error;
    try {
        Db::upsert(db, QStringLiteral("emp_table"), {{QStringLiteral("ferm_empid"), empid}},
                   {{QStringLiteral("ferm_emp_name"), name},
                    {QStringLiteral("ferm_userid"), userid},
                    {QStringLiteral("ferm_passwd"), PasswordHash::hash(password)},
                    {QStringLiteral("ferm_role"), role}});
    } catch (const DbError &e) {
        error = e.message();
    }
    Db::closeStore(db);
    return error;
}

} // namespace StoreSetup
