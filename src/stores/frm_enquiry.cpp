#include "stores/frm_enquiry.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "db/textkey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

frm_enquiry::frm_enquiry(QWidget *parent) : ScreenBase(StoresScreens::enquiry.objectName(), StoresScreens::enquiry.title(), parent)
{
    Frame1 = new QGroupBox(QStringLiteral("Material Enquiry"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmb_mat_code = Fields::listCombo(Frame1, "cmb_mat_code");
    cmb_mat_code->setMaxVisibleItems(20);
    cmb_mat_code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_mat_code->setMinimumContentsLength(20);
    // A plain string list holds thousands of codes far more cheaply than the
    // combo's default item model.
    m_codes = new QStringListModel(cmb_mat_code);
    cmb_mat_code->setModel(m_codes);
    if (auto *popup = qobject_cast<QListView *>(cmb_mat_code->view()))
        popup->setUniformItemSizes(true);
    auto figureBox = [this](const char *name) {
        auto *box = Fields::named(new QLineEdit(Frame1), name);
        box->setEnabled(false);
        // Out of reach of typing, yet the figure is what the screen is for:
        // shown in the normal text colour, not greyed out.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
        box->setPalette(pal);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(160);
        return box;
    };
    txt_qty = figureBox("txt_qty");
    txt_po_qty = figureBox("txt_po_qty");

    auto *figures = new QGridLayout(Frame1);
    figures->setHorizontalSpacing(10);
    auto label = [&](const char *caption, QWidget *buddy, int row) {
        auto *l = new QLabel(QString::fromLatin1(caption), Frame1);
        l->setBuddy(buddy);
        figures->addWidget(l, row, 0);
        figures->addWidget(buddy, row, 1, Qt::AlignLeft);
    };
    label("Material Code", cmb_mat_code, 0);
    label("Quantity in Stock", txt_qty, 1);
    label("Qty on Order", txt_po_qty, 2);
    figures->setColumnStretch(2, 1);

    Frame2 = new QGroupBox(QStringLiteral("Get Material  Code"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txt_search = Fields::named(new QLineEdit(Frame2), "txt_search");
    txt_search->setMaxLength(15);
    KeyFilters::selectOnFocus(txt_search);
    cmd_search = Fields::named(new QPushButton(QStringLiteral("Search"), Frame2), "cmd_search");
    cmd_search->setDefault(true);
    LV_matl = Fields::named(new ListView(Frame2), "LV_matl");
    // The running numbers are kept with the rows here, not renumbered: a
    // narrowed result shows the numbers its rows were first listed under.
    LV_matl->setHeaders({QStringLiteral("S No"), QStringLiteral("Material Code"), QStringLiteral("Material Description")},
                        false);
    LV_matl->setColumnWidths({60, 160, 400});
    LV_matl->setRowToolTip(QStringLiteral("Double Click to pick the material"));

    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Enter one key word to search"), Frame2);
    searchLabel->setBuddy(txt_search);
    searchRow->addWidget(searchLabel);
    txt_search->setMinimumWidth(txt_search->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 15);
    searchRow->addWidget(txt_search);
    searchRow->addWidget(cmd_search);
    searchRow->addStretch(1);
    auto *listLabel = new QLabel(QStringLiteral("Material List"), Frame2);
    listLabel->setBuddy(LV_matl);
    auto *searchFrame = new QVBoxLayout(Frame2);
    searchFrame->addLayout(searchRow);
    searchFrame->addWidget(listLabel);
    searchFrame->addWidget(LV_matl, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2, 1);

    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { showFigures(); }));
    // A receipt, issue, return or order line saved in another window changes
    // the figures shown: they are read again at once.
    connect(StockEvents::instance(), &StockEvents::stockMoved, this, [this](const QString &matCode) {
        if (!cmb_mat_code->currentText().isEmpty() && TextKey::equal(cmb_mat_code->currentText(), matCode))
            guard([this] { showFigures(); });
    });
    connect(cmd_search, &QPushButton::clicked, this, guarded([this] { search(); }));
    connect(LV_matl, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { pick(texts); }); });

    if (!load())
        return;
    guard([this] {
        m_codes->setStringList(enquiry().codes());
        Combo::selectIndex(cmb_mat_code, 0);
    });
}

void frm_enquiry::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere a control does not take it itself (the search box passes
    // it on) runs the search.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cmd_search->click();
        return;
    }
    ScreenBase::keyPressEvent(event);
}

void frm_enquiry::showFigures()
{
    txt_qty->clear();
    txt_po_qty->clear();
    const QString code = cmb_mat_code->currentText();
    if (const auto stock = enquiry().quantityInStock(code))
        txt_qty->setText(Values::plainNumber(*stock));
    txt_po_qty->setText(Values::plainNumber(enquiry().quantityOnOrder(code)));
}

void frm_enquiry::search()
{
    const QString word = txt_search->text().trimmed();
    if (word.isEmpty()) {
        LV_matl->clear();
        return;
    }
    // An empty list starts a new search in the store; a listed result is
    // narrowed by the further word.
    if (LV_matl->rowCount() == 0)
        showHits(enquiry().search(word));
    else
        showHits(StockEnquiry::narrow(listedHits(), word));
}

void frm_enquiry::pick(const QStringList &texts)
{
    // A code no longer in the drop-down leaves the figures as they were.
    Combo::select(cmb_mat_code, texts.value(Code));
}

void frm_enquiry::showHits(const QVector<StockEnquiry::Hit> &hits)
{
    QVector<QStringList> rows;
    rows.reserve(hits.size());
    for (const auto &h : hits)
        rows.append({QString::number(h.number), h.code, h.description});
    LV_matl->setRows(rows);
}

QVector<StockEnquiry::Hit> frm_enquiry::listedHits() const
{
    QVector<StockEnquiry::Hit> hits;
    for (int r = 0; r < LV_matl->rowCount(); ++r)
        hits.append({LV_matl->text(r, SNo).toInt(), LV_matl->text(r, Code), LV_matl->text(r, Description)});
    return hits;
}
