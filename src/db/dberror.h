#pragma once
#include <QString>
#include <stdexcept>

// A store operation failed. `what` says what the program was doing, `dbText`
// is the database's own description.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &what, const QString &dbText)
        : std::runtime_error((what + QStringLiteral(": ") + dbText).toStdString()),
          m_what(what), m_dbText(dbText)
    {}
    QString doing() const { return m_what; }
    QString dbText() const { return m_dbText; }
    QString message() const { return m_what + QStringLiteral("\n\n") + m_dbText; }

private:
    QString m_what;
    QString m_dbText;
};
