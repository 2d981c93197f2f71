#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "base/refusal.h"
#include "db/mrpclass.h"
#include "db/rep_class.h"

class QSettings;

// Base of every screen window.
//
// A screen builds its controls in its constructor, then calls load(), which
// opens its own connection (`mrp.cn`, and `rep->rcn` when asked for) and
// brings back the window size and the column widths of its ListViews saved
// from the last run (keyed by the screen's objectName, so set it first).
//
//   frm_units::frm_units(QWidget *parent) : ScreenBase("frm_units", "Units", parent)
//   {
//       ... build controls ...
//       if (!load()) return;           // store could not be opened
//       guard([this] { fillList(); });
//   }
//
// Closing: Esc closes the screen, and so do its frame's close box and File ->
// Exit. When the user has typed into its entry boxes since the screen was
// loaded, filled from a list or saved, every one of these ways first asks
// whether to close without saving (Yes closes, No stays), so a stray key or
// click never throws typed data away. setEscapeCloses(true) closes without
// asking (a screen with nothing to lose, such as About); a screen that knows
// better overrides hasUnsavedTyping() or escapeCloses().
//
// Saving: after a click on a button made by ItemButtons::save() (or marked
// with ItemButtons::markSave()) that wrote to the store, the typing counts as
// saved and a short status note says what was saved (StatusNote): what the
// save handler named with noteSaved(), else the first filled box.
//
// Tab order: at the first show the focusable controls are ordered by their
// place on the window, row by row from top to bottom, left to right within a
// row (setTabOrderTopToBottom). Screens that need another order call
// setAutoTabOrder(false) and set it themselves.
class ScreenBase : public QWidget
{
    Q_OBJECT
public:
    ScreenBase(const QString &name, const QString &caption, QWidget *parent = nullptr);
    ~ScreenBase() override;

    MRPClass mrp;
    // Only for screens that fill report scratch tables: load(true).
    std::unique_ptr<rep_class> rep;

    // Whether sizes and column widths are remembered between runs. On by
    // default; tests switch it off (or point it at a file of their own).
    static void setLayoutMemory(bool on);
    static bool layoutMemory();
    // An INI file to keep them in instead of the user's settings (tests).
    // Empty: QSettings of organisation "Quellora", application "Quellora".
    static void setLayoutSettingsFile(const QString &path);
    // A user's choice kept beside the remembered sizes, under `key` (a window
    // that opens by itself after sign-in, per user id). Only while sizes are
    // remembered: otherwise `otherwise` is read and nothing is kept.
    static QVariant rememberedChoice(const QString &key, const QVariant &otherwise = QVariant());
    static void rememberChoice(const QString &key, const QVariant &value);

    // Runs a handler; a store error is shown as a message and the handler
    // stops, the screen stays usable. Returns false on an error.
    static bool guard(const std::function<void()> &fn);
    // The same as a slot: connect(btn, &QToolButton::clicked, this, guarded([this]{ save(); }));
    static std::function<void()> guarded(std::function<void()> fn);

    // true: Esc closes without asking; false (the default): Esc asks first
    // when there is unsaved typing.
    void setEscapeCloses(bool closes) { m_escape = closes ? Escape::Close : Escape::Auto; }
    // Whether Esc may close the screen without asking.
    virtual bool escapeCloses() const;
    // True when an entry box holds text the user typed (or pasted) that has
    // not been saved since: its value differs from the one it held before the
    // user's first key in it.
    virtual bool hasUnsavedTyping() const;
    // Forgets the typing: what the boxes hold now counts as saved. Done by
    // itself after a save that wrote, and after a list row was taken up for
    // editing.
    void markTypingSaved();

    // Closes the screen: its child-window frame when it sits in one. Asks
    // first when typing would be lost (see above).
    void closeScreen();
    // Closes without the question: what the screen holds is gone anyway
    // (the whole store was replaced by a restore).
    void closeDiscarding();

    // The one question before typed entries are lost, naming the screens
    // that hold them; `program`: the whole program is closing. True: Yes.
    static bool askToLoseTyping(const QStringList &screenTitles, bool program);

    void setAutoTabOrder(bool on) { m_autoTabOrder = on; }
    // Orders the focusable children top to bottom, left to right.
    void setTabOrderTopToBottom();

    // Writes size and column widths now (also done when the window closes).
    void saveLayout();

protected:
    // Opens the connection(s) and restores the remembered layout. Returns
    // false when the main store could not be opened (the program is ending).
    bool load(bool withReportStore = false);

    // Names what the save being handled wrote, for its status note:
    // "item 030 of \u201cConveyor\u201d". Forgotten when the save wrote nothing.
    void noteSaved(const QString &what);

    // Shows why a save was refused (information icon) and puts the focus on
    // the control it names, if any.
    void refuse(const Refusal &refusal);
    void refuse(const QString &message, const QString &focus = QString());

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Escape { Auto, Close };
    class Typing;
    static std::unique_ptr<QSettings> settings();
    void restoreLayout();
    void watchTyping();

    std::unique_ptr<Typing> m_typing;

    Escape m_escape = Escape::Auto;
    bool m_autoTabOrder = true;
    bool m_shownOnce = false;
    bool m_loaded = false;
    bool m_discarding = false;
};
