#pragma once

class QAbstractButton;
class QToolButton;
class QWidget;

// The item buttons every editing screen carries next to its fields.
class ItemButtons
{
public:
    // Save: a small tool button showing a save arrow (its text stays "q"),
    // tool tip and accessible name "Save". Enabled.
    static QToolButton *save(QWidget *parent);
    // Delete: a bold "X", tool tip and accessible name "Delete"; disabled
    // until a row is chosen for editing.
    static QToolButton *remove(QWidget *parent);

    // Makes an ordinary button ("Save Order") count as a save: after it
    // wrote, the typing counts as saved and a status note says what was.
    static void markSave(QAbstractButton *button);

    // True for a button made by save() or marked so.
    static bool isSaveButton(const QWidget *widget);
    // True for a save or a delete button.
    static bool isItemButton(const QWidget *widget);
};
