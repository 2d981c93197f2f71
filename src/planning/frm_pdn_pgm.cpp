/*
 * Builds the production-program screen and keeps its list in step with a ProductionProgram store
 * opened on the planning connection. The constructor lays out the form and wires its signals,
 * then, once load succeeds, fills the project drop-down and lists the program. listProgram copies
 * the store's entries into m_entries and shows them. editRow and remove find an entry again from
 * the number in the list's first column, less one, so m_entries must match what the list shows;
 * save and remove both end by listing again, which restores that match.
 */
#include "planning/frm_pdn_pgm.h"
#include "planning/planningscreens.h"

#include "base/messages.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "widgets/nomenclature.h"
#include "base/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Fields::named;

namespace {

// An invalid (null) date shows as a single space, the same filler listProgram uses for a blank
// project id.
QString dateText(const QDate &d)
{
    return d.isValid() ? Values::dateText(d) : QStringLiteral(" ");
}

} // namespace

frm_pdn_pgm::frm_pdn_pgm(QWidget *parent)
    : ScreenBase(PlanningScreens::program.objectName(), PlanningScreens::program.title(), parent)
{
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    Frame1 = named(new QGroupBox(SSTab1), "Frame1");
    SSTab1->addTab(Frame1, QStringLiteral("Production Program"));
    Label1 = named(new QLabel(QStringLiteral("Project Id"), Frame1), "Label1");
    cmb_products = Fields::listCombo(Frame1, "cmb_products");
    cmb_products->setMinimumContentsLength(18);
    cmb_products->setMaxVisibleItems(20);
    Label1->setBuddy(cmb_products);
    Label3 = named(new QLabel(QStringLiteral("Customer Id"), Frame1), "Label3");
    txt_cust = named(new QLineEdit(Frame1), "txt_cust");
    txt_cust->setEnabled(false);
    Label5 = named(new QLabel(QStringLiteral("Starting Date"), Frame1), "Label5");
    dt_stdt = Fields::datePicker(Frame1, "dt_stdt");
    dt_stdt->setToolTip(QStringLiteral("Date from which this product would be started"));
    Label5->setBuddy(dt_stdt);
    chk_closed = named(new QCheckBox(QStringLiteral("Completed"), Frame1), "chk_closed");
    chk_closed->setToolTip(QStringLiteral("Tick if completed"));
    cmd_save_item = named(ItemButtons::save(Frame1), "cmd_save_item");
    cmd_del_item = named(ItemButtons::remove(Frame1), "cmd_del_item");
    cmd_del_item->setEnabled(false);
    Label4 = named(new QLabel(QStringLiteral("Production Program"), Frame1), "Label4");
    LV_mrp = named(new ListView(Frame1), "LV_mrp");
    LV_mrp->setHeaders({QStringLiteral("S No"), QStringLiteral("Project Id"), QStringLiteral("Starting Date"),
                        QStringLiteral("Completion Date"), QStringLiteral("Completed ?")});
    LV_mrp->setRowToolTip(QStringLiteral("Double Click to Edit Item"));
    LV_mrp->setColumnWidths({50, 170, 110, 120, 100});

    auto *g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(cmb_products, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(txt_cust, 0, 3);
    g->addWidget(Label5, 1, 0);
    g->addWidget(dt_stdt, 1, 1);
    g->addWidget(chk_closed, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_save_item);
    buttons->addWidget(cmd_del_item);
    buttons->addStretch(1);
    g->addLayout(buttons, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(g);
    frame->addSpacing(6);
    frame->addWidget(Label4);
    frame->addWidget(LV_mrp, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(SSTab1);
    SSTab1->setMinimumWidth(680);
    SSTab1->setMaximumWidth(820);
    outer->setAlignment(SSTab1, Qt::AlignLeft);

    // activated is emitted only when the user picks an entry, so filling or selecting the
    // drop-down in code never looks up a customer.
    connect(cmb_products, &QComboBox::activated, this, guarded([this] { projectChosen(); }));
    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { remove(); }));
    // The row texts the signal carries are not used; editRow reads the row from the list itself.
    connect(LV_mrp, &ListView::rowActivated, this,
            [this](int row, const QStringList &) { guard([this, row] { editRow(row); }); });

    setEscapeCloses(false);
    // On a failed load the constructor returns with the controls built but empty, and no store is
    // created.
    if (!load(true))
        return;
    // The store works on the planning connection that load has just opened.
    m_program = std::make_unique<ProductionProgram>(mrp.cn);
    guard([this] {
        dt_stdt->setDate(QDate::currentDate());
        Nomenclature::apply(mrp.cn, {{QStringLiteral("Product Name"), Label1}});
        {
            // The drop-down's signals are held back while the project ids are added.
            const QSignalBlocker block(cmb_products);
            cmb_products->addItems(m_program->projectIds());
        }
        Combo::selectIndex(cmb_products, 0);
        listProgram();
    });
}

frm_pdn_pgm::~frm_pdn_pgm() = default;

void frm_pdn_pgm::projectChosen()
{
    // An empty customer leaves the box as it was; it is not cleared.
    const QString customer = m_program->customerOf(cmb_products->currentText());
    if (!customer.isEmpty())
        txt_cust->setText(customer);
}

void frm_pdn_pgm::listProgram()
{
    // m_entries is replaced together with the rows, so the place found in editRow and remove stays
    // valid.
    m_entries = m_program->entries();
    QVector<QStringList> rows;
    rows.reserve(m_entries.size());
    for (const ProgramEntry &e : m_entries)
        rows.append({e.projectId.isEmpty() ? QStringLiteral(" ") : e.projectId, dateText(e.start), dateText(e.end),
                     e.completed ? QStringLiteral("Completed") : QStringLiteral(" ")});
    LV_mrp->setRows(rows);
}

void frm_pdn_pgm::save()
{
    // An entry without a project would plan nothing and could not be told
    // from another.
    const QString project = cmb_products->currentText();
    // Whitespace-only text counts as blank, but the untrimmed text is what gets saved.
    if (project.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Project Id is blank"));
        cmb_products->setFocus();
        return;
    }
    m_program->save(project, dt_stdt->date(), chk_closed->isChecked());
    listProgram();
}

void frm_pdn_pgm::editRow(int row)
{
    // Example: a row numbered 3 gives place 2, so m_entries[2]; a number that does not parse gives
    // 0, then -1, and is ignored.
    const int place = LV_mrp->text(row, 0).toInt() - 1;
    if (place < 0 || place >= m_entries.size())
        return;
    const ProgramEntry e = m_entries.at(place);
    Combo::select(cmb_products, e.projectId);
    // An entry without a valid start date keeps whatever date the picker already shows.
    if (e.start.isValid())
        dt_stdt->setDate(e.start);
    chk_closed->setChecked(e.completed);
    cmd_del_item->setEnabled(true);
}

void frm_pdn_pgm::remove()
{
    // The button is disabled first, so each deletion needs a new double-click, even when nothing
    // is removed.
    cmd_del_item->setEnabled(false);
    if (LV_mrp->rowCount() == 0)
        return;
    // The list's current row is used, not the row double-clicked; with no current row value(0) is
    // empty, toInt gives 0 and place -1 returns.
    const int place = LV_mrp->currentRowTexts().value(0).toInt() - 1;
    if (place < 0 || place >= m_entries.size())
        return;
    // The entry named in the question is the one deleted, even when the
    // drop-down or the date were changed after the double-click.
    const ProgramEntry e = m_entries.at(place);
    // The entry is removed by its project id and start date together; the list is shown again
    // whether or not the user agreed.
    if (Messages::askYesNo(ProductionProgram::deleteQuestion(e.projectId)))
        m_program->remove(e.projectId, e.start);
    listProgram();
}
