#include "support/scriptedmessages.h"

ScriptedMessages::ScriptedMessages()
{
    Messages::setService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::setService(nullptr);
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

bool ScriptedMessages::next()
{
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
}

void ScriptedMessages::inform(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::Inform, text, title, icon});
}

bool ScriptedMessages::askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::YesNo, text, title, icon});
    return next();
}

bool ScriptedMessages::askOkCancel(const QString &text, const QString &title, MsgIcon icon)
{
    shown.append({Kind::OkCancel, text, title, icon});
    return next();
}

void ScriptedMessages::beep()
{
    shown.append({Kind::Beep, QString(), QString(), MsgIcon::None});
}
