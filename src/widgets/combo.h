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
    // equal. Qt::CaseInsensitive compares as the store does (TextKey: A to Z
    // fold), so a stored value finds the entry the store would.
    static bool select(QComboBox *combo, const QString &text,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The first entry equal to `text` as the store compares (TextKey: A to Z
    // fold), without selecting it; -1 when none is.
    static int find(const QComboBox *combo, const QString &text);
    // Same by position; an index outside the list changes nothing.
    static bool selectIndex(QComboBox *combo, int index);

    // Replaces the entries with `items` in alphabetical order ignoring letter
    // case as the store sorts (TextKey; entries equal but for case keep their
    // given order). The first
    // entry becomes current without running the Click handler.
    static void fillSorted(QComboBox *combo, const QStringList &items);
    // The order fillSorted uses.
    static QStringList sortedIgnoringCase(QStringList items);

    // Lets the user type into a fixed-choice drop-down of many entries
    // (products, sub-assemblies, materials) to reach one: the entries that
    // begin with the typed text, letter case ignored, pop up under the box.
    // Choosing one, pressing Enter or leaving the box selects the entry equal
    // to the text (letter case ignored), else the first one it begins, and
    // runs the Click handler once; text that begins no entry is put back to
    // the entry chosen before. The box never settles on a value outside its
    // list. Works with the entries filled before or after the call.
    static void typeToJump(QComboBox *combo);
    // The entry chosen. On a type-to-jump box the typed text is settled first
    // as on leaving the box, so a button that takes no focus still reads
    // what the box shows.
    static QString chosen(QComboBox *combo);
};
