#pragma once
#include <QString>
#include <QStringList>

struct ScreenInfo;

// What a role may use: the menu items greyed for it, and which screens
// without a visible menu item it may open.
namespace MenuAccess {

// Menu item names disabled for the role (exact role names, letter case
// counts; any other role disables nothing).
QStringList disabledMenuItems(const QString &role);

// Whether the role may open the screen: through its menu item's enabled state,
// or, for screens no visible item leads to, the screen's own list of roles.
bool mayOpen(const ScreenInfo &screen, const QString &role);

} // namespace MenuAccess
