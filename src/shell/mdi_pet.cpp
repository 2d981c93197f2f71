#include "shell/mdi_pet.h"

#include "shell/gotoscreendialog.h"
#include "shell/helpwindow.h"
#include "shell/menuaccess.h"
#include "widgets/notavailable.h"
#include "shell/screenregistry.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "widgets/statusnote.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

mdi_pet::mdi_pet(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdi_pet"));
    setWindowTitle(QStringLiteral(" Materials Requirements Planning System"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdi_area"));
    m_area->setBackground(QColor(0x5a, 0x6e, 0x82));
    // Each screen keeps its own size: activating the About box must not
    // maximise it because the screen before it was.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Without scroll bars the area's smallest size is that of its largest
    // screen, and tiling screens bigger than their tiles would grow the main
    // window past the desktop. With them the area scrolls instead.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    buildMenu();
    // After a restore every open screen shows data that is gone: close them,
    // so the next opening reads the restored store.
    connect(StoreEvents::instance(), &StoreEvents::storeReplaced, this, &mdi_pet::closeAllScreens);
    // Notes sit in a label of their own: a menu's status tips would wipe a
    // plain status message at once.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lbl_note"));
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->setContentsMargins(0, 0, 8, 0);
    statusBar()->addPermanentWidget(m_note);
    m_noteTimer = new QTimer(this);
    m_noteTimer->setSingleShot(true);
    connect(m_noteTimer, &QTimer::timeout, m_note, &QLabel::clear);
    connect(StatusNote::instance(), &StatusNote::posted, this, &mdi_pet::showNote);
    // Until it is maximised, the window fits the desktop with its status bar.
    QSize size(1200, 800);
    if (const QScreen *desk = screen())
        size = size.boundedTo(desk->availableGeometry().size() - QSize(20, 40));
    resize(size);
}

mdi_pet::~mdi_pet()
{
    m_mrp.close();
}

QAction *mdi_pet::addItem(QMenu *menu, const char *name, const QString &caption, bool hidden)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setVisible(!hidden);
    m_actions.insert(a->objectName(), a);
    if (ScreenRegistry::findByMenuItem(a->objectName())) {
        const QString item = a->objectName();
        connect(a, &QAction::triggered, this, [this, item] {
            if (const ScreenInfo *s = ScreenRegistry::findByMenuItem(item))
                openScreen(s->name);
        });
    }
    return a;
}

namespace {

// The menu tree. A row with a deeper row after it is a submenu; a row without
// a name is a separator.
struct MenuRow
{
    int depth;
    const char *name;
    const char *caption;
    bool hidden = false;
};

const MenuRow kMenu[] = {
    {0, "mnufile", "&File"},
    {1, "mnu_est", "Estimation"},
    {2, "mnu_eff_est", "Effort Estimation"},
    {2, nullptr, nullptr},
    {2, "mnu_costing", "Cost Estimation"},
    {1, nullptr, nullptr},
    {1, "msnu_mats", "Masters"},
    {2, "mnu_cust_master", "Customer Master", true},
    {2, nullptr, nullptr, true},
    {2, "Phonebook", "&Vendor Master"},
    {2, nullptr, nullptr},
    {2, "manu_matl_master", "Maintain Material Master"},
    {1, nullptr, nullptr},
    {1, "mnu_rpts", "Reports"},
    {2, "mnu_reports", "Inventory Reports"},
    {2, nullptr, nullptr},
    {2, "mnu_mrp", "MRP Reports"},
    {1, nullptr, nullptr},
    {1, "mnuexit", "E&xit"},
    {0, "mnu_matls", "&Materials Management"},
    {1, "manu_pos", "Purchase Orders"},
    {1, nullptr, nullptr},
    {1, "manu_receipts", "Material Receipts"},
    {1, nullptr, nullptr},
    {1, "manu_issues", "Material issues"},
    {1, nullptr, nullptr},
    {1, "mnu_enquiry", "Stock Enquiry"},
    {1, nullptr, nullptr},
    {1, "mnu_mat_rets", "Material Returns"},
    {0, "mnu_plng", "Planning"},
    {1, "mnu_reqs", "Pre-Requisites"},
    {2, "mnu_products", "Maintain Products"},
    {2, nullptr, nullptr},
    {2, "mnu_wrokflow", "Maintain Workflow", true},
    {2, nullptr, nullptr, true},
    {2, "mnuboms", "Maintain BOMs"},
    {3, "mnu_bom", "Product BoM"},
    {3, nullptr, nullptr},
    {3, "mnu_sub_bom", "Sub Assembly BoM"},
    {1, nullptr, nullptr, true},
    {1, "mnu_pdn_pgm", "Schedule Production Program", true},
    {1, nullptr, nullptr, true},
    {0, "tools", "&Tools"},
    {1, "mnu_mat_units", "Maintain Material Units"},
    {1, nullptr, nullptr},
    {1, "mnu_mat_cats", "Maintain Material Categories"},
    {1, nullptr, nullptr, true},
    {1, "mnu_prj_types", "Maintain Project Types", true},
    {1, nullptr, nullptr, true},
    {1, "mnu_phase", "Maintain Project Phases", true},
    {1, nullptr, nullptr, true},
    {1, "mnu_tasks", "Maintain Tasks", true},
    {1, "backup", "&Backup && Restore", true},
    {0, "mnu_admn", "&Administration"},
    {1, "setup", "&Setup"},
    {1, nullptr, nullptr},
    {1, "mnuprjs", "Projects"},
    {1, nullptr, nullptr},
    {1, "mnu_users", "User Management"},
    {1, nullptr, nullptr},
    {1, "mnulbls", "Maintain Labels"},
    {1, nullptr, nullptr},
    {1, "mnu_import", "Import..."},
    {0, "mnuwindow", "&Window"},
    {0, "mnuhlp", "Help"},
    {1, "mnuUsrGd", "User Guide"},
    {1, "mnuAbtUs", "About Us"},
};

} // namespace

void mdi_pet::buildMenu()
{
    const int rows = int(std::size(kMenu));
    QMenu *open[4] = {};
    for (int i = 0; i < rows; ++i) {
        const MenuRow &r = kMenu[i];
        QMenu *parent = r.depth > 0 ? open[r.depth - 1] : nullptr;
        if (!r.name) {
            parent->addSeparator()->setVisible(!r.hidden);
            continue;
        }
        const QString name = QString::fromLatin1(r.name);
        const QString caption = QString::fromLatin1(r.caption);
        const bool isMenu = r.depth == 0 || (i + 1 < rows && kMenu[i + 1].depth > r.depth);
        if (isMenu) {
            QMenu *m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            m_actions.insert(name, m->menuAction());
            open[r.depth] = m;
        } else {
            addItem(parent, r.name, caption, r.hidden);
        }
    }

    connect(m_actions.value(QStringLiteral("mnuexit")), &QAction::triggered, this, &mdi_pet::mnuexit_Click);
    m_windowMenu = findChild<QMenu *>(QStringLiteral("mnuwindow"));
    m_goTo = new QAction(QStringLiteral("&Go to Screen…"), this);
    m_goTo->setObjectName(QStringLiteral("mnu_goto"));
    m_goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_goTo->setShortcutContext(Qt::ApplicationShortcut);
    connect(m_goTo, &QAction::triggered, this, &mdi_pet::goToScreen);
    m_cascade = new QAction(QStringLiteral("&Cascade"), this);
    m_cascade->setObjectName(QStringLiteral("mnu_cascade"));
    connect(m_cascade, &QAction::triggered, this, &mdi_pet::cascadeScreens);
    m_tile = new QAction(QStringLiteral("&Tile"), this);
    m_tile->setObjectName(QStringLiteral("mnu_tile"));
    connect(m_tile, &QAction::triggered, this, &mdi_pet::tileScreens);
    for (QAction *a : {m_goTo, m_cascade, m_tile})
        m_actions.insert(a->objectName(), a);
    // The shortcut also lives on the window itself, so it works while the
    // Window menu has never been opened; still one action, one binding.
    addAction(m_goTo);
    // A text box takes Ctrl+K for itself (delete to the end of the line on
    // Linux desktops), which would swallow the shortcut wherever the user is
    // typing; the program's own binding wins.
    qApp->installEventFilter(this);
    connect(m_windowMenu, &QMenu::aboutToShow, this, &mdi_pet::fillWindowMenu);
    fillWindowMenu();
    QAction *guide = m_actions.value(QStringLiteral("mnuUsrGd"));
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    guide->setShortcutContext(Qt::ApplicationShortcut);
    connect(guide, &QAction::triggered, this, &mdi_pet::mnuUsrGd_Click);
}

void mdi_pet::fillWindowMenu()
{
    // clear() deletes only the actions the menu owns: the three fixed ones
    // belong to the window and come back each time.
    m_windowMenu->clear();
    m_windowMenu->addAction(m_goTo);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_cascade);
    m_windowMenu->addAction(m_tile);
    const auto windows = m_area->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    int n = 1;
    for (QMdiSubWindow *w : windows) {
        const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                    : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
        QAction *a = m_windowMenu->addAction(text);
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_area->setActiveSubWindow(w); });
        ++n;
    }
}

