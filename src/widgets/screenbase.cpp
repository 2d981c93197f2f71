#include "widgets/screenbase.h"
#include "widgets/storeguard.h"

#include "base/messages.h"
#include "db/db.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "widgets/statusnote.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QShowEvent>
#include <QTextEdit>
#include <QTime>
#include <QToolBar>
#include <algorithm>

namespace {
bool g_layoutMemory = true;
QString g_settingsFile;

// The entry control a widget belongs to: the line edit inside a drop-down or
// a date box, the viewport of a text box, belong to their owner.
QWidget *entryOwner(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return nullptr;
    QWidget *p = w->parentWidget();
    if (p && (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)
              || qobject_cast<QTextEdit *>(p) || qobject_cast<QPlainTextEdit *>(p)))
        return p;
    return w;
}

bool isEntry(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w);
}

QString entryValue(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    return {};
}

} // namespace

// Watches what the user types into the screen's entry controls, and which
// button clicks wrote to the store.
class ScreenBase::Typing : public QObject
{
public:
    explicit Typing(ScreenBase *screen)
        : QObject(screen)
        , m_screen(screen)
    {
    }

    // Value each box held before the user's first key in it since the last
    // save.
    QList<std::pair<QPointer<QWidget>, QString>> typedFrom;

    bool touched(const QWidget *w) const
    {
        return std::any_of(typedFrom.cbegin(), typedFrom.cend(), [w](const auto &p) { return p.first == w; });
    }
    qint64 writtenAtPress = -1;
    QString savedWhat;
    QString named; // what the save handler said it saved

    void watch(QWidget *w)
    {
        w->installEventFilter(this);
        if (auto *a = qobject_cast<QAbstractScrollArea *>(w))
            a->viewport()->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        bool edits = false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu: // its Paste, Cut, Delete
        case QEvent::Drop:
            edits = true;
            break;
        case QEvent::MouseButtonPress: // X11 pastes the selection on a middle click
            edits = static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
            break;
        default: break;
        }
        if (edits) {
            if (QWidget *owner = entryOwner(watched); owner && !touched(owner))
                typedFrom.append({owner, entryValue(owner)});
        }
        return false;
    }

    bool unsaved() const
    {
        return std::any_of(typedFrom.cbegin(), typedFrom.cend(),
                           [](const auto &p) { return p.first && entryValue(p.first) != p.second; });
    }

    // The text that names the row being saved: the first filled box in the
    // screen's tab order holding more than a figure (a code, a name, a number
    // of a document), since hours or a quantity name nothing.
    QString firstFilledBox() const
    {
        for (QWidget *w = m_screen->nextInFocusChain(); w && w != m_screen; w = w->nextInFocusChain()) {
            if (!m_screen->isAncestorOf(w))
                break;
            if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            const bool box = qobject_cast<QLineEdit *>(w)
                             || (qobject_cast<QComboBox *>(w) && static_cast<QComboBox *>(w)->isEditable());
            if (!box)
                continue;
            const QString t = entryValue(w).simplified();
            bool figure = false;
            t.toDouble(&figure);
            if (!t.isEmpty() && !figure)
                return t.size() > 40 ? t.left(39) + QChar(0x2026) : t;
        }
        return {};
    }

private:
    ScreenBase *m_screen;
};

