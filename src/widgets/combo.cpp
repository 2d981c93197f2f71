#include "widgets/combo.h"

#include <QComboBox>
#include <algorithm>

bool Combo::select(QComboBox *combo, const QString &text, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < combo->count(); ++i)
        if (QString::compare(combo->itemText(i), text, cs) == 0)
            return selectIndex(combo, i);
    return false;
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
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return items;
}

void Combo::fillSorted(QComboBox *combo, const QStringList &items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(sortedIgnoringCase(items));
}
