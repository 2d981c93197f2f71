/*
 * Routes every box and question through one MessageService. The static Messages calls fill an
 * empty title with appTitle() and pass the call to the installed service. When none is installed,
 * a built-in service shows QMessageBox dialogs. That service gives each kind of question its own
 * default button and hands the keyboard back to the window that was active.
 */
#include "base/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

QMessageBox::Icon toBoxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    // None falls through to NoIcon.
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Shows the box over the active window and gives that window the keyboard
// back when the box closes, so the user types on where they were without a
// click (not every desktop hands the focus back by itself).
int showBox(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton)
{
    // QPointer turns null if that window is destroyed while the box is open, so a deleted window
    // is never raised afterwards.
    QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(icon, title, Messages::shownText(text), buttons, owner);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int answer = box.exec();
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
    return answer;
}

class BoxService : public MessageService
{
public:
    void inform(const QString &text, const QString &title, MsgIcon icon) override
    {
        showBox(toBoxIcon(icon), title, text, QMessageBox::Ok, QMessageBox::NoButton);
    }
    bool askYesNo(const QString &text, const QString &title, MsgIcon icon) override
    {
        // No is the default, so Enter never says yes here. askOkCancel defaults to Cancel in the
        // same way, while confirm defaults to Yes.
        return showBox(toBoxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    }
    bool askOkCancel(const QString &text, const QString &title, MsgIcon icon) override
    {
        return showBox(toBoxIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Ok;
    }
    bool confirm(const QString &text, const QString &title, MsgIcon icon) override
    {
        return showBox(toBoxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    }
    void beep() override { QApplication::beep(); }
};

BoxService boxService;
// This is null until setService installs a service. It is a raw pointer, so the installed service
// must outlive its use.
MessageService *current = nullptr;

QString titled(const QString &title)
{
    return title.isEmpty() ? Messages::appTitle() : title;
}

} // namespace

QString Messages::shownText(const QString &text)
{
    // A word joiner after a stroke between two characters forbids the line
    // break that the text layout would otherwise allow there; it shows
    // nothing.
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        const QChar c = text.at(i);
        // Example: "PO/26/008" gets a joiner after each stroke, while "a - b" and a leading or
        // trailing stroke stay as they are.
        if ((c == QLatin1Char('/') || c == QLatin1Char('-')) && i > 0 && i + 1 < text.size()
            && !text.at(i - 1).isSpace() && !text.at(i + 1).isSpace())
            out += QChar(0x2060);
    }
    return out;
}

void Messages::inform(const QString &text, const QString &title, MsgIcon icon)
{
    service()->inform(text, titled(title), icon);
}

bool Messages::askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    return service()->askYesNo(text, titled(title), icon);
}

bool Messages::confirm(const QString &text, const QString &title, MsgIcon icon)
{
    return service()->confirm(text, titled(title), icon);
}

bool Messages::askOkCancel(const QString &text, const QString &title, MsgIcon icon)
{
    return service()->askOkCancel(text, titled(title), icon);
}

void Messages::beep()
{
    service()->beep();
}

void Messages::setService(MessageService *service)
{
    current = service;
}

MessageService *Messages::service()
{
    return current ? current : &boxService;
}
