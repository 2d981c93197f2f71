#pragma once
#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;

// Creates the first Administrator of a new data folder: nobody could sign in
// otherwise, and the program has no built-in account.
class FirstAdminDialog : public QDialog
{
    Q_OBJECT
public:
    FirstAdminDialog(const QSqlDatabase &db, QWidget *parent = nullptr);

    QString createdUserId() const { return m_created; }

    QLineEdit *txt_adm_empid = nullptr;
    QLineEdit *txt_adm_name = nullptr;
    QLineEdit *txt_adm_userid = nullptr;
    QLineEdit *txt_adm_pass = nullptr;
    QLineEdit *txt_adm_pass2 = nullptr;

public slots:
    void create();

private:
    QSqlDatabase m_db;
    QString m_created;
};
