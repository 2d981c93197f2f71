/*
 * A placeholder screen with the requested object name and window title, showing a centred message
 * headed by the caption.
 */
#include "widgets/notavailable.h"

#include <QLabel>
#include <QVBoxLayout>

NotAvailable::NotAvailable(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    // The caption is HTML-escaped, so a caption holding "<" or "&" shows as typed instead of being
    // read as markup.
    auto *label = new QLabel(QStringLiteral("<h2>%1</h2><p>This screen is not available yet in this version "
                                            "of Quellora.</p><p>Close it with E<u>x</u>it in the File menu "
                                            "or its close box.</p>")
                                 .arg(caption.toHtmlEscaped()),
                             this);
    label->setObjectName(QStringLiteral("lbl_not_available"));
    label->setAlignment(Qt::AlignCenter);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(label);
}
