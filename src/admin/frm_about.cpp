/*
 * Builds the About screen: a painted picture, the product name, a version line and the licensed
 * firm's name and address. After the layout is in place, load() must succeed before the company
 * record is read through CompanyLogic on mrp.cn inside guard(). If load() fails, the constructor
 * returns early: the labels stay empty and the size is never fixed. The OK button closes the
 * screen through ScreenBase::closeScreen, and Escape is set to close it as well.
 */
#include "admin/frm_about.h"
#include "admin/adminscreens.h"

#include "records/companylogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The product picture: stacked crates under a planning curve.
QPixmap productPicture(int size)
{
    // Drawing uses a 64-unit grid scaled by s = size / 64. At size 72, s is 1.125, so the 60-unit
    // square becomes 67.5 pixels. The transparent fill leaves the corners outside the rounded
    // square see-through.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 64.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0xa8));
    p.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 10 * s, 10 * s);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawRect(QRectF(12 * s, 38 * s, 16 * s, 14 * s));
    p.drawRect(QRectF(32 * s, 38 * s, 16 * s, 14 * s));
    p.drawRect(QRectF(22 * s, 22 * s, 16 * s, 14 * s));
    // Round caps and joins soften the ends of the curve at its 3-unit line width.
    QPen pen(Qt::white, 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(10 * s, 18 * s);
    curve.cubicTo(24 * s, 6 * s, 36 * s, 24 * s, 54 * s, 10 * s);
    p.drawPath(curve);
    return pm;
}

} // namespace

Frm_About::Frm_About(QWidget *parent)
    : ScreenBase(AdminScreens::about.objectName(), AdminScreens::about.title(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setEscapeCloses(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(productPicture(72));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblProductName = new QLabel(QStringLiteral("Quellora"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont big = lblProductName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2.2);
    lblProductName->setFont(big);

    lbl_about = new QLabel(this);
    lbl_about->setObjectName(QStringLiteral("lbl_about"));
    Label3 = new QLabel(QStringLiteral("This copy is licensed to:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFrameShape(QFrame::Box);
    // Plain text, so a name or address containing markup characters shows exactly as saved. Word
    // wrap lets a long address fold, and the selection flag lets it be copied.
    Label4->setTextFormat(Qt::PlainText);
    Label4->setWordWrap(true);
    Label4->setMargin(6);
    // The minimum height holds three lines of text plus room for the margin and the box frame.
    Label4->setMinimumHeight(Label4->fontMetrics().height() * 3 + 14);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &ScreenBase::closeScreen);

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    // The picture spans rows 0 and 1 in column 0, beside the name and version lines. Column 1 and
    // row 3 take the spare space, so the address box is what grows.
    grid->addWidget(Image1, 0, 0, 2, 1);
    grid->addWidget(lblProductName, 0, 1);
    grid->addWidget(lbl_about, 1, 1, Qt::AlignTop);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(Label4, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    if (!load())
        return;
    guard([this] {
        // Both lines stay empty while no company is recorded.
        const CompanyLogic::Details d = CompanyLogic(mrp.cn).read();
        if (!d.exists)
            return;
        // The name and address are joined by a comma and two spaces.
        Label4->setText(d.name + QStringLiteral(",  ") + d.address);
        lbl_about->setText(CompanyLogic::versionLine());
    });
    // The size is fixed at 420 by 300 only after a successful load; the early return skips this
    // line.
    setFixedSize(420, 300);
}
