/*
 * Records each message the program raises in shown, in order, and answers questions from a queue
 * filled by answer, falling back to the answerAll setting. Construction installs the modal guard
 * and makes the object the message service. Destruction clears the service and fails the test if
 * queued answers remain.
 */
#include "support/scriptedmessages.h"

#include "support/modalguard.h"

#include <QtTest/QTest>

ScriptedMessages::ScriptedMessages()
{
    ModalGuard::install();
    Messages::setService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::setService(nullptr);
    // Skipped when the test already failed, so only the first failure is reported.
    if (!m_answers.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) left unused: an expected question never came")
                                    .arg(m_answers.size())),
                     __FILE__, __LINE__);
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind != Kind::Beep)
            out << s.text;
    return out;
}

int ScriptedMessages::beeps() const
{
    int n = 0;
    for (const Shown &s : shown)
        if (s.kind == Kind::Beep)
            ++n;
    return n;
}

QString ScriptedMessages::last() const
{
    const QStringList t = texts();
    return t.isEmpty() ? QString() : t.last();
}

bool ScriptedMessages::next(const QString &question)
{
    // Queued answers are used first, oldest first: after answer(true) and answer(false), the first
    // question gets Yes and the second No, even with answerAll set.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_answerAll >= 0)
        return m_answerAll == 1;
    QTest::qFail(qPrintable(QStringLiteral("unexpected question: %1").arg(question)), __FILE__, __LINE__);
    return false;
}

void ScriptedMessages::inform(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::Inform, text, title, icon});
}

bool ScriptedMessages::askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::YesNo, text, title, icon});
    return next(text);
}

bool ScriptedMessages::confirm(const QString &text, const QString &title, MsgIcon icon)
{
    // Recorded like askYesNo but with defaultYes set.
    shown.append({Kind::YesNo, text, title, icon, true});
    return next(text);
}

bool ScriptedMessages::askOkCancel(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::OkCancel, text, title, icon});
    return next(text);
}

void ScriptedMessages::beep()
{
    // A beep is kept with empty text; texts and last skip it and beeps counts it.
    shown.append({Kind::Beep, QString(), QString(), MsgIcon::None});
}
