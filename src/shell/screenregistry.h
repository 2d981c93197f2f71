#pragma once
#include <QList>
#include <QString>
#include <initializer_list>

#include "base/roles.h"

class QWidget;

// How the main window shows a screen.
enum class WindowKind {
    Maximized, // a child window of the main window, opened maximised
    Normal,    // a child window at its own size with a title and a close box only
    Separate,  // a window of its own beside the main window
};

// Where the main menu offers a screen: the item `item` with the text `text`
// in the menu whose objectName is `menu`, at `rank` among that menu's rows
// (the main window's own rows, submenus and commands, have ranks too: see
// mdi_pet.cpp). Separators come between the visible rows by themselves. A
// screen without a place has no visible menu item; Go to Screen reaches it.
struct MenuPlace
{
    const char *menu = nullptr;
    int rank = 0;
    const char *item = nullptr;
    const char *text = nullptr;
};

// One screen as its area registers it: everything the shell needs to list it,
// put it in the menu, decide who may open it and open it. The screen's own
// constructor takes its objectName and window title from here.
struct ScreenEntry
{
    const char *name = nullptr;    // window objectName: frm_matls
    const char *caption = nullptr; // window title (UTF-8): "Maintain Material Master"
    MenuPlace menu;
    Permission access = Permission::OpenAnything; // who may open it (base/roles.cpp)
    WindowKind window = WindowKind::Maximized;
    QWidget *(*create)() = nullptr;

    QString objectName() const { return QString::fromLatin1(name); }
    QString title() const { return QString::fromUtf8(caption); }
    // The menu item's objectName; empty when no visible item leads here.
    QString menuItem() const { return QString::fromLatin1(menu.item); }
};

// The catalogue of screens: what the areas registered at start, in the order
// they did. The menu, Go to Screen and the window that opens screens read it.
class ScreenRegistry
{
public:
    // An area's screens; the entries live as long as the program. An entry
    // registered again (a test registering one area twice) replaces itself.
    static void add(std::initializer_list<const ScreenEntry *> entries);
    static const QList<const ScreenEntry *> &all();
    static const ScreenEntry *find(const QString &name);
    static const ScreenEntry *findByMenuItem(const QString &menuItem);
    // Whether a user of the stored role name may open the screen; the menu
    // greys its item otherwise.
    static bool mayOpen(const ScreenEntry &screen, const QString &role);
};
