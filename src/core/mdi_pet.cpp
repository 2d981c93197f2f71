/*
 * The program's main window: an MDI area that holds the screens, a menu bar built once in the
 * constructor, and a Window menu rebuilt each time it opens. Each menu and menu item is stored in
 * m_actions under its object name. load() disables the names MenuAccess lists for the signed-in
 * role, so it has effect only after sign-in and after buildMenu(). Items that ScreenRegistry knows
 * by menu item open their screen through openScreen(). openScreen() brings forward an open screen
 * of that name, or creates one as an MDI child or as a separate top-level window. m_mrp is opened
 * in load() and closed on window close and in the destructor.
 */
#include "core/mdi_pet.h"

#include "core/gotoscreendialog.h"
#include "core/helpwindow.h"
#include "core/menuaccess.h"
#include "core/notavailable.h"
#include "core/screenregistry.h"
#include "core/session.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QStatusBar>

// registerAllScreens() runs before buildMenu() because addItem() connects an action only when the
// registry already knows its menu item.
mdi_pet::mdi_pet(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdi_pet"));
    setWindowTitle(QStringLiteral(" Materials Requirements Planning System"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdi_area"));
    m_area->setBackground(QColor(0x5a, 0x6e, 0x82));
    setCentralWidget(m_area);
    registerAllScreens();
    buildMenu();
    resize(1200, 800);
}

mdi_pet::~mdi_pet()
{
    m_mrp.close();
}

// Every item is recorded in m_actions, hidden ones included, so load() can disable it by name. The
// lambda captures the item's name and looks the screen up again when triggered, rather than
// keeping the pointer found now. Items the registry does not know get no handler here.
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

// Separators are not recorded in m_actions, so load() never touches them.
void mdi_pet::addSeparator(QMenu *menu, bool hidden)
{
    menu->addSeparator()->setVisible(!hidden);
}

void mdi_pet::buildMenu()
{
    QMenuBar *bar = menuBar();
    // submenu and top differ only in where the menu is added. Both give the menu and its action
    // the same object name and record the action, so load() can disable a whole menu by that name.
    auto submenu = [this](QMenu *parent, const char *name, const QString &caption) {
        QMenu *m = parent->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_actions.insert(m->objectName(), m->menuAction());
        return m;
    };
    auto top = [this, bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_actions.insert(m->objectName(), m->menuAction());
        return m;
    };

    QMenu *file = top("mnufile", QStringLiteral("&File"));
    QMenu *est = submenu(file, "mnu_est", QStringLiteral("Estimation"));
    addItem(est, "mnu_eff_est", QStringLiteral("Effort Estimation"));
    addSeparator(est);
    addItem(est, "mnu_costing", QStringLiteral("Cost Estimation"));
    addSeparator(file);
    QMenu *masters = submenu(file, "msnu_mats", QStringLiteral("Masters"));
    addItem(masters, "mnu_cust_master", QStringLiteral("Customer Master"), true);
    addSeparator(masters, true);
    // Object names here are the lookup keys for m_actions, MenuAccess and ScreenRegistry. A
    // renamed item loses both its screen and its role rule, so names such as Phonebook must stay
    // as written.
    addItem(masters, "Phonebook", QStringLiteral("&Vendor Master"));
    addSeparator(masters);
    addItem(masters, "manu_matl_master", QStringLiteral("Maintain Material Master"));
    addSeparator(file);
    QMenu *rpts = submenu(file, "mnu_rpts", QStringLiteral("Reports"));
    addItem(rpts, "mnu_reports", QStringLiteral("Inventory Reports"));
    addSeparator(rpts);
    addItem(rpts, "mnu_mrp", QStringLiteral("MRP Reports"));
    addSeparator(file);
    // Exit has its own handler, which closes the front screen first.
    QAction *exit = addItem(file, "mnuexit", QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &mdi_pet::mnuexit_Click);

    QMenu *matls = top("mnu_matls", QStringLiteral("&Materials Management"));
    addItem(matls, "manu_pos", QStringLiteral("Purchase Orders"));
    addSeparator(matls);
    addItem(matls, "manu_receipts", QStringLiteral("Material Receipts"));
    addSeparator(matls);
    addItem(matls, "manu_issues", QStringLiteral("Material issues"));
    addSeparator(matls);
    addItem(matls, "mnu_enquiry", QStringLiteral("Stock Enquiry"));
    addSeparator(matls);
    addItem(matls, "mnu_mat_rets", QStringLiteral("Material Returns"));

    QMenu *plng = top("mnu_plng", QStringLiteral("Planning"));
    QMenu *reqs = submenu(plng, "mnu_reqs", QStringLiteral("Pre-Requisites"));
    addItem(reqs, "mnu_products", QStringLiteral("Maintain Products"));
    addSeparator(reqs);
    addItem(reqs, "mnu_wrokflow", QStringLiteral("Maintain Workflow"), true);
    addSeparator(reqs, true);
    QMenu *boms = submenu(reqs, "mnuboms", QStringLiteral("Maintain BOMs"));
    addItem(boms, "mnu_bom", QStringLiteral("Product BoM"));
    addSeparator(boms);
    addItem(boms, "mnu_sub_bom", QStringLiteral("Sub Assembly BoM"));
    addSeparator(plng, true);
    addItem(plng, "mnu_pdn_pgm", QStringLiteral("Schedule Production Program"), true);
    addSeparator(plng, true);

    QMenu *tools = top("tools", QStringLiteral("&Tools"));
    addItem(tools, "mnu_mat_units", QStringLiteral("Maintain Material Units"));
    addSeparator(tools);
    addItem(tools, "mnu_mat_cats", QStringLiteral("Maintain Material Categories"));
    addSeparator(tools, true);
    addItem(tools, "mnu_prj_types", QStringLiteral("Maintain Project Types"), true);
    addSeparator(tools, true);
    addItem(tools, "mnu_phase", QStringLiteral("Maintain Project Phases"), true);
    addSeparator(tools, true);
    addItem(tools, "mnu_tasks", QStringLiteral("Maintain Tasks"), true);
    addItem(tools, "backup", QStringLiteral("&Backup && Restore"), true);

    QMenu *admn = top("mnu_admn", QStringLiteral("&Administration"));
    addItem(admn, "setup", QStringLiteral("&Setup"));
    addSeparator(admn);
    addItem(admn, "mnuprjs", QStringLiteral("Projects"));
    addSeparator(admn);
    addItem(admn, "mnu_users", QStringLiteral("User Management"));
    addSeparator(admn);
    addItem(admn, "mnulbls", QStringLiteral("Maintain Labels"));

    m_windowMenu = top("mnuwindow", QStringLiteral("&Window"));
    // Rebuilt on every aboutToShow so the list of open screens and the check mark on the active
    // one are current. It is also filled once here, so Go to Screen and its shortcut exist before
    // the menu is first opened.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &mdi_pet::fillWindowMenu);
    fillWindowMenu();

    QMenu *hlp = top("mnuhlp", QStringLiteral("Help"));
    QAction *guide = addItem(hlp, "mnuUsrGd", QStringLiteral("User Guide"));
    // ApplicationShortcut makes F1 work from any window of the program, top-level screens
    // included.
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    guide->setShortcutContext(Qt::ApplicationShortcut);
    connect(guide, &QAction::triggered, this, &mdi_pet::mnuUsrGd_Click);
    addItem(hlp, "mnuAbtUs", QStringLiteral("About Us"));
}

// Rebuilds from scratch: Go to Screen, Cascade and Tile, then one checkable entry for each open
// MDI window, in the area's list order.
void mdi_pet::fillWindowMenu()
{
    m_windowMenu->clear();
    QAction *go = m_windowMenu->addAction(QStringLiteral("&Go to Screen…"));
    go->setObjectName(QStringLiteral("mnu_goto"));
    go->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    go->setShortcutContext(Qt::ApplicationShortcut);
    connect(go, &QAction::triggered, this, &mdi_pet::goToScreen);
    // Shortcuts of a menu's actions only work while the action lives in a
    // widget; keep it on the window too.
    addAction(go);
    m_windowMenu->addSeparator();
    QAction *cascade = m_windowMenu->addAction(QStringLiteral("&Cascade"));
    connect(cascade, &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    QAction *tile = m_windowMenu->addAction(QStringLiteral("&Tile"));
    connect(tile, &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    const auto windows = m_area->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    int n = 1;
    for (QMdiSubWindow *w : windows) {
        // Only the first nine entries get an & accelerator, because the key after & is a single
        // digit; without this rule, entry 10 would take 1 again. Example: n = 3 with title Stock
        // gives "&3 Stock".
        const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                                    : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
        QAction *a = m_windowMenu->addAction(text);
        a->setCheckable(true);
        a->setChecked(w == m_area->activeSubWindow());
        // Captures the subwindow pointer. The entries are rebuilt before each showing, so the
        // entry of a closed window cannot be chosen.
        connect(a, &QAction::triggered, this, [this, w] { m_area->setActiveSubWindow(w); });
        ++n;
    }
}

// Opens m_mrp, then shows the user, the role (or "no role") and the data folder in the status bar.
// It then disables each listed menu item or menu; a listed name with no action is skipped, because
// value() returns null.
void mdi_pet::load()
{
    m_mrp.Conopen();
    const QString role = Session::role().isEmpty() ? QStringLiteral("no role") : Session::role();
    statusBar()->showMessage(QStringLiteral("Signed in as %1 (%2)   ·   Data folder: %3")
                                 .arg(Session::userId(), role, QDir::toNativeSeparators(Session::dataDir())));
    for (const QString &name : MenuAccess::disabledMenuItems(Session::role()))
        if (QAction *a = m_actions.value(name))
            a->setEnabled(false);
}

// Looks first among the MDI subwindows, by the object name of the widget each holds, then among
// direct children that are visible top-level windows. These are the two ways openScreen() places a
// screen. A hidden top-level child is not found, so opening that screen again makes a new one.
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
    // A screen already open in the MDI area is activated in its subwindow; a top-level one is
    // raised and activated.
    if (QWidget *open = findScreen(name)) {
        for (QMdiSubWindow *w : m_area->subWindowList())
            if (w->widget() == open) {
                m_area->setActiveSubWindow(w);
                return open;
            }
        open->raise();
        open->activateWindow();
        return open;
    }
    const ScreenInfo *info = ScreenRegistry::find(name);
    if (!info)
        return nullptr;
    // A registry entry without a factory gets a NotAvailable placeholder built from its name and
    // caption.
    QWidget *screen = info->create ? info->create() : new NotAvailable(info->name, info->caption);
    // The name and title come from the registry only when the screen left them empty. The object
    // name is what findScreen() matches on later.
    if (screen->objectName().isEmpty())
        screen->setObjectName(info->name);
    if (screen->windowTitle().isEmpty())
        screen->setWindowTitle(info->caption);
    // WA_DeleteOnClose on both the screen and its subwindow makes closing free them, so
    // findScreen() stops finding them.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    if (!info->childWindow) {
        // Parenting with Qt::Window makes the screen a separate window owned by the main window,
        // which findScreen() then finds among the direct children.
        screen->setParent(this, Qt::Window);
        screen->show();
        return screen;
    }
    QMdiSubWindow *sub = m_area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Only a real screen marked maximized opens maximised. A placeholder is sized 560 by 240. A
    // screen not marked maximized loses its maximise button, while a placeholder for a maximized
    // entry keeps it.
    if (info->maximized && info->create) {
        sub->showMaximized();
    } else {
        if (!info->create)
            sub->resize(560, 240);
        if (!info->maximized)
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        sub->show();
    }
    m_area->setActiveSubWindow(sub);
    return screen;
}

// Exit closes the front screen: the active one, or else the top of the stacking order. It closes
// the main window only when no screen is left, so repeated Exit closes the screens one at a time.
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

// The help window is made once, kept in m_help, and shown at its contents each time.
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
    if (dlg.exec() == QDialog::Accepted && !dlg.chosenScreen().isEmpty())
        openScreen(dlg.chosenScreen());
}

// m_mrp is closed before Session::endProgram is called with exit code 0. The event is accepted, so
// the window closes.
void mdi_pet::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program at once; open screens are not
    // asked first.
    m_mrp.close();
    event->accept();
    Session::endProgram(0);
}
