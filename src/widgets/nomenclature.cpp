/*
 * Applies stored replacement captions to a screen's controls. Each caption row from LabelsLogic is
 * compared with every key of the given pairs, and each match sets the control's text through
 * setCaption.
 */
#include "widgets/nomenclature.h"

#include "records/labelslogic.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

int Nomenclature::apply(const QSqlDatabase &db, const QList<QPair<QString, QObject *>> &keyToWidget)
{
    int applied = 0;
    // Rows form the outer loop, so when two rows share a key the later one overwrites the earlier
    // on the same control, and both settings count in the returned total.
    for (const auto &[key, caption] : LabelsLogic(db).captions()) {
        for (const auto &pair : keyToWidget) {
            // Exact comparison in code: the store's text columns ignore case.
            if (pair.first == key && setCaption(pair.second, caption))
                ++applied;
        }
    }
    return applied;
}

bool Nomenclature::setCaption(QObject *control, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(caption);
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(caption);
        return true;
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        group->setTitle(caption);
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(caption);
        return true;
    }
    return false;
}
