/*
 * A folder and file picker made of a folder tree, a file list and a drive combo. setFolder() is
 * the centre. It rebuilds the tree as the chain from the drive root down to the folder, plus that
 * folder's sub-folders, and moves the drive combo to match. In Restore mode it then lists the
 * folder's .mdb files; in Backup mode it proposes tarv.mdb in that folder. m_filling marks combo
 * changes made by the code so that Drive1_Change ignores them, and m_driveIndex remembers the last
 * accepted drive for when a change is refused.
 */
#include "admin/frm_changedir.h"

#include "widgets/combo.h"
#include "base/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// The role under which each tree item keeps its full folder path.
constexpr int PathRole = Qt::UserRole;
}

frm_changedir::frm_changedir(Mode mode, const QString &startFolder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_changedir"));
    setWindowTitle(QStringLiteral("Change Directories"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Enter or select a destination directory"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txt_destname = new QLineEdit(this);
    txt_destname->setObjectName(QStringLiteral("txt_destname"));
    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setIndentation(14);
    Dir1->setUniformRowHeights(true);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    lbl_file = new QLabel(QStringLiteral("Files:"), this);
    lbl_file->setObjectName(QStringLiteral("lbl_file"));
    lbl_file->setBuddy(File1);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    cmd_ok = new QPushButton(QStringLiteral("Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setDefault(true);
    cmd_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));

    auto *pathLabel = new QLabel(QStringLiteral("Path:"), this);
    pathLabel->setBuddy(txt_destname);
    auto *dirLabel = new QLabel(QStringLiteral("Directories:"), this);
    dirLabel->setBuddy(Dir1);
    auto *driveLabel = new QLabel(QStringLiteral("Drives:"), this);
    driveLabel->setBuddy(Drive1);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(pathLabel, 1, 0, 1, 2);
    grid->addWidget(txt_destname, 2, 0, 1, 2);
    grid->addWidget(dirLabel, 3, 0);
    grid->addWidget(lbl_file, 3, 1);
    grid->addWidget(Dir1, 4, 0);
    grid->addWidget(File1, 4, 1);
    grid->addWidget(driveLabel, 5, 0, 1, 2);
    grid->addWidget(Drive1, 6, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_ok);
    buttons->addWidget(cmd_cancel);
    grid->addLayout(buttons, 7, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    // The file list is what makes this a restore dialog.
    const bool restore = mode == Mode::Restore;
    // The mode is not stored; mode() reads it back from whether File1 is visible.
    File1->setVisible(restore);
    lbl_file->setVisible(restore);
    // In Backup mode column 1 gets no stretch, so the folder tree takes the width.
    if (!restore)
        grid->setColumnStretch(1, 0);

    // Activating a tree item moves into that folder and rebuilds the whole tree.
    connect(Dir1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { setFolder(item->data(0, PathRole).toString()); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, &frm_changedir::Drive1_Change);
    connect(File1, &QListWidget::itemClicked, this, &frm_changedir::File1_Click);
    // Activating a file fills in its path and confirms at once, just as Ok does.
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        File1_Click(item);
        cmd_ok_Click();
    });
    connect(cmd_ok, &QPushButton::clicked, this, &frm_changedir::cmd_ok_Click);
    connect(cmd_cancel, &QPushButton::clicked, this, &frm_changedir::cmd_cancel_Click);

    // The drives are listed first, because setFolder looks up the matching root among them through
    // driveRootOf.
    fillDrives();
    // A start that is not an existing folder, an empty string included, falls back to the home
    // folder.
    setFolder(QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath());

    resize(520, 420);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frm_changedir::Mode frm_changedir::mode() const
{
    // isVisibleTo asks whether File1 would show along with the dialog, so the answer holds even
    // before the dialog is shown.
    return File1->isVisibleTo(this) ? Mode::Restore : Mode::Backup;
}

void frm_changedir::fillDrives()
{
    // While m_filling is set, the index changes caused by clear() and addItem do not reach
    // Drive1_Change.
    m_filling = true;
    Drive1->clear();
    const QString home = QDir::homePath();
    Drive1->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Home (%1)").arg(home), home);
    // Home is listed first. The seen list drops any volume whose root is already listed, including
    // one equal to home.
    QStringList seen{home};
    auto volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo &a, const QStorageInfo &b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo &v : volumes) {
        const QString root = v.rootPath();
        // Invalid volumes, repeated roots and roots that are not folders are skipped.
        if (!v.isValid() || seen.contains(root) || !QFileInfo(root).isDir())
            continue;
        seen << root;
        // A volume whose display name is empty or equal to its root shows the root alone;
        // otherwise it shows "name (root)".
        const QString name = v.displayName() == root || v.displayName().isEmpty()
                                 ? root
                                 : QStringLiteral("%1 (%2)").arg(v.displayName(), root);
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), name, root);
    }
    m_filling = false;
}

