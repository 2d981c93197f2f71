#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;

// "Change Directories": picks the folder of a backup (the copy is named
// tarv.mdb there) or the file to restore from. "Drives:" lists the home
// folder and the mounted volumes.
//
// The backup window opens it with open() and listens to chosen() (Ok with a
// path) and cancelled() (Cancel button).
class frm_changedir : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };
    frm_changedir(Mode mode, const QString &startFolder, QWidget *parent = nullptr);

    // Restore when the file list is shown.
    Mode mode() const;

    // Moves the folder list to `folder` (as choosing it in the list does).
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    QLabel *Label1;
    QLineEdit *txt_destname;
    QTreeWidget *Dir1;
    QLabel *lbl_file;
    QListWidget *File1;
    QComboBox *Drive1;
    QPushButton *cmd_ok;
    QPushButton *cmd_cancel;

signals:
    void chosen(const QString &path);
    void cancelled();

private:
    void fillDrives();
    void Drive1_Change(int index);
    void File1_Click(QListWidgetItem *item);
    void cmd_ok_Click();
    void cmd_cancel_Click();
    QString driveRootOf(const QString &folder) const;

    QString m_folder;
    int m_driveIndex = -1;
    bool m_filling = false;
};
