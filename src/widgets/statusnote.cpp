/*
 * One note object is made on first use; show stores the text as last, then emits posted to any
 * listeners.
 */
#include "widgets/statusnote.h"

StatusNote *StatusNote::instance()
{
    static StatusNote *note = new StatusNote;
    return note;
}

void StatusNote::show(const QString &text)
{
    StatusNote *n = instance();
    n->m_last = text;
    emit n->posted(text);
}

QString StatusNote::last()
{
    return instance()->m_last;
}

void StatusNote::clearLast()
{
    instance()->m_last.clear();
}
