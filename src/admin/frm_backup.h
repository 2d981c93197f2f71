#pragma once
#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
#include "admin/frm_changedir.h"

// "Backup Form": a separate window that backs the main store up to a file and
// restores it from one (see BackupLogic for how both stay safe while other
// windows work on the store).
class frm_backup : public QWidget
{
    Q_OBJECT
public:
    explicit frm_backup(QWidget *parent = nullptr);

    QGroupBox *Frame3;
    QLineEdit *txt_destname;
    QPushButton *cmd_browse_backup;
    QPushButton *cmd_backup;
    QGroupBox *Frame2;
    QLineEdit *txt_restore;
    QPushButton *cmd_browse_restore;
    QPushButton *cmd_restore;
    QPushButton *Command1;
    QProgressBar *prog_save;

    // The folder dialog while it is open.
    frm_changedir *changeDir() const { return m_changeDir; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browse(bool restore);
    void cmd_backup_Click();
    void cmd_restore_Click();
    void startProgress();

    QTimer *m_tick;
    QPointer<frm_changedir> m_changeDir;
};
