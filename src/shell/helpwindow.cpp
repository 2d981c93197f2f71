/*
 * Shows the user guide, a set of pages under :/docs in the Qt resources, in a browser window of
 * its own with Contents, Back and Close buttons. The constructor only builds and wires the window
 * and loads no page, so showContents must be called to display anything.
 */
#include "shell/helpwindow.h"

#include "base/resources.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quellora User Guide"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("help_browser"));
    // Links are not handed to the desktop's web browser.
    m_browser->setOpenExternalLinks(false);
    // Relative names inside the pages resolve against :/docs.
    m_browser->setSearchPaths({QStringLiteral(":/docs")});
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto *back = new QPushButton(QStringLiteral("&Back"), this);
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the guide like any other screen, wherever the focus is in it.
    auto *esc = new QAction(this);
    esc->setObjectName(QStringLiteral("act_close_guide"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcut fires while any widget in this window has the focus.
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
    // Back starts greyed because there is no history yet; backwardAvailable enables it once there
    // is.
    back->setEnabled(false);
    auto *bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addStretch();
    bar->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_browser);
    resize(820, 640);
}

void HelpWindow::showContents()
{
    // The guide's resources are registered before their qrc URL is loaded, on every call.
    initQuelloraResources();
    m_browser->setSource(QUrl(QStringLiteral("qrc:/docs/user-guide.html")));
}
