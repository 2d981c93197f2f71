#pragma once
#include <QSqlDatabase>
#include <QString>

// The firm's own name and address (the first row of Tvqep_CompanyDetails)
// and its choices (Tvqep_CompanySettings).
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

    // The date form the firm fixed for screens, lists and reports (one of
    // Values::fixedDateForms()), "" for the desktop's short date; a store
    // without the choice gives "".
    QString dateForm() const;
    // Keeps the choice ("" for the desktop's) and makes it the run's form at
    // once (Values::setFirmDateForm). A form not offered is refused.
    void saveDateForm(const QString &form);
    // Makes the store's choice the run's date form; called once a store is
    // opened for a user (sign-in, the set-up tool's commands).
    void applyDateForm() const;

    // "Version 1.0.0" from the build's version.
    static QString versionLine();

private:
    QSqlDatabase m_db;
};