ScreenBase::ScreenBase(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_typing(std::make_unique<Typing>(this))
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

std::unique_ptr<QSettings> ScreenBase::settings()
{
    if (!g_settingsFile.isEmpty())
        return std::make_unique<QSettings>(g_settingsFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Quellora"), QStringLiteral("Quellora"));
}

QVariant ScreenBase::rememberedChoice(const QString &key, const QVariant &otherwise)
{
    if (!g_layoutMemory)
        return otherwise;
    return settings()->value(QStringLiteral("choices/") + key, otherwise);
}

void ScreenBase::rememberChoice(const QString &key, const QVariant &value)
{
    if (g_layoutMemory)
        settings()->setValue(QStringLiteral("choices/") + key, value);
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
    return m_escape == Escape::Close || !hasUnsavedTyping();
}

bool ScreenBase::hasUnsavedTyping() const
{
    return m_typing && m_typing->unsaved();
}

void ScreenBase::markTypingSaved()
{
    if (m_typing)
        m_typing->typedFrom.clear();
}

void ScreenBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        closeScreen(); // the close itself asks when typing would be lost
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenBase::noteSaved(const QString &what)
{
    if (m_typing)
        m_typing->named = what;
}

void ScreenBase::refuse(const Refusal &refusal)
{
    refuse(refusal.message, refusal.focus);
}

void ScreenBase::refuse(const QString &message, const QString &focus)
{
    Messages::inform(message);
    if (focus.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(focus))
        w->setFocus();
}

void ScreenBase::watchTyping()
{
    Typing *t = m_typing.get();
    const auto widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!isEntry(w) || entryOwner(w) != w)
            continue;
        // The page box and zoom of a report viewer hold no data of the screen.
        bool tool = false;
        for (QWidget *p = w->parentWidget(); p && p != this && !tool; p = p->parentWidget())
            tool = qobject_cast<QToolBar *>(p) != nullptr;
        if (!tool)
            t->watch(w);
    }
    // Connected after the screen's own handlers, so these run once the
    // screen has done its work.
    const auto buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        const bool save = ItemButtons::isSaveButton(b);
        connect(b, &QAbstractButton::pressed, t, [this, t, save] {
            t->writtenAtPress = Db::rowsWritten(mrp.cn);
            t->named.clear();
            if (save)
                t->savedWhat = t->firstFilledBox();
        });
        connect(b, &QAbstractButton::clicked, t, [this, t, save] {
            const qint64 before = t->writtenAtPress;
            t->writtenAtPress = -1;
            if (before < 0 || Db::rowsWritten(mrp.cn) <= before)
                return;
            markTypingSaved();
            if (!save)
                return;
            const QString at = QTime::currentTime().toString(QStringLiteral("HH:mm"));
            const QString where = windowTitle().trimmed();
            if (!t->named.isEmpty())
                StatusNote::show(QStringLiteral("Saved %1 in %2 at %3").arg(t->named, where, at));
            else
                StatusNote::show(t->savedWhat.isEmpty()
                                     ? QStringLiteral("Saved in %1 at %2").arg(where, at)
                                     : QStringLiteral("Saved \u201c%1\u201d in %2 at %3").arg(t->savedWhat, where, at));
            t->named.clear();
        });
    }
    // Taking a row up for editing fills the boxes: nothing typed yet.
    const auto lists = findChildren<ListView *>();
    for (ListView *l : lists)
        connect(l, &ListView::rowActivated, t, [this] { markTypingSaved(); });
}

bool ScreenBase::askToLoseTyping(const QStringList &screenTitles, bool program)
{
    if (screenTitles.isEmpty())
        return true;
    QStringList quoted;
    for (const QString &t : screenTitles)
        quoted << QStringLiteral("\"%1\"").arg(t.trimmed());
    QString where = quoted.constLast();
    if (quoted.size() > 1)
        where = QStringList(quoted.cbegin(), quoted.cend() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
                + quoted.constLast();
    const QString what = quoted.size() > 1 ? QStringLiteral("You have typed entries that are not saved on %1.").arg(where)
                                           : QStringLiteral("You have typed entries on %1 that are not saved.").arg(where);
    return Messages::askYesNo(what + (program ? QStringLiteral("\nClose the program and lose them?")
                                               : QStringLiteral("\nClose it and lose them?")));
}

void ScreenBase::closeDiscarding()
{
    m_discarding = true;
    closeScreen();
    m_discarding = false;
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
        watchTyping();
    }
}

void ScreenBase::closeEvent(QCloseEvent *event)
{
    // Every way of closing comes here (Esc, the frame's close box, File ->
    // Exit, a Cancel button): the frame closes only when its screen agrees.
    if (!m_discarding && !escapeCloses() && !askToLoseTyping({windowTitle()}, false)) {
        event->ignore();
        return;
    }
    saveLayout();
    QWidget::closeEvent(event);
}

