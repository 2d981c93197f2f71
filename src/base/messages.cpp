#include "base/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon toBoxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

class BoxService : public MessageService
{
public:
    void inform(const QString &text, const QString &title, MsgIcon icon) override
    {
        QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool askYesNo(const QString &text, const QString &title, MsgIcon icon) override
    {
        QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    bool askOkCancel(const QString &text, const QString &title, MsgIcon icon) override
    {
        QMessageBox box(toBoxIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok;
    }
    void beep() override { QApplication::beep(); }
};

BoxService boxService;
MessageService *current = nullptr;

QString titled(const QString &title)
{
    return title.isEmpty() ? Messages::appTitle() : title;
}

} // namespace

void Messages::inform(const QString &text, const QString &title, MsgIcon icon)
{
    service()->inform(text, titled(title), icon);
}

bool Messages::askYesNo(const QString &text, const QString &title, MsgIcon icon)
{
    return service()->askYesNo(text, titled(title), icon);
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
