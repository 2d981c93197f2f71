#pragma once
#include "support/modalguard.h"
#include "widgets/listview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

// Drives a screen the way a user does, finding its controls by name.
namespace ScreenDriver {

template<class T>
T *control(QWidget *screen, const char *name)
{
    T *c = screen->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s of the expected kind", name);
    return c;
}

// Shows and activates the window so focus and clicks behave as on a desk.
inline void show(QWidget *screen)
{
    ModalGuard::install();
    screen->resize(1200, 800);
    screen->show();
    QApplication::setActiveWindow(screen);
    if (!QTest::qWaitForWindowActive(screen))
        qWarning("window not active");
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A real double-click on the row: a first click, then the double one.
inline void doubleClickRow(ListView *list, int row)
{
    const QRect r = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

inline QStringList texts(ListView *list, int col)
{
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, col);
    return out;
}

} // namespace ScreenDriver
