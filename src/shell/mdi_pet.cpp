#include "shell/mdi_pet.h"

#include "shell/gotoscreendialog.h"
#include "shell/helpwindow.h"
#include "widgets/notavailable.h"
#include "shell/screenregistry.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "widgets/screenbase.h"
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
            if (const ScreenEntry *s = ScreenRegistry::findByMenuItem(item))
                openScreen(s->objectName());
        });
    }
    return a;
}

namespace {

// The main window's own rows of the menu: the menus themselves, the commands
// that open no screen, and the items kept hidden. The screens' items come from
// their entries (ScreenEntry::menu) and take their places among these by
// rank; a null parent is the menu bar.
struct MenuRow
{
    const char *parent;
    int rank;
    const char *name;
    const char *text;
    enum Kind { Menu, Command, Hidden } kind;
};

const MenuRow kShellRows[] = {
    {nullptr, 10, "mnufile", "&File", MenuRow::Menu},
    {"mnufile", 10, "mnu_est", "Estimation", MenuRow::Menu},
    {"mnufile", 20, "msnu_mats", "Masters", MenuRow::Menu},
    {"msnu_mats", 10, "mnu_cust_master", "Customer Master", MenuRow::Hidden},
    {"mnufile", 30, "mnu_rpts", "Reports", MenuRow::Menu},
    {"mnufile", 90, "mnuexit", "E&xit", MenuRow::Command},
    {nullptr, 20, "mnu_matls", "&Materials Management", MenuRow::Menu},
    {nullptr, 30, "mnu_plng", "Planning", MenuRow::Menu},
    {"mnu_plng", 10, "mnu_reqs", "Pre-Requisites", MenuRow::Menu},
    {"mnu_reqs", 20, "mnu_wrokflow", "Maintain Workflow", MenuRow::Hidden},
    {"mnu_reqs", 30, "mnuboms", "Maintain BOMs", MenuRow::Menu},
    {"mnu_plng", 20, "mnu_pdn_pgm", "Schedule Production Program", MenuRow::Hidden},
    {nullptr, 40, "tools", "&Tools", MenuRow::Menu},
    {"tools", 30, "mnu_prj_types", "Maintain Project Types", MenuRow::Hidden},
    {"tools", 40, "mnu_phase", "Maintain Project Phases", MenuRow::Hidden},
    {"tools", 50, "mnu_tasks", "Maintain Tasks", MenuRow::Hidden},
    {"tools", 60, "backup", "&Backup && Restore", MenuRow::Hidden},
    {nullptr, 50, "mnu_admn", "&Administration", MenuRow::Menu},
    {nullptr, 60, "mnuwindow", "&Window", MenuRow::Menu},
    {nullptr, 70, "mnuhlp", "Help", MenuRow::Menu},
    {"mnuhlp", 10, "mnuUsrGd", "User Guide", MenuRow::Command},
};

// Menus whose items follow each other without separators.
bool separated(const char *menu)
{
    return menu && qstrcmp(menu, "mnuhlp") != 0;
}

// The rows of one menu in rank order: the shell's and the screens'.
QList<MenuRow> rowsOf(const char *parent)
{
    QList<MenuRow> rows;
    for (const MenuRow &r : kShellRows)
        if (qstrcmp(r.parent, parent) == 0)
            rows << r;
    for (const ScreenEntry *e : ScreenRegistry::all())
        if (e->menu.menu && qstrcmp(e->menu.menu, parent) == 0)
            rows << MenuRow{e->menu.menu, e->menu.rank, e->menu.item, e->menu.text, MenuRow::Command};
    std::stable_sort(rows.begin(), rows.end(), [](const MenuRow &a, const MenuRow &b) { return a.rank < b.rank; });
    return rows;
}

} // namespace

void mdi_pet::buildMenu(QMenu *menu, const char *name)
{
    bool shownBefore = false;
    for (const MenuRow &r : rowsOf(name)) {
        const bool shown = r.kind != MenuRow::Hidden;
        if (shown && shownBefore && separated(name))
            menu->addSeparator();
        shownBefore = shownBefore || shown;
        const QString text = QString::fromLatin1(r.text);
        if (r.kind != MenuRow::Menu) {
            addItem(menu, r.name, text, !shown);
            continue;
        }
        QMenu *m = menu ? menu->addMenu(text) : menuBar()->addMenu(text);
        m->setObjectName(QString::fromLatin1(r.name));
        m->menuAction()->setObjectName(m->objectName());
        m_actions.insert(m->objectName(), m->menuAction());
        buildMenu(m, r.name);
    }
}

void mdi_pet::buildMenu()
{
    buildMenu(nullptr, nullptr);

    connect(m_actions.value(QStringLiteral("mnuexit")), &QAction::triggered, this, &mdi_pet::mnuexit_Click);
    m_windowMenu = findChild<QMenu *>(QStringLiteral("mnuwindow"));
    // The refill below clears the menu, which deletes what it owns: the
    // screens' items belong to the window instead, and come back each time.
    for (QAction *a : m_windowMenu->actions())
        if (!a->isSeparator()) {
            a->setParent(this);
            m_windowItems << a;
        }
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
    if (!m_windowItems.isEmpty()) {
        m_windowMenu->addActions(m_windowItems);
        m_windowMenu->addSeparator();
    }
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
    // An item the role may not use stays in sight, greyed.
    for (const ScreenEntry *e : ScreenRegistry::all())
        if (QAction *a = e->menu.item ? m_actions.value(e->menuItem()) : nullptr)
            a->setEnabled(ScreenRegistry::mayOpen(*e, Session::role()));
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
    const ScreenEntry *info = ScreenRegistry::find(name);
    if (!info)
        return nullptr;
    QWidget *screen = info->create ? info->create() : new NotAvailable(info->objectName(), info->title());
    if (screen->objectName().isEmpty())
        screen->setObjectName(info->objectName());
    if (screen->windowTitle().isEmpty())
        screen->setWindowTitle(info->title());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (info->window == WindowKind::Separate) {
        screen->setParent(this, screen->windowFlags() | Qt::Window);
        screen->show();
        return screen;
    }
    // Normal-size windows (About, company details) get a title and a close
    // box only.
    const bool maximized = info->window == WindowKind::Maximized;
    const Qt::WindowFlags flags = maximized
        ? Qt::WindowFlags()
        : Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *sub = m_area->addSubWindow(screen, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (maximized && info->create) {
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
    // Called once the store was replaced: what the screens hold belongs to
    // the store that is gone, so there is nothing left to ask about.
    for (QMdiSubWindow *w : m_area->subWindowList())
        if (auto *s = qobject_cast<ScreenBase *>(w->widget()))
            s->closeDiscarding();
    m_area->closeAllSubWindows();
}

QList<ScreenBase *> mdi_pet::screensWithTyping() const
{
    QList<ScreenBase *> out;
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder))
        if (auto *s = qobject_cast<ScreenBase *>(w->widget()); s && !s->escapeCloses())
            out << s;
    for (ScreenBase *s : findChildren<ScreenBase *>(QString(), Qt::FindDirectChildrenOnly))
        if (s->isWindow() && s->isVisible() && !s->escapeCloses())
            out << s;
    return out;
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
    // Closing the main window ends the program: one question first when
    // screens hold typing that is not saved, naming them.
    QStringList titles;
    for (const ScreenBase *s : screensWithTyping())
        titles << s->windowTitle();
    if (!ScreenBase::askToLoseTyping(titles, true)) {
        event->ignore();
        return;
    }
    m_mrp.close();
    event->accept();
    Session::endProgram(0);
}
