#pragma once
#include <QSqlDatabase>
#include <QString>

// The firm's own name and address: the first row of Tvqep_CompanyDetails.
class CompanyLogic
{
public:
    explicit CompanyLogic(const QSqlDatabase &db);

    struct Details
    {
        bool exists = false;
        QString name;
        QString address;
    };
    // The first row (readers never look further).
    Details read() const;
    // The first row gets the name and address, in its place, so every reader
    // sees them at once; with no row one is added. Other rows stay.
    void save(const QString &name, const QString &address);

    // "Version 1.0.0" from the build's version.
    static QString versionLine();

private:
    QSqlDatabase m_db;
};
