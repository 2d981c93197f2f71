/*
 * Edits the company name, address and date format kept through CompanyLogic. The constructor
 * builds the form, and only if load() succeeds does it create m_logic on mrp.cn and fill the
 * fields from read() and dateForm() inside guard(). m_modified is set by user edits to any of the
 * three fields and cleared after loading and after each save. Save runs cmd_csave_Click under
 * guard(). It always writes the name and address, but writes the date format only when that has
 * changed.
 */
#include "admin/frm_companydetails.h"
#include "admin/adminscreens.h"

#include "base/dates.h"
#include "widgets/fields.h"
#include "widgets/keyfilters.h"
#include "base/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

Frm_CompanyDetails::Frm_CompanyDetails(QWidget *parent)
    : ScreenBase(AdminScreens::companyDetails.objectName(), AdminScreens::companyDetails.title(), parent)
{
    auto *outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Company Details"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(Frame1, 1);

    txt_companyname = new QLineEdit(Frame1);
    txt_companyname->setObjectName(QStringLiteral("txt_companyname"));
    txt_companyname->setMaxLength(50);
    KeyFilters::selectOnFocus(txt_companyname);
    RTB_Address = new QTextEdit(Frame1);
    RTB_Address->setObjectName(QStringLiteral("RTB_Address"));
    RTB_Address->setAcceptRichText(false);
    RTB_Address->setTabChangesFocus(true);

    cmb_dateform = Fields::listCombo(Frame1, "cmb_dateform");
    // The first entry stores an empty string, meaning the desktop's short date. The fixed forms
    // follow, shown in capitals but stored exactly as given.
    cmb_dateform->addItem(QStringLiteral("Desktop's short date"), QString());
    for (const QString &form : Values::fixedDateForms())
        cmb_dateform->addItem(form.toUpper(), form);

    auto *grid = new QGridLayout(Frame1);
    auto *nameLabel = new QLabel(QStringLiteral("CompanyName"), Frame1);
    nameLabel->setBuddy(txt_companyname);
    auto *addressLabel = new QLabel(QStringLiteral("Address"), Frame1);
    addressLabel->setBuddy(RTB_Address);
    addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(txt_companyname, 0, 1);
    grid->addWidget(addressLabel, 1, 0);
    grid->addWidget(RTB_Address, 1, 1);
    auto *dateLabel = new QLabel(QStringLiteral("Dates"), Frame1);
    dateLabel->setBuddy(cmb_dateform);
    grid->addWidget(dateLabel, 2, 0);
    grid->addWidget(cmb_dateform, 2, 1, Qt::AlignLeft);
    grid->setRowStretch(1, 1);

    cmd_csave = new QPushButton(QStringLiteral("&Save"), this);
    cmd_csave->setObjectName(QStringLiteral("cmd_csave"));
    cmd_csave->setDefault(true);
    cmd_ccancel = new QPushButton(QStringLiteral("&Close"), this);
    cmd_ccancel->setObjectName(QStringLiteral("cmd_ccancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_csave);
    buttons->addWidget(cmd_ccancel);
    outer->addLayout(buttons);

    // Saving runs inside guard(), like the initial read.
    connect(cmd_csave, &QPushButton::clicked, this, [this] { guard([this] { cmd_csave_Click(); }); });
    connect(cmd_ccancel, &QPushButton::clicked, this, &ScreenBase::closeScreen);
    // Enter saves (the address box keeps Enter for its new lines).
    connect(txt_companyname, &QLineEdit::returnPressed, cmd_csave, &QPushButton::click);
    // textEdited fires only for user typing, so setText during loading leaves m_modified alone.
    // The address box's textChanged, however, also fires on setPlainText.
    connect(txt_companyname, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    connect(RTB_Address, &QTextEdit::textChanged, this, [this] { m_modified = true; });
    // activated fires only when the user picks an item, not on setCurrentIndex.
    connect(cmb_dateform, &QComboBox::activated, this, [this] { m_modified = true; });

    resize(460, 300);
    if (!load())
        return;
    // Created only after a successful load; cmd_csave_Click calls through it.
    m_logic = std::make_unique<CompanyLogic>(mrp.cn);
    guard([this] {
        const CompanyLogic::Details d = m_logic->read();
        if (d.exists) {
            txt_companyname->setText(d.name);
            RTB_Address->setPlainText(d.address);
        }
        // findData returns -1 for a stored form that is not in the list, and max turns that into
        // 0, the desktop's short date.
        cmb_dateform->setCurrentIndex(std::max(0, cmb_dateform->findData(m_logic->dateForm())));
    });
    // Cleared after the fields are filled, because setPlainText above raised textChanged.
    m_modified = false;
}

void Frm_CompanyDetails::cmd_csave_Click()
{
    // Only an empty name is refused; a name made only of spaces passes.
    if (txt_companyname->text().isEmpty()) {
        Messages::inform(QStringLiteral("Company Name Can not be blank"));
        txt_companyname->setFocus();
        return;
    }
    m_logic->save(txt_companyname->text(), RTB_Address->toPlainText());
    const QString form = cmb_dateform->currentData().toString();
    // The date form is written only when it differs from the one already stored.
    if (form != m_logic->dateForm())
        m_logic->saveDateForm(form);
    m_modified = false;
}
