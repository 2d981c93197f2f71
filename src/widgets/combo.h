#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

// Drop-downs whose Click handler also runs when code picks the entry.
//
// A screen connects its Click handler to QComboBox::activated (which Qt emits
// only for the user's choice) and selects entries from code through
// Combo::select, which sets the entry and then emits activated itself; so the
// one handler runs in both cases, exactly once:
//
//   connect(cmb_role, &QComboBox::activated, this, &frm_x::cmb_role_Click);
//   Combo::select(cmb_role, "Administrator");     // runs cmb_role_Click
//
// Setting currentIndex directly does not run the handler (use that where a
// screen must not react).
class Combo
{
public:
    // Selects the entry whose text equals `text` and runs the Click handler.
    // Returns false, changing nothing and running nothing, when no entry is
    // equal.
    static bool select(QComboBox *combo, const QString &text,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Same by position; an index outside the list changes nothing.
    static bool selectIndex(QComboBox *combo, int index);

    // Replaces the entries with `items` in alphabetical order ignoring letter
    // case (entries equal but for case keep their given order). The first
    // entry becomes current without running the Click handler.
    static void fillSorted(QComboBox *combo, const QStringList &items);
    // The order fillSorted uses.
    static QStringList sortedIgnoringCase(QStringList items);
};
