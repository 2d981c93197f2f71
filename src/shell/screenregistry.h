#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every screen of the program: its window name, caption, the menu item that
// opens it (empty when none is visible) and, once its area has been built, the
// function that makes it.
struct ScreenInfo
{
    QString name;        // frm_matls
    QString caption;     // "Maintain Material Master"
    QString menuItem;    // manu_matl_master; empty for screens without a visible item
    QStringList roles;   // for screens without a visible item: the roles that may
                         // open them (a role outside the four names always may);
                         // empty = everybody
    std::function<QWidget *()> create; // empty until the screen exists
    bool childWindow = true; // false: a separate top-level window (backup)
    bool maximized = true;   // child windows open maximised unless said otherwise
};

class ScreenRegistry
{
public:
    static QList<ScreenInfo> &all();
    static ScreenInfo *find(const QString &name);
    static ScreenInfo *findByMenuItem(const QString &menuItem);
    // Gives a screen of the catalogue its factory (and window kind).
    static void provide(const QString &name, std::function<QWidget *()> create);
};
