#pragma once
#include <QHash>
#include <QMainWindow>

#include "db/mrpclass.h"

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QMdiSubWindow;
class QMenu;
class ScreenBase;

// The main window: the frame whose client area holds every screen, and the
// menu that opens them.
class mdi_pet : public QMainWindow
{
    Q_OBJECT
public:
    explicit mdi_pet(QWidget *parent = nullptr);
    ~mdi_pet() override;

    // Opens the window's connection and greys the items the role may not use.
    void load();

    QAction *menuAction(const QString &name) const { return m_actions.value(name); }
    QMdiArea *mdiArea() const { return m_area; }

    // Shows the screen, loading it first unless it is open already (then it
    // comes to the front). Returns the screen's widget.
    QWidget *openScreen(const QString &name);
    // The open screen of that name, or nullptr.
    QWidget *findScreen(const QString &name) const;

public slots:
    void mnuexit_Click();
    void mnuUsrGd_Click();
    void goToScreen();
    // Closes every open screen, e.g. after the store was replaced by a restore.
    void closeAllScreens();
    // Arranges the open screens inside the window, which keeps its size.
    void tileScreens();
    void cascadeScreens();
    // Shows a short note (StatusNote) in the status bar for a few seconds.
    void showNote(const QString &text);
    QString noteText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    // The rows of the menu named `name` (the menu bar: null), into `menu`.
    void buildMenu(QMenu *menu, const char *name);
    void fillWindowMenu();
    void arrange(void (QMdiArea::*how)());
    // Open screens whose typed entries would be lost by closing them.
    QList<ScreenBase *> screensWithTyping() const;
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, bool hidden = false);

    MRPClass m_mrp;
    QMdiArea *m_area = nullptr;
    QMenu *m_windowMenu = nullptr;
    // Made once: a shortcut bound by two actions fires neither.
    QAction *m_goTo = nullptr;
    QAction *m_cascade = nullptr;
    QAction *m_tile = nullptr;
    // The screens' own items of the Window menu (ScreenEntry::menu), kept
    // across its refills.
    QList<QAction *> m_windowItems;
    QLabel *m_note = nullptr;
    QTimer *m_noteTimer = nullptr;
    QHash<QString, QAction *> m_actions;
    QWidget *m_help = nullptr;
};
