#pragma once
#include <QString>

class QWidget;

// Every message box and question of the program goes through here, so tests can
// script the answers instead of facing a modal box.
enum class MsgIcon { None, Information, Warning, Critical, Question };

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual void inform(const QString &text, const QString &title, MsgIcon icon) = 0;
    virtual bool askYesNo(const QString &text, const QString &title, MsgIcon icon) = 0;
    virtual bool askOkCancel(const QString &text, const QString &title, MsgIcon icon) = 0;
    virtual void beep() = 0;
    // A Yes/No question whose default answer (Enter) is Yes.
    virtual bool confirm(const QString &text, const QString &title, MsgIcon icon)
    {
        return askYesNo(text, title, icon);
    }
};

class Messages
{
public:
    // The title a box gets when the caller gives none.
    static QString appTitle() { return QStringLiteral("TARV"); }

    static void inform(const QString &text, const QString &title = QString(),
                       MsgIcon icon = MsgIcon::Information);
    static bool askYesNo(const QString &text, const QString &title = QString(),
                         MsgIcon icon = MsgIcon::Question);
    static bool askOkCancel(const QString &text, const QString &title = QString(),
                            MsgIcon icon = MsgIcon::Question);
    // Yes/No with Yes as the default: the question only makes sure of an
    // action the user asked for and that destroys nothing (Save). Questions
    // before deleting or losing data keep No as their default (askYesNo).
    static bool confirm(const QString &text, const QString &title = QString(),
                        MsgIcon icon = MsgIcon::Question);
    static void beep();

    // The text as a box shows it: a document number ("PO/26/008",
    // "PO-2026-001") never breaks at its strokes when the box wraps a line.
    static QString shownText(const QString &text);

    // Installs another service (tests); nullptr restores the message boxes.
    // The caller keeps ownership.
    static void setService(MessageService *service);
    static MessageService *service();
};
