#pragma once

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

    // True for a button made by save(); screens holding one keep their typed
    // data when Esc is pressed.
    static bool isSaveButton(const QWidget *widget);
};
