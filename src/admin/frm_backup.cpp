/*
 * A stand-alone window with two halves. Backup writes the store to the path in txt_destname
 * through BackupLogic::backup, and Restore reads it back from the path in txt_restore through
 * BackupLogic::restore. Either path can be typed, or picked in a frm_changedir dialog that
 * browse() opens and m_changeDir tracks. A successful run reports its result, clears its path box
 * and starts a progress bar that a 10 ms timer fills to 100 and then hides. An event filter on
 * txt_restore limits typing to kMaxRestoreChars.
 */
#include "admin/frm_backup.h"
#include "admin/adminscreens.h"

#include "storecopy/backuplogic.h"
#include "admin/frm_changedir.h"
#include "base/messages.h"
#include "widgets/statusnote.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The typing limit for the restore path box; eventFilter blocks printable keys once the text
// reaches this length.
constexpr int kMaxRestoreChars = 55;
}

frm_backup::frm_backup(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint)
{
    setObjectName(AdminScreens::backup.objectName());
    setWindowTitle(AdminScreens::backup.title());
    // Deleted on close, so each opening builds a fresh window, and a folder dialog that is its
    // child goes with it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *outer = new QVBoxLayout(this);

    Frame3 = new QGroupBox(QStringLiteral("Backup"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    txt_destname = new QLineEdit(Frame3);
    txt_destname->setObjectName(QStringLiteral("txt_destname"));
    cmd_browse_backup = new QPushButton(QStringLiteral("Browse"), Frame3);
    cmd_browse_backup->setObjectName(QStringLiteral("cmd_browse_backup"));
    cmd_backup = new QPushButton(QStringLiteral("BackUp Now....."), Frame3);
    cmd_backup->setObjectName(QStringLiteral("cmd_backup"));
    {
        auto *g = new QGridLayout(Frame3);
        g->addWidget(new QLabel(QStringLiteral("This Option Will BackUp Your DataBase"), Frame3), 0, 0, 1, 3);
        auto *l = new QLabel(QStringLiteral("Distination DataBase"), Frame3);
        l->setObjectName(QStringLiteral("lbl_destname"));
        l->setBuddy(txt_destname);
        g->addWidget(l, 1, 0);
        g->addWidget(txt_destname, 1, 1);
        g->addWidget(cmd_browse_backup, 1, 2);
        g->addWidget(cmd_backup, 2, 2);
        g->setColumnStretch(1, 1);
    }
    outer->addWidget(Frame3);

    Frame2 = new QGroupBox(QStringLiteral("Restore"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txt_restore = new QLineEdit(Frame2);
    txt_restore->setObjectName(QStringLiteral("txt_restore"));
    cmd_browse_restore = new QPushButton(QStringLiteral("Browse"), Frame2);
    cmd_browse_restore->setObjectName(QStringLiteral("cmd_browse_restore"));
    cmd_restore = new QPushButton(QStringLiteral("Restore"), Frame2);
    cmd_restore->setObjectName(QStringLiteral("cmd_restore"));
    {
        auto *g = new QGridLayout(Frame2);
        g->addWidget(new QLabel(QStringLiteral("This Option Will Restore Your DataBase"), Frame2), 0, 0, 1, 3);
        auto *l = new QLabel(QStringLiteral("Source DataBase"), Frame2);
        l->setObjectName(QStringLiteral("lbl_restore"));
        l->setBuddy(txt_restore);
        g->addWidget(l, 1, 0);
        g->addWidget(txt_restore, 1, 1);
        g->addWidget(cmd_browse_restore, 1, 2);
        g->addWidget(cmd_restore, 2, 2);
        g->setColumnStretch(1, 1);
    }
    outer->addWidget(Frame2);
    outer->addSpacing(8);

    // Both path boxes start at the same place.
    auto *l1 = Frame3->findChild<QLabel *>(QStringLiteral("lbl_destname"));
    auto *l2 = Frame2->findChild<QLabel *>(QStringLiteral("lbl_restore"));
    const int labelWidth = std::max(l1->sizeHint().width(), l2->sizeHint().width());
    l1->setFixedWidth(labelWidth);
    l2->setFixedWidth(labelWidth);

    prog_save = new QProgressBar(this);
    prog_save->setObjectName(QStringLiteral("prog_save"));
    prog_save->setRange(0, 100);
    prog_save->setTextVisible(false);
    // Keeps its place while hidden, so the window does not jump.
    QSizePolicy keep = prog_save->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    prog_save->setSizePolicy(keep);
    prog_save->hide();
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(prog_save, 1);
    bottom->addWidget(Command1);
    outer->addLayout(bottom);

    // Each tick adds 1, so a bar started at 1 reaches 100 after 99 ticks, about one second at 10
    // ms. The next tick stops the timer, hides the bar and resets it to 0.
    m_tick = new QTimer(this);
    m_tick->setInterval(10);
    connect(m_tick, &QTimer::timeout, this, [this] {
        if (prog_save->value() >= prog_save->maximum()) {
            m_tick->stop();
            prog_save->hide();
            prog_save->setValue(prog_save->minimum());
            return;
        }
        prog_save->setValue(prog_save->value() + 1);
    });

    // Lets eventFilter see key presses in the restore box before the line edit handles them.
    txt_restore->installEventFilter(this);
    connect(cmd_browse_backup, &QPushButton::clicked, this, [this] { browse(false); });
    connect(cmd_browse_restore, &QPushButton::clicked, this, [this] { browse(true); });
    connect(cmd_backup, &QPushButton::clicked, this, &frm_backup::cmd_backup_Click);
    connect(cmd_restore, &QPushButton::clicked, this, &frm_backup::cmd_restore_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // The width is fixed at 520. The height comes from the size hint once every widget exists, and
    // it includes the space kept for the hidden bar.
    setFixedSize(520, sizeHint().height());
}

void frm_backup::browse(bool restore)
{
    // The dialog starts in the folder of the current path. An empty box gives an empty start,
    // which frm_changedir replaces with the home folder.
    const QString current = restore ? txt_restore->text() : txt_destname->text();
    const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    // The dialog is a child of this window and deletes itself on close. Because m_changeDir is a
    // QPointer, changeDir() returns null once the dialog is gone.
    auto *dialog = new frm_changedir(restore ? frm_changedir::Mode::Restore : frm_changedir::Mode::Backup, start, this);
    m_changeDir = dialog;
    // The captured restore flag decides which path box receives the chosen path.
    connect(dialog, &frm_changedir::chosen, this, [this, restore](const QString &path) {
        (restore ? txt_restore : txt_destname)->setText(path);
    });
    // Cancel empties the backup destination, in either mode.
    connect(dialog, &frm_changedir::cancelled, txt_destname, &QLineEdit::clear);
    // open() returns at once; the result arrives later through the chosen and cancelled
    // connections above.
    dialog->open();
}

void frm_backup::startProgress()
{
    // Calling this during a run puts the bar back to 1 and keeps the timer running, so the run
    // starts over.
    prog_save->setValue(1);
    prog_save->show();
    m_tick->start();
}

void frm_backup::cmd_backup_Click()
{
    // Only an empty box is checked here. Whether the path can be written is left to BackupLogic,
    // whose error text is shown as given.
    if (txt_destname->text().isEmpty()) {
        Messages::inform(QStringLiteral("Slect destination file"), QStringLiteral("information"));
        return;
    }
    const BackupLogic::Result r = BackupLogic::backup(txt_destname->text());
    if (!r.ok) {
        Messages::inform(r.error, QString(), MsgIcon::None);
        // On failure the path is left selected and focused so it can be corrected in place.
        txt_destname->selectAll();
        txt_destname->setFocus();
        return;
    }
    // The note gives the file name and, separately, its absolute folder written with the
    // platform's separators.
    StatusNote::show(QStringLiteral("Backup written: %1 in %2").arg(QFileInfo(txt_destname->text()).fileName(), QDir::toNativeSeparators(QFileInfo(txt_destname->text()).absolutePath())));
    // A server store can be copied two ways; the user knows which tool can
    // read the file back.
    if (!r.method.isEmpty())
        Messages::inform(QStringLiteral("The database on the server was backed up to %1 with %2.")
                             .arg(QDir::toNativeSeparators(QFileInfo(txt_destname->text()).absoluteFilePath()), r.method),
                         QStringLiteral("Information"));
    // The box is cleared only after the messages are built, because each of them reads the path
    // from it.
    startProgress();
    txt_destname->clear();
}

void frm_backup::cmd_restore_Click()
{
    if (txt_restore->text().isEmpty()) {
        Messages::inform(QStringLiteral("Select Restore File"), QStringLiteral("Information"));
        return;
    }
    // The result carries the safety copy of the replaced data, the method used for a server store
    // and any tables left unchanged. Each of these adds to the single message below.
    const BackupLogic::Result r = BackupLogic::restore(txt_restore->text());
    if (r.ok) {
        startProgress();
        txt_restore->clear();
        QString text = QStringLiteral("The database was restored. The data it replaced is kept in %1\n"
                                      "(the folder keeps the last %2 such copies).")
                           .arg(QDir::toNativeSeparators(r.safetyCopy))
                           .arg(BackupLogic::safetyCopiesKept());
        if (!r.method.isEmpty())
            text += QStringLiteral("\nThe database on the server was restored with %1.").arg(r.method);
        // Never plain success over tables the backup could not give back.
        if (!r.keptTables.isEmpty())
            text += QStringLiteral("\n\nThe backup does not hold these tables, so their rows were kept as "
                                   "they were: %1.")
                        .arg(r.keptTables.join(QStringLiteral(", ")));
        Messages::inform(text, QStringLiteral("Information"));
    } else {
        Messages::inform(r.error, QString(), MsgIcon::None);
    }
    // Runs after success and failure alike. After a success the box is already empty, so only the
    // focus takes effect.
    txt_restore->selectAll();
    txt_restore->setFocus();
}

bool frm_backup::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the restore box are examined; every other event goes straight to
    // QWidget.
    if (watched == txt_restore && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only printable text typed without Control or Alt counts as typing. Backspace, the arrows
        // and shortcuts such as Ctrl+A pass through at any length.
        const bool types = !key->text().isEmpty() && key->text().at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!types)
            return false;
        // A trimmed text already longer than 55 characters, such as a 60-character path from the
        // folder dialog, refuses the key, shows the limit and selects the text.
        if (txt_restore->text().trimmed().size() > kMaxRestoreChars) {
            Messages::inform(QStringLiteral("Maximum Allowed Characters are 55 Only"), QStringLiteral("File Name"));
            txt_restore->selectAll();
            txt_restore->setFocus();
            return true;
        }
        // Typing stops at 55 characters; a longer path may still come from
        // the folder dialog.
        if (txt_restore->text().size() >= kMaxRestoreChars && !txt_restore->hasSelectedText())
            return true;
    }
    // Keys that pass both checks, and all other events, get the default handling.
    return QWidget::eventFilter(watched, event);
}
