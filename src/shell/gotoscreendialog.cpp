/*
 * Builds a searchable list of the screens a role may open and records the one the user picks. The
 * constructor keeps the registry entries that ScreenRegistry::mayOpen allows for the role, sorts
 * them by title and puts each screen's objectName in its item's UserRole data. filter hides rows
 * that do not match the typed text and selects the first shown row. choose accepts only a visible
 * current row. The event filter lets Up and Down move through the list while the focus stays in
 * the search box, and callers read chosenScreen once exec returns Accepted.
 */
#include "shell/gotoscreendialog.h"

#include "shell/screenregistry.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

GoToScreenDialog::GoToScreenDialog(const QString &role, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GoToScreenDialog"));
    setWindowTitle(QStringLiteral("Go to Screen"));
    txt_find = new QLineEdit(this);
    txt_find->setObjectName(QStringLiteral("txt_find"));
    txt_find->setPlaceholderText(QStringLiteral("Type part of a screen's name"));
    txt_find->setClearButtonEnabled(true);
    lst_screens = new QListWidget(this);
    lst_screens->setObjectName(QStringLiteral("lst_screens"));

    QList<const ScreenEntry *> offered;
    for (const ScreenEntry *s : ScreenRegistry::all())
        if (ScreenRegistry::mayOpen(*s, role))
            offered << s;
    // Sorting ignores letter case, so a title "about" comes before "Batch" rather than after every
    // capitalised title.
    std::sort(offered.begin(), offered.end(), [](const ScreenEntry *a, const ScreenEntry *b) {
        return a->title().compare(b->title(), Qt::CaseInsensitive) < 0;
    });
    for (const ScreenEntry *s : offered) {
        // The shown text has its runs of whitespace collapsed, while the sort above used the title
        // as registered.
        auto *item = new QListWidgetItem(s->title().simplified(), lst_screens);
        item->setData(Qt::UserRole, s->objectName());
        if (!s->menu.item)
            item->setToolTip(QStringLiteral("No menu item leads to this screen"));
    }
    // A row is selected from the start so that Open works without the user touching the list.
    if (lst_screens->count() > 0)
        lst_screens->setCurrentRow(0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToScreenDialog::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(txt_find, &QLineEdit::textChanged, this, &GoToScreenDialog::filter);
    connect(lst_screens, &QListWidget::itemActivated, this, &GoToScreenDialog::choose);

    // Arrow keys in the search box move through the list, Enter opens.
    txt_find->installEventFilter(this);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Screen:"), this));
    lay->addWidget(txt_find);
    lay->addWidget(lst_screens);
    lay->addWidget(buttons);
    resize(420, 460);
    txt_find->setFocus();
}

void GoToScreenDialog::filter(const QString &text)
{
    int firstVisible = -1;
    for (int i = 0; i < lst_screens->count(); ++i) {
        QListWidgetItem *item = lst_screens->item(i);
        // A row matches on its caption or on its screen name, so typing "matls" finds frm_matls
        // whatever its caption says; blank text shows every row.
        const bool show = text.trimmed().isEmpty() || item->text().contains(text.trimmed(), Qt::CaseInsensitive)
                          || item->data(Qt::UserRole).toString().contains(text.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!show);
        if (show && firstVisible < 0)
            firstVisible = i;
    }
    // When nothing matches, the current row stays on a now hidden item, which choose refuses.
    if (firstVisible >= 0)
        lst_screens->setCurrentRow(firstVisible);
}

void GoToScreenDialog::choose()
{
    QListWidgetItem *item = lst_screens->currentItem();
    // A hidden current item is left over from a filter that matched nothing.
    if (!item || item->isHidden())
        return;
    m_chosen = item->data(Qt::UserRole).toString();
    accept();
}

bool GoToScreenDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt_find && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            // The loop walks from the current row in the key's direction, skipping hidden rows;
            // past either end nothing moves.
            for (int i = lst_screens->currentRow() + step; i >= 0 && i < lst_screens->count(); i += step)
                if (!lst_screens->item(i)->isHidden()) {
                    lst_screens->setCurrentRow(i);
                    break;
                }
            // The key is consumed so that the line edit does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
