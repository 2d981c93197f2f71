/*
 * Keeps the program-wide list of registered screen entries in registration order and finds them by
 * linear scan, by name or by menu item. mayOpen hands the entry's access setting to Roles::may.
 */
#include "shell/screenregistry.h"

namespace {

QList<const ScreenEntry *> &entries()
{
    // The list is built on the first call, so add works whenever it is first called.
    static QList<const ScreenEntry *> list;
    return list;
}

} // namespace

void ScreenRegistry::add(std::initializer_list<const ScreenEntry *> added)
{
    for (const ScreenEntry *e : added) {
        bool replaced = false;
        // The list slot is taken by reference, so a same-named entry is overwritten where it
        // stands and keeps its place in the order.
        for (const ScreenEntry *&known : entries())
            if (qstrcmp(known->name, e->name) == 0) {
                known = e;
                replaced = true;
            }
        if (!replaced)
            entries().append(e);
    }
}

const QList<const ScreenEntry *> &ScreenRegistry::all()
{
    return entries();
}

const ScreenEntry *ScreenRegistry::find(const QString &name)
{
    for (const ScreenEntry *e : entries())
        if (name == QLatin1String(e->name))
            return e;
    return nullptr;
}

const ScreenEntry *ScreenRegistry::findByMenuItem(const QString &menuItem)
{
    // An empty name returns null, so it can never match an entry whose menu item is an empty
    // string.
    if (menuItem.isEmpty())
        return nullptr;
    for (const ScreenEntry *e : entries())
        if (e->menu.item && menuItem == QLatin1String(e->menu.item))
            return e;
    return nullptr;
}

bool ScreenRegistry::mayOpen(const ScreenEntry &screen, const QString &role)
{
    return Roles::may(role, screen.access);
}