QString frm_changedir::driveRootOf(const QString &folder) const
{
    // The longest drive root holding the folder.
    QString best;
    // Roots are compared with a trailing slash, so /home/u matches /home/u/docs but not
    // /home/user. If both / and /home/u hold a folder, the longer /home/u wins. The result is
    // empty when no root matches.
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemData(i).toString();
        const QString withSlash = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((folder == root || folder.startsWith(withSlash)) && root.size() > best.size())
            best = root;
    }
    return best;
}

void frm_changedir::setFolder(const QString &folder)
{
    // The path is made absolute and cleaned, so ".." parts and doubled slashes never reach the
    // tree or the root comparisons.
    m_folder = QDir::cleanPath(QDir(folder).absolutePath());

    // The folder list: the chain of folders from the drive's root down to
    // this one, then its sub-folders.
    Dir1->clear();
    // When no drive root matches, the chain climbs all the way to the file system root.
    const QString root = driveRootOf(m_folder).isEmpty() ? QDir::rootPath() : driveRootOf(m_folder);
    QStringList chain;
    // Climbs with cdUp, putting each level in front, until it reaches the drive root, the file
    // system root or a cdUp that fails. For /home/u/docs under root /home/u, the chain is /home/u
    // then /home/u/docs.
    for (QDir d(m_folder);; ) {
        chain.prepend(d.absolutePath());
        if (d.absolutePath() == root || d.isRoot() || !d.cdUp())
            break;
    }
    QTreeWidgetItem *parent = nullptr;
    QTreeWidgetItem *current = nullptr;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const QString &path : chain) {
        // A root has no file name, so it shows its full path instead.
        const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
        auto *item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(Dir1, {name});
        item->setIcon(0, open);
        item->setData(0, PathRole, path);
        // Each level nests under the one before it. current ends on the chosen folder, and its
        // sub-folders are hung from it.
        parent = current = item;
    }
    QStringList subs = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    // Sub-folders are sorted without regard to case.
    subs = Combo::sortedIgnoringCase(subs);
    for (const QString &sub : subs) {
        auto *item = new QTreeWidgetItem(current, {sub});
        item->setIcon(0, closed);
        item->setData(0, PathRole, QDir(m_folder).filePath(sub));
    }
    Dir1->expandAll();
    if (current) {
        QFont f = current->font(0);
        f.setBold(true);
        current->setFont(0, f);
        Dir1->setCurrentItem(current);
        Dir1->scrollToItem(current);
    }

    // The drive list follows the folder.
    const int drive = Drive1->findData(driveRootOf(m_folder));
    // The combo is moved with m_filling set, so following the folder does not call Drive1_Change
    // and start another rebuild.
    if (drive >= 0 && drive != Drive1->currentIndex()) {
        m_filling = true;
        Drive1->setCurrentIndex(drive);
        m_filling = false;
    }
    // Kept as the last accepted drive, for Drive1_Change to return to when a later choice is
    // refused.
    m_driveIndex = Drive1->currentIndex();

    if (mode() == Mode::Restore) {
        File1->clear();
        File1->addItems(Combo::sortedIgnoringCase(
            QDir(m_folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::NoSort)));
    } else {
        // Backup mode proposes tarv.mdb in each folder entered, replacing whatever the path box
        // held.
        txt_destname->setText(QDir(m_folder).filePath(QStringLiteral("tarv.mdb")));
    }
}

void frm_changedir::Drive1_Change(int index)
{
    // Ignores changes made while filling or following a folder, and the -1 index of an empty
    // combo.
    if (m_filling || index < 0)
        return;
    const QString root = Drive1->itemData(index).toString();
    const QStorageInfo info(root);
    const QFileInfo fi(root);
    // A root that is not a readable folder, or a volume that reports not ready, is refused.
    if (!fi.isDir() || !fi.isReadable() || (info.isValid() && !info.isReady())) {
        // The message uses the system's text for an errno chosen here: a missing root gives
        // ENOENT, a folder that can't be read gives EACCES, and anything else gives ENOTDIR.
        const int code = !fi.exists() ? ENOENT : (fi.isDir() ? EACCES : ENOTDIR);
        Messages::inform(QStringLiteral("%1: %2").arg(root, QString::fromLocal8Bit(std::strerror(code))),
                         QString(), MsgIcon::None);
        m_filling = true;
        // The combo goes back to the last accepted drive without calling this slot again.
        Drive1->setCurrentIndex(m_driveIndex);
        m_filling = false;
        return;
    }
    setFolder(root);
}

void frm_changedir::File1_Click(QListWidgetItem *item)
{
    // The file clicked is the one restored.
    if (item)
        txt_destname->setText(QDir(m_folder).filePath(item->text()));
}

void frm_changedir::cmd_ok_Click()
{
    // Only an empty path is refused; whether the file or folder exists is not checked here.
    if (txt_destname->text().isEmpty()) {
        Messages::inform(QStringLiteral("select the Destination Path"), QStringLiteral("information"));
        return;
    }
    // chosen() is emitted before accept(), so listeners receive the path while the dialog still
    // exists.
    emit chosen(txt_destname->text());
    accept();
}

void frm_changedir::cmd_cancel_Click()
{
    // cancelled() is likewise emitted before reject() closes and deletes the dialog.
    emit cancelled();
    reject();
}
