#pragma once
#include <QDialog>

#include "db/mrpclass.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in window the program starts with.
class frm_login : public QDialog
{
    Q_OBJECT
public:
    explicit frm_login(QWidget *parent = nullptr);
    ~frm_login() override;

    // Opens the window's connection (a missing store ends the program), applies
    // the label nomenclature and empties both boxes.
    void load();
    // While nobody can sign in, offers to create the first administrator.
    void offerFirstAdministrator();

    QLabel *Label2 = nullptr;
    QLineEdit *txtuserid = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtpass = nullptr;
    QPushButton *cmdlogin = nullptr;
    QPushButton *cmdcancel = nullptr;

signals:
    // The main window was shown for the signed-in user.
    void signedIn();

public slots:
    void cmdlogin_Click();
    void cmdcancel_Click();
    void activated();

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void applyNomenclature();
    MRPClass m_mrp;
};
