/*
 * Builds a screen that lists the label nomenclature captions and lets the user rename one of them.
 * Double-clicking a row copies its caption into the read-only "existing" box and enables Save.
 * Save, or Return in the new box, checks both boxes and passes the pair to LabelsLogic::save; on
 * success it reloads the list and empties the new box. The LabelsLogic is created only after the
 * base screen's load() succeeds, using mrp.cn, and fillList and the save path work through it.
 */
#include "admin/frm_lbls.h"
#include "admin/adminscreens.h"

#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

frm_lbls::frm_lbls(QWidget *parent)
    : ScreenBase(AdminScreens::labels.objectName(), AdminScreens::labels.title(), parent)
{
    auto *outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Maintain Label Nomenclature"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(Frame1);

    auto *grid = new QGridLayout(Frame1);
    Label2 = new QLabel(QStringLiteral("Existing Nomenclature"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txt_old_lbl = new QLineEdit(Frame1);
    txt_old_lbl->setObjectName(QStringLiteral("txt_old_lbl"));
    txt_old_lbl->setMaxLength(50);
    // The old caption is only ever filled from the list, never typed, so a save always names a
    // caption that existed when it was chosen.
    txt_old_lbl->setEnabled(false);
    Label4 = new QLabel(QStringLiteral("New Nomenclature"), Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    txt_new_lbl = new QLineEdit(Frame1);
    txt_new_lbl->setObjectName(QStringLiteral("txt_new_lbl"));
    txt_new_lbl->setMaxLength(50);
    KeyFilters::selectOnFocus(txt_new_lbl);
    Label4->setBuddy(txt_new_lbl);
    savematl = ItemButtons::save(Frame1);
    savematl->setObjectName(QStringLiteral("savematl"));
    // Save stays disabled until a row has been chosen by double-click.
    savematl->setEnabled(false);

    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(txt_old_lbl, 1, 0);
    grid->addWidget(txt_new_lbl, 1, 1);
    grid->addWidget(savematl, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    Label3 = new QLabel(QStringLiteral("List of Existing "), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1 = new QLabel(QStringLiteral("Nomenclature"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    for (QLabel *l : {Label3, Label1}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    heading->addWidget(Label3);
    heading->addWidget(Label1);
    heading->addStretch();
    grid->addLayout(heading, 2, 0, 1, 3);
    grid->addItem(new QSpacerItem(0, 6), 2, 0);

    matlist1 = new ListView(Frame1);
    matlist1->setObjectName(QStringLiteral("matlist1"));
    matlist1->setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Label")});
    matlist1->setRowToolTip(QStringLiteral("Double Click to Edit"));
    grid->addWidget(matlist1, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);

    // The activated row's second text is its caption; the row number is not used.
    connect(matlist1, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { matlist1_DblClick(texts); });
    connect(savematl, &QToolButton::clicked, this, [this] { guard([this] { savematl_Click(); }); });
    // QAbstractButton::click() does nothing on a disabled button, so Return saves only after a row
    // has been chosen.
    connect(txt_new_lbl, &QLineEdit::returnPressed, savematl, &QToolButton::click);

    if (!load())
        return;
    m_logic = std::make_unique<LabelsLogic>(mrp.cn);
    guard([this] { fillList(); });
}

void frm_lbls::fillList()
{
    // Replaces every row with LabelsLogic::rows(): one row per table row, in store order.
    matlist1->setRows(m_logic->rows());
}

void frm_lbls::matlist1_DblClick(const QStringList &texts)
{
    savematl->setEnabled(true);
    // value(1) gives an empty string for a row with fewer than two texts, and the save check then
    // refuses it.
    txt_old_lbl->setText(texts.value(1));
    txt_new_lbl->setFocus();
}

void frm_lbls::savematl_Click()
{
    // A blank or all-space caption is refused, but the text passed to save is the untrimmed one,
    // exactly as typed.
    if (txt_new_lbl->text().trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("New Nomenclature can not be blank"));
        txt_new_lbl->setFocus();
        return;
    }
    // An empty old box means no row was chosen, or a NoSuchLabel answer cleared it. Save is
    // disabled again, so the next attempt needs a double-click.
    if (txt_old_lbl->text().trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("You need to select an exiting label before you save"));
        savematl->setEnabled(false);
        return;
    }
    // TooLong compares shown lengths: for the key "Exit", the caption "E&xit" shows 4 characters
    // and fits, while "Leave" shows 5 and is refused.
    switch (m_logic->save(txt_old_lbl->text(), txt_new_lbl->text())) {
    case LabelsLogic::Save::TooLong:
        Messages::inform(QStringLiteral("The new nomenclature can not be longer than old Nomenclature"));
        // Both boxes and the enabled Save stay as they are, so the user can shorten the text and
        // try again.
        return;
    case LabelsLogic::Save::NoSuchLabel:
        // The chosen caption was renamed since (by the previous save here, or
        // by someone else): the new text stays, the choice has to be made again.
        Messages::inform(QStringLiteral("The label \"%1\" no longer exists. Please choose the label again "
                                        "from the list (double-click it).")
                             .arg(txt_old_lbl->text()));
        txt_old_lbl->clear();
        savematl->setEnabled(false);
        matlist1->setFocus();
        return;
    case LabelsLogic::Save::Saved:
        break;
    }
    // Only the new box is emptied; the old box keeps the caption that was just replaced.
    fillList();
    txt_new_lbl->clear();
}
