#pragma once
#include <QHash>
#include <QMainWindow>

#include "db/mrpclass.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void fillWindowMenu();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, bool hidden = false);

    MRPClass m_mrp;
    QMdiArea *m_area = nullptr;
    QMenu *m_windowMenu = nullptr;
    QHash<QString, QAction *> m_actions;
    QWidget *m_help = nullptr;
};
