/*
 * Builds one lookup-list screen from a Design and drives its MaterialLookup through the save and
 * delete buttons and a double-click on the list. A double-click copies the row into the box and
 * enables delete. Save and delete each write through lookup(), then clear the box, disable delete
 * again and refill the list from the store. The list is filled only when load() succeeds.
 */
#include "stores/materiallookupscreen.h"

#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

MaterialLookupScreen::MaterialLookupScreen(const Design &design, QWidget *parent)
    : ScreenBase(design.name, design.caption, parent), m_design(design)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(design.label, Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    txt_unit = new QLineEdit(Frame1);
    txt_unit->setObjectName(QStringLiteral("txt_unit"));
    // The lookup here is made on an empty database handle only to read its length limit; building
    // a MaterialLookup just stores its arguments and runs no query.
    txt_unit->setMaxLength(design.lookup(QSqlDatabase()).maxLength());
    KeyFilters::selectOnFocus(txt_unit);
    Label1->setBuddy(txt_unit);
    cmd_save_unit = ItemButtons::save(Frame1);
    cmd_save_unit->setObjectName(QStringLiteral("cmd_save_unit"));
    cmd_del_unit = ItemButtons::remove(Frame1);
    cmd_del_unit->setObjectName(QStringLiteral("cmd_del_unit"));
    LV_units = new ListView(Frame1);
    LV_units->setObjectName(QStringLiteral("LV_units"));
    // The list has two columns: a serial number, then the description. This is why editRow() and
    // remove() read the second text.
    LV_units->setHeaders({QStringLiteral("S No"), design.listHeader});
    LV_units->setRowToolTip(QStringLiteral("Double Click to Edit"));
    LV_units->setColumnWidths({60});

    auto *entry = new QHBoxLayout;
    entry->addWidget(txt_unit, 1);
    entry->addWidget(cmd_save_unit);
    entry->addWidget(cmd_del_unit);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(Label1);
    frame->addLayout(entry);
    frame->addSpacing(6);
    frame->addWidget(LV_units, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    // A short list of short texts: keep the frame narrow on a wide window.
    Frame1->setMinimumWidth(420);
    Frame1->setMaximumWidth(520);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    connect(cmd_save_unit, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(cmd_del_unit, &QToolButton::clicked, this, guarded([this] { remove(); }));
    connect(LV_units, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { editRow(texts); });

    // The list is filled only when load() succeeds; otherwise the constructor stops with an empty
    // list.
    if (!load())
        return;
    guard([this] { fillList(); });
}

void MaterialLookupScreen::fillList()
{
    QVector<QStringList> rows;
    // Each row is given only the description, in entry order, as all() returns it.
    for (const QString &d : lookup().all())
        rows.append({d});
    LV_units->setRows(rows);
}

void MaterialLookupScreen::editRow(const QStringList &texts)
{
    // value(1) is the description column; it yields an empty string when the row has fewer texts.
    txt_unit->setText(texts.value(1));
    cmd_del_unit->setEnabled(true);
}

void MaterialLookupScreen::save()
{
    const QString typed = txt_unit->text();
    // A box holding only spaces counts as blank, but a non-blank entry is saved untrimmed, with
    // its spaces as typed.
    if (typed.trimmed().isEmpty()) {
        Messages::inform(m_design.blankMessage);
        txt_unit->setFocus();
        return;
    }
    lookup().save(typed);
    txt_unit->clear();
    cmd_del_unit->setEnabled(false);
    fillList();
}

void MaterialLookupScreen::remove()
{
    // The row named in the question is the row deleted, even when the box
    // was edited after the double-click.
    const QString chosen = LV_units->currentRowTexts().value(1);
    // With no current row the chosen text is empty, so no question is asked and nothing is
    // deleted. The box is still cleared and the list refilled.
    if (!chosen.isEmpty() && Messages::askYesNo(QStringLiteral("You are Deleting : ") + chosen))
        lookup().remove(chosen);
    txt_unit->clear();
    cmd_del_unit->setEnabled(false);
    fillList();
}