namespace {

struct Placed
{
    QWidget *w;
    QRect r; // in the screen's coordinates
};

// Reading order of side-by-side blocks: rows from top to bottom, left to
// right within a row. A row is what starts level with its first block; a
// tall block (a list beside a column of boxes) counts only its first lines,
// so the boxes beside it keep their own rows.
void sortIntoRows(QList<Placed> &items, int lineHeight)
{
    std::stable_sort(items.begin(), items.end(), [](const Placed &a, const Placed &b) { return a.r.top() < b.r.top(); });
    QList<Placed> out;
    for (int i = 0; i < items.size();) {
        const QRect first = items.at(i).r;
        const int rowBottom = first.top() + std::min(first.height(), 2 * lineHeight);
        int j = i;
        QList<Placed> row;
        while (j < items.size() && (j == i || items.at(j).r.top() + std::min(items.at(j).r.height(), lineHeight) / 2 <= rowBottom))
            row.append(items.at(j++));
        std::stable_sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.r.left() < b.r.left(); });
        out += row;
        i = j;
    }
    items = out;
}

// The focusable controls under `container`, in reading order: the blocks
// directly inside it (a control, or a frame or tab page holding several)
// ordered into rows, each frame's controls together, before the next block.
void readingOrder(QWidget *screen, QWidget *container, const QList<QWidget *> &focusable, int lineHeight,
                  QList<QWidget *> &order)
{
    QList<Placed> blocks;
    QHash<QWidget *, QList<QWidget *>> inside;
    for (QWidget *w : focusable) {
        QWidget *block = w;
        while (block->parentWidget() && block->parentWidget() != container)
            block = block->parentWidget();
        if (block->parentWidget() != container)
            continue;
        if (!inside.contains(block))
            blocks.append({block, QRect(block->mapTo(screen, QPoint(0, 0)), block->size())});
        inside[block].append(w);
    }
    sortIntoRows(blocks, lineHeight);
    const qsizetype from = order.size();
    for (const Placed &b : std::as_const(blocks)) {
        const QList<QWidget *> &members = inside.value(b.w);
        if (members.size() == 1 && members.constFirst() == b.w)
            order.append(b.w);
        else
            readingOrder(screen, b.w, members, lineHeight, order);
    }
    // The save and delete buttons of a frame act on all of its boxes: when
    // they stand at the end of the first row, the boxes of the rows below
    // still come before them.
    for (qsizetype i = from; i < order.size(); ++i) {
        const auto itemButton = [&](qsizetype k) {
            return k < order.size() && order.at(k)->parentWidget() == container
                   && ItemButtons::isItemButton(order.at(k));
        };
        if (!itemButton(i))
            continue;
        qsizetype k = i;
        while (itemButton(k))
            ++k;
        qsizetype j = k;
        while (j < order.size() && order.at(j)->parentWidget() == container && isEntry(order.at(j)))
            ++j;
        if (j > k)
            std::rotate(order.begin() + i, order.begin() + k, order.begin() + j);
        i = j - 1;
    }
}

} // namespace

void ScreenBase::setTabOrderTopToBottom()
{
    if (layout())
        layout()->activate();
    QList<QWidget *> focusable;
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || w->focusProxy()
            || w->size().isEmpty())
            continue;
        // Inner parts of composite controls (the line edit of a combo, the
        // viewport of a list) follow their owner.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != this && !inner; p = p->parentWidget())
            inner = p->inherits("QComboBox") || p->inherits("QAbstractSpinBox")
                    || p->inherits("QAbstractItemView") || p->inherits("QTextEdit")
                    || p->inherits("QPlainTextEdit");
        if (!inner)
            focusable.append(w);
    }
    QList<QWidget *> order;
    readingOrder(this, this, focusable, fontMetrics().height() + 12, order);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}
