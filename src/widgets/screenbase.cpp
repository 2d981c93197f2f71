#include "widgets/screenbase.h"
#include "widgets/storeguard.h"

#include "db/db.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QSettings>
#include <QShowEvent>
#include <algorithm>

namespace {
bool g_layoutMemory = true;
QString g_settingsFile;
} // namespace

ScreenBase::ScreenBase(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
}

ScreenBase::~ScreenBase()
{
    // A child window's frame may delete us without a close event of our own.
    if (m_loaded)
        saveLayout();
}

void ScreenBase::setLayoutMemory(bool on)
{
    g_layoutMemory = on;
}

bool ScreenBase::layoutMemory()
{
    return g_layoutMemory;
}

void ScreenBase::setLayoutSettingsFile(const QString &path)
{
    g_settingsFile = path;
}

bool ScreenBase::guard(const std::function<void()> &fn)
{
    return StoreGuard::run(fn);
}

std::function<void()> ScreenBase::guarded(std::function<void()> fn)
{
    return [fn = std::move(fn)] { StoreGuard::run(fn); };
}

bool ScreenBase::load(bool withReportStore)
{
    mrp.Conopen();
    if (!mrp.isOpen())
        return false;
    if (withReportStore) {
        if (!rep)
            rep = std::make_unique<rep_class>();
        rep->rConopen();
        if (!rep->isOpen())
            return false;
    }
    restoreLayout();
    m_loaded = true;
    return true;
}

std::unique_ptr<QSettings> ScreenBase::settings() const
{
    if (!g_settingsFile.isEmpty())
        return std::make_unique<QSettings>(g_settingsFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Quellora"), QStringLiteral("Quellora"));
}

void ScreenBase::restoreLayout()
{
    if (!g_layoutMemory || objectName().isEmpty())
        return;
    auto s = settings();
    s->beginGroup(QStringLiteral("screens/") + objectName());
    const QSize size = s->value(QStringLiteral("size")).toSize();
    if (size.isValid() && size.width() > 50 && size.height() > 50)
        resize(size);
    const auto lists = findChildren<ListView *>();
    for (ListView *list : lists) {
        if (list->objectName().isEmpty())
            continue;
        const QByteArray state = s->value(QStringLiteral("columns/") + list->objectName()).toByteArray();
        // A list whose columns changed since then keeps its defaults.
        if (!state.isEmpty() && s->value(QStringLiteral("columnCount/") + list->objectName()).toInt()
                                    == list->header()->count())
            list->header()->restoreState(state);
    }
    s->endGroup();
}

void ScreenBase::saveLayout()
{
    if (!g_layoutMemory || objectName().isEmpty())
        return;
    auto s = settings();
    s->beginGroup(QStringLiteral("screens/") + objectName());
    // A maximised window's size says nothing about the size the user chose.
    const bool inMaximizedFrame = parentWidget() && parentWidget()->inherits("QMdiSubWindow")
                                  && parentWidget()->isMaximized();
    if (!isMaximized() && !inMaximizedFrame)
        s->setValue(QStringLiteral("size"), size());
    const auto lists = findChildren<ListView *>();
    for (ListView *list : lists) {
        if (list->objectName().isEmpty())
            continue;
        s->setValue(QStringLiteral("columns/") + list->objectName(), list->header()->saveState());
        s->setValue(QStringLiteral("columnCount/") + list->objectName(), list->header()->count());
    }
    s->endGroup();
}

bool ScreenBase::escapeCloses() const
{
    switch (m_escape) {
    case Escape::Ignore: return false;
    case Escape::Close: return true;
    case Escape::Auto: break;
    }
    const auto buttons = findChildren<QAbstractButton *>();
    return std::none_of(buttons.begin(), buttons.end(),
                        [](const QAbstractButton *b) { return ItemButtons::isSaveButton(b); });
}

void ScreenBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (escapeCloses())
            closeScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenBase::closeScreen()
{
    // In a child window the frame around us is what closes.
    if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
        parentWidget()->close();
    else
        close();
}

void ScreenBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_autoTabOrder)
            setTabOrderTopToBottom();
    }
}

void ScreenBase::closeEvent(QCloseEvent *event)
{
    saveLayout();
    QWidget::closeEvent(event);
}

void ScreenBase::setTabOrderTopToBottom()
{
    if (layout())
        layout()->activate();
    struct Item
    {
        QWidget *w;
        QRect r;
    };
    QList<Item> items;
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || w->focusProxy())
            continue;
        // Inner parts of composite controls (the line edit of a combo, the
        // viewport of a list) follow their owner.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != this && !inner; p = p->parentWidget())
            inner = p->inherits("QComboBox") || p->inherits("QAbstractSpinBox")
                    || p->inherits("QAbstractItemView") || p->inherits("QTextEdit")
                    || p->inherits("QPlainTextEdit");
        if (inner)
            continue;
        items.append({w, QRect(w->mapTo(this, QPoint(0, 0)), w->size())});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.r.top() < b.r.top(); });
    // Rows: controls whose vertical centre lies within the first control's
    // height belong to its row.
    QList<QWidget *> order;
    for (int i = 0; i < items.size();) {
        const QRect first = items.at(i).r;
        int j = i;
        QList<Item> row;
        while (j < items.size() && items.at(j).r.center().y() <= first.bottom())
            row.append(items.at(j++));
        if (row.isEmpty())
            row.append(items.at(j++));
        std::stable_sort(row.begin(), row.end(),
                         [](const Item &a, const Item &b) { return a.r.left() < b.r.left(); });
        for (const Item &it : row)
            order.append(it.w);
        i = j;
    }
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}
