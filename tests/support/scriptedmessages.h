#pragma once
#include "base/messages.h"

#include <QList>
#include <QString>

// Stands in for the message boxes: records every box and answers questions
// from a script. A question the script did not expect fails the running test
// (and is answered No/Cancel, the answer that changes nothing); so does an
// answer left unused when the stand-in goes, since the question it was meant
// for never came. Installed on construction, removed on destruction.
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
        bool defaultYes = false; // a question whose Enter means Yes
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queues the answer to the next question (true: Yes/OK).
    void answer(bool yes) { m_answers.append(yes); }
    // Answers every question from now on with `yes`, for tests that are about
    // something else than the questions they meet.
    void answerAll(bool yes) { m_answerAll = yes ? 1 : 0; }
    QList<Shown> shown;
    // Texts of the boxes shown (beeps left out), oldest first.
    QStringList texts() const;
    int beeps() const;
    QString last() const;
    void clear() { shown.clear(); }

    void inform(const QString &text, const QString &title, MsgIcon icon) override;
    bool askYesNo(const QString &text, const QString &title, MsgIcon icon) override;
    bool askOkCancel(const QString &text, const QString &title, MsgIcon icon) override;
    bool confirm(const QString &text, const QString &title, MsgIcon icon) override;
    void beep() override;

private:
    bool next(const QString &question);
    int m_answerAll = -1;
    QList<bool> m_answers;
    MessageService *m_previous = nullptr;
};