void mdi_pet::load()
{
    m_mrp.Conopen();
    const QString role = Session::role().isEmpty() ? QStringLiteral("no role") : Session::role();
    // A permanent label: menu status tips would wipe a plain status message.
    auto *who = new QLabel(QStringLiteral("Signed in as %1 (%2)   ·   Data folder: %3")
                               .arg(Session::userId(), role, QDir::toNativeSeparators(Session::dataDir())),
                           this);
    who->setObjectName(QStringLiteral("lbl_signed_in"));
    statusBar()->addWidget(who);
    for (const QString &name : MenuAccess::disabledMenuItems(Session::role()))
        if (QAction *a = m_actions.value(name))
            a->setEnabled(false);
}

QWidget *mdi_pet::findScreen(const QString &name) const
{
    for (QMdiSubWindow *w : m_area->subWindowList())
        if (w->widget() && w->widget()->objectName() == name)
            return w->widget();
    for (QWidget *w : findChildren<QWidget *>(name, Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            return w;
    return nullptr;
}

QWidget *mdi_pet::openScreen(const QString &name)
{
    if (QWidget *open = findScreen(name)) {
        for (QMdiSubWindow *w : m_area->subWindowList())
            if (w->widget() == open) {
                if (w->isMinimized())
                    w->showNormal();
                m_area->setActiveSubWindow(w);
                w->raise();
                open->setFocus(Qt::OtherFocusReason);
                return open;
            }
        open->raise();
        open->activateWindow();
        return open;
    }
    const ScreenInfo *info = ScreenRegistry::find(name);
    if (!info)
        return nullptr;
    QWidget *screen = info->create ? info->create() : new NotAvailable(info->name, info->caption);
    if (screen->objectName().isEmpty())
        screen->setObjectName(info->name);
    if (screen->windowTitle().isEmpty())
        screen->setWindowTitle(info->caption);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (!info->childWindow) {
        screen->setParent(this, screen->windowFlags() | Qt::Window);
        screen->show();
        return screen;
    }
    // Normal-size windows (About, company details) get a title and a close
    // box only.
    const Qt::WindowFlags flags = info->maximized
        ? Qt::WindowFlags()
        : Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *sub = m_area->addSubWindow(screen, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (info->maximized && info->create) {
        sub->showMaximized();
    } else {
        if (!info->create)
            sub->resize(560, 240);
        // Not maximised even when the screen in front is; placed where the
        // eye expects a dialog, not in the next cascade slot.
        sub->showNormal();
        const QSize room = m_area->viewport()->size() - sub->size();
        sub->move(qMax(0, room.width() / 2), qMax(0, room.height() / 3));
    }
    m_area->setActiveSubWindow(sub);
    return screen;
}

void mdi_pet::mnuexit_Click()
{
    QMdiSubWindow *front = m_area->activeSubWindow();
    if (!front && !m_area->subWindowList().isEmpty())
        front = m_area->subWindowList(QMdiArea::StackingOrder).constLast();
    if (front) {
        front->close();
        return;
    }
    close();
}

void mdi_pet::closeAllScreens()
{
    m_area->closeAllSubWindows();
}

void mdi_pet::arrange(void (QMdiArea::*how)())
{
    // Maximised screens are put back to normal size first: QMdiArea leaves a
    // maximised window maximised and covering the others.
    for (QMdiSubWindow *w : m_area->subWindowList())
        if (w->isMaximized())
            w->showNormal();
    const QSize keep = size();
    const bool wasMaximized = isMaximized();
    (m_area->*how)();
    if (!wasMaximized && size() != keep)
        resize(keep);
}

void mdi_pet::tileScreens()
{
    arrange(&QMdiArea::tileSubWindows);
}

void mdi_pet::cascadeScreens()
{
    arrange(&QMdiArea::cascadeSubWindows);
}

void mdi_pet::showNote(const QString &text)
{
    m_note->setText(text);
    m_note->setToolTip(text);
    m_noteTimer->start(StatusNote::kShowMs);
}

QString mdi_pet::noteText() const
{
    return m_note->text();
}

void mdi_pet::mnuUsrGd_Click()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    static_cast<HelpWindow *>(m_help)->showContents();
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void mdi_pet::goToScreen()
{
    GoToScreenDialog dlg(Session::role(), this);
    const bool chosen = dlg.exec() == QDialog::Accepted && !dlg.chosenScreen().isEmpty();
    // The keyboard comes back to the main window, ready for the next Ctrl+K.
    raise();
    activateWindow();
    if (chosen)
        openScreen(dlg.chosenScreen());
}

bool mdi_pet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_goTo && m_goTo->isEnabled()) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w->window() == this || w->window()->parentWidget() == this)
            && key->keyCombination() == m_goTo->shortcut()[0]) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdi_pet::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program at once; open screens are not
    // asked first.
    m_mrp.close();
    event->accept();
    Session::endProgram(0);
}
