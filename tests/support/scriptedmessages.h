#pragma once
#include "base/messages.h"

#include <QList>
#include <QString>

// Stands in for the message boxes: records every box and answers questions
// from a script (Yes/OK when the script runs dry). Installed on construction,
// removed on destruction.
class ScriptedMessages : public MessageService
{
public:
    enum class Kind { Inform, YesNo, OkCancel, Beep };
    struct Shown
    {
        Kind kind;
        QString text;
        QString title;
        MsgIcon icon;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(bool yes) { m_answers.append(yes); }
    QList<Shown> shown;
    // Texts of the boxes shown (beeps left out), oldest first.
    QStringList texts() const;
    int beeps() const;
    QString last() const;
    void clear() { shown.clear(); }

    void inform(const QString &text, const QString &title, MsgIcon icon) override;
    bool askYesNo(const QString &text, const QString &title, MsgIcon icon) override;
    bool askOkCancel(const QString &text, const QString &title, MsgIcon icon) override;
    void beep() override;

private:
    bool next();
    QList<bool> m_answers;
    MessageService *m_previous = nullptr;
};
