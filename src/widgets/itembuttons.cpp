/*
 * Builds the save and delete tool buttons of editing screens and tags each with a string property
 * under one key, "save" or "delete", so other code can tell them apart from ordinary buttons
 * through isItemButton and isSaveButton. markSave puts the same "save" tag on any button, and the
 * save button's icon is drawn in code, not loaded from a file.
 */
#include "widgets/itembuttons.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

// Property name shared by every setter and test below; a button with no value under it counts as
// neither kind.
const char *const kSaveRole = "quelloraItemButton";

// An arrow down into a tray: "put it away". Drawn, so it looks the same on
// every platform and scales with the device pixel ratio.
QIcon saveArrowIcon()
{
    QIcon icon;
    // One pixmap per size lets QIcon pick the one nearest the requested icon size.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 16-unit grid: at 32 px s is 2, so the tray bottom at 14
        // units lands at 28 px.
        const qreal s = size / 16.0;
        const QColor ink(0x1f, 0x5f, 0xa8);
        QPen pen(ink, 1.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // tray
        QPainterPath tray;
        tray.moveTo(2 * s, 9.5 * s);
        tray.lineTo(2 * s, 14 * s);
        tray.lineTo(14 * s, 14 * s);
        tray.lineTo(14 * s, 9.5 * s);
        p.drawPath(tray);
        // shaft and head
        p.drawLine(QPointF(8 * s, 1.5 * s), QPointF(8 * s, 10 * s));
        QPainterPath head;
        head.moveTo(4.5 * s, 6.8 * s);
        head.lineTo(8 * s, 10.6 * s);
        head.lineTo(11.5 * s, 6.8 * s);
        p.drawPath(head);
        icon.addPixmap(pm);
    }
    return icon;
}

QToolButton *makeButton(QWidget *parent, const QString &text, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumSize(30, 28);
    return b;
}

} // namespace

QToolButton *ItemButtons::save(QWidget *parent)
{
    auto *b = makeButton(parent, QStringLiteral("q"), QStringLiteral("Save"));
    b->setIcon(saveArrowIcon());
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setProperty(kSaveRole, QStringLiteral("save"));
    return b;
}

QToolButton *ItemButtons::remove(QWidget *parent)
{
    auto *b = makeButton(parent, QStringLiteral("X"), QStringLiteral("Delete"));
    QFont f = b->font();
    f.setWeight(QFont::Black);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    b->setFont(f);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setProperty(kSaveRole, QStringLiteral("delete"));
    // Starts disabled; the screen has to enable it.
    b->setEnabled(false);
    return b;
}

void ItemButtons::markSave(QAbstractButton *button)
{
    button->setProperty(kSaveRole, QStringLiteral("save"));
}

bool ItemButtons::isItemButton(const QWidget *widget)
{
    // Any value counts, so both the "save" and "delete" tags, or any other string set under the
    // key, make this true.
    return widget && widget->property(kSaveRole).isValid();
}

bool ItemButtons::isSaveButton(const QWidget *widget)
{
    return widget && widget->property(kSaveRole).toString() == QLatin1String("save");
}
