#pragma once

class QLineEdit;
class QTextEdit;
class QPlainTextEdit;

// Typing rules of entry boxes, installed as key-press filters on the box
// (not validators), so pasted text is never filtered, only typed keys. A
// paste into a number box that brings characters its keys would drop
// ("1O0", "-5") is kept as pasted, and a status note (StatusNote) says which
// characters those are and what number the box now reads.
//
// Only keys that type a character are judged: navigation, Tab, Enter, Esc,
// Delete and shortcuts with Ctrl/Alt (Ctrl+V, Ctrl+A ...) pass untouched.
class KeyFilters
{
public:
    // Accepts the keys 0 to 9 and backspace; other typed characters are
    // dropped silently.
    static void wholeNumber(QLineEdit *box);
    // As wholeNumber, plus "." while the box's text holds no "." yet.
    static void decimal(QLineEdit *box);

    // The whole text is selected whenever the box receives the focus (by Tab
    // or by a mouse click), so typing replaces it.
    static void selectOnFocus(QLineEdit *box);
    static void selectOnFocus(QTextEdit *box);
    static void selectOnFocus(QPlainTextEdit *box);
};
