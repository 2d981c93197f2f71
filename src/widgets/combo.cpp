#include "widgets/combo.h"

#include "db/textkey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <algorithm>

namespace {

const char *const kTypeToJump = "quelloraTypeToJump";

bool isTypeToJump(const QComboBox *combo)
{
    return combo->property(kTypeToJump).toBool() && combo->lineEdit();
}

// The entry the typed text names: equal as the store compares (TextKey) first,
// so typing one of two codes the store holds apart reaches that one; else the
// first entry it begins, letter case ignored, as the pop-up offers; -1 when
// none.
int entryFor(const QComboBox *combo, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    int begins = -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (TextKey::equal(item, typed))
            return i;
        if (begins < 0 && item.startsWith(typed, Qt::CaseInsensitive))
            begins = i;
    }
    return begins;
}

// Brings the typed text back to an entry: jumps (running the Click handler)
// when it names another one, else shows the chosen entry's text again.
void settle(QComboBox *combo)
{
    const QString typed = combo->lineEdit()->text();
    const int current = combo->currentIndex();
    if (current >= 0 && typed == combo->itemText(current))
        return;
    const int target = entryFor(combo, typed);
    if (target >= 0 && target != current) {
        Combo::selectIndex(combo, target);
        return;
    }
    const QSignalBlocker block(combo);
    combo->lineEdit()->setText(current >= 0 ? combo->itemText(current) : QString());
}

} // namespace

bool Combo::select(QComboBox *combo, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < combo->count(); ++i)
        if (cs == Qt::CaseSensitive ? combo->itemText(i) == text : TextKey::equal(combo->itemText(i), text))
            return selectIndex(combo, i);
    return false;
}

int Combo::find(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (TextKey::equal(combo->itemText(i), text))
            return i;
    return -1;
}

bool Combo::selectIndex(QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
    return true;
}

QStringList Combo::sortedIgnoringCase(QStringList items)
{
    std::stable_sort(items.begin(), items.end(), TextKey::less);
    return items;
}

void Combo::fillSorted(QComboBox *combo, const QStringList &items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(sortedIgnoringCase(items));
}

void Combo::typeToJump(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setProperty(kTypeToJump, true);
    auto *completer = new QCompleter(combo->model(), combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchStartsWith);
    completer->setMaxVisibleItems(15);
    combo->setCompleter(completer);
    // The combo's own Enter handling would look the text up with letter case
    // counting; the settling below replaces it.
    QObject::connect(completer, qOverload<const QString &>(&QCompleter::activated), combo,
                     [combo](const QString &) { settle(combo); });
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo, completer] {
        completer->popup()->hide();
        settle(combo);
    });
}

QString Combo::chosen(QComboBox *combo)
{
    if (isTypeToJump(combo))
        settle(combo);
    const int i = combo->currentIndex();
    return i >= 0 ? combo->itemText(i) : QString();
}
