/*
 * Lists product names and saves new or renamed ones through Products on the planning connection.
 * m_rows holds what fillList last read; editRow maps a double-clicked row back to it by the number
 * in its first column and sets m_editing to that product's id. save checks the typed name, saves
 * it under m_editing (0 for a new product), then resets m_editing, lists again and clears the box.
 * Saving is disabled for a session without the ChangeProducts permission.
 */
#include "planning/frm_products.h"
#include "planning/planningscreens.h"

#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "base/session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

frm_products::frm_products(QWidget *parent)
    : ScreenBase(PlanningScreens::products.objectName(), PlanningScreens::products.title(), parent)
{
    Frame1 = new QGroupBox(QStringLiteral("Maintain Products"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = new QLabel(QStringLiteral("Product Name"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txt_prjtype = new QLineEdit(Frame1);
    txt_prjtype->setObjectName(QStringLiteral("txt_prjtype"));
    // The box stops typing at maxLength; nameEdited warns earlier, once the text passes
    // advisedLength.
    txt_prjtype->setMaxLength(Products::maxLength);
    KeyFilters::selectOnFocus(txt_prjtype);
    Label2->setBuddy(txt_prjtype);
    savematl = ItemButtons::save(Frame1);
    savematl->setObjectName(QStringLiteral("savematl"));
    savematl->setToolTip(QStringLiteral("Add a Product"));
    Label3 = new QLabel(QStringLiteral("List of Existing "), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1 = new QLabel(QStringLiteral("Products"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    matlist1 = new ListView(Frame1);
    matlist1->setObjectName(QStringLiteral("matlist1"));
    matlist1->setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Product Name")});
    matlist1->setRowToolTip(QStringLiteral("Double Click to Edit"));
    matlist1->setColumnWidths({60});

    auto *entry = new QHBoxLayout;
    entry->addWidget(txt_prjtype, 1);
    entry->addWidget(savematl);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(Label3);
    heading->addWidget(Label1);
    heading->addStretch(1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(Label2);
    frame->addLayout(entry);
    frame->addSpacing(6);
    frame->addLayout(heading);
    frame->addWidget(matlist1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    // One column of short names: keep the frame narrow on a wide window.
    Frame1->setMinimumWidth(420);
    Frame1->setMaximumWidth(560);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    // Only save runs under guarded; editing a name and choosing a row are not guarded.
    connect(savematl, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(txt_prjtype, &QLineEdit::textEdited, this, [this] { nameEdited(); });
    connect(matlist1, &ListView::rowActivated, this, [this](int row, const QStringList &) { editRow(row); });

    // When load fails, the labels keep their captions and nothing is listed.
    if (!load())
        return;
    guard([this] {
        Nomenclature::apply(mrp.cn, {{QStringLiteral("Product Name"), Label2}, {QStringLiteral("Products"), Label1}});
        fillList();
    });
    // Without ChangeProducts the list still shows, but the save button is disabled.
    if (!Session::may(Permission::ChangeProducts))
        savematl->setEnabled(false);
}

void frm_products::fillList()
{
    // m_rows is replaced along with the rows, so editRow's place points into the same data the
    // list shows.
    m_rows = Products(mrp.cn).all();
    QVector<QStringList> rows;
    rows.reserve(m_rows.size());
    for (const Products::Row &r : m_rows)
        rows.append({r.name});
    matlist1->setRows(rows);
}

void frm_products::editRow(int row)
{
    // The list may be sorted by a header click: find the row by its running
    // number, which is its place in store order.
    const int place = matlist1->text(row, 0).toInt() - 1;
    // A number that does not parse gives 0, then -1, and is ignored.
    if (place < 0 || place >= m_rows.size())
        return;
    m_editing = m_rows.at(place).id;
    txt_prjtype->setText(m_rows.at(place).name);
}

void frm_products::nameEdited()
{
    // Each edit past advisedLength warns again and refocuses the box; the text is kept as typed.
    if (txt_prjtype->text().size() <= Products::advisedLength)
        return;
    Messages::inform(QStringLiteral("Maximum 20 characters only allowed"));
    txt_prjtype->setFocus();
}

void frm_products::save()
{
    const QString typed = txt_prjtype->text();
    if (typed.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Product Name is blank!!"));
        txt_prjtype->setFocus();
        return;
    }
    // The planning connection is reopened if it has closed, before the rename check reads the
    // store.
    if (!mrp.isOpen())
        mrp.Conopen();
    const Products products(mrp.cn);
    // A refusal keeps m_editing, so the user can correct the name and save the same product again.
    if (const auto r = products.checkRename(typed, m_editing)) {
        Messages::inform(r->message);
        txt_prjtype->setFocus();
        return;
    }
    products.save(typed, m_editing);
    // Reset so the next save adds a product unless another row is double-clicked first.
    m_editing = 0;
    fillList();
    txt_prjtype->clear();
}
