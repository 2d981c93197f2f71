/*
 * Builds and drives the Project Cost Estimation screen: a customer and project chooser above three
 * tabs (Summary, material lines, products from bills). Choosing a customer refills the project
 * list. Choosing a project sets m_project, which every load and save on all tabs reads, and then
 * reloads the assemblies, the material list and the summary. On the Summary tab, editing a rate
 * recomputes that category's amount and then the cost chain, while editing a percentage reruns
 * only the chain. A successful save enables the report button. The material tab keeps m_lines in
 * the same order as LV_matl, and the BoM tab's estimate adds its step count to m_counter across
 * runs.
 */
#include "estimation/frm_costing.h"
#include "estimation/estimationscreens.h"

#include "base/messages.h"
#include "base/values.h"
#include "estimation/costestimation.h"
#include "planning/bills.h"
#include "reporting/reporthost.h"
#include "reporting/reportrequest.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/statusnote.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "widgets/progressdisplay.h"
#include "widgets/wholetext.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a box for a worked-out figure: read-only, right-aligned and at least width pixels wide.
// Amounts use the default of 110 and the hour boxes pass 90.
QLineEdit *readOnly(QWidget *parent, const char *name, int width = 110)
{
    auto *box = Fields::named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    // ClickFocus keeps Tab from stopping on boxes the user cannot change.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(width);
    // Worked-out figures look apart from the boxes the user types into.
    box->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    return box;
}

// A typed number box from Fields::decimalBox, limited to maxLength characters.
QLineEdit *entry(QWidget *parent, const char *name, int maxLength)
{
    QLineEdit *box = Fields::decimalBox(parent, name, maxLength);
    box->setMinimumWidth(90);
    return box;
}

QLabel *label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

// Every tab is built before load() runs, so all member pointers are set even when loading fails
// and the constructor returns early with empty choosers.
frm_costing::frm_costing(QWidget *parent)
    : ScreenBase(EstimationScreens::costing.objectName(), EstimationScreens::costing.title(), parent)
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("top"));
    cmb_cust = Fields::listCombo(top, "cmb_cust");
    cmb_cust->setMinimumContentsLength(20);
    cmb_proj_name = Fields::listCombo(top, "cmb_proj_name");
    cmb_proj_name->setMinimumContentsLength(20);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(label(QStringLiteral("Customer Id"), top));
    topRow->addWidget(cmb_cust);
    topRow->addSpacing(24);
    topRow->addWidget(label(QStringLiteral("Project Name"), top));
    topRow->addWidget(cmb_proj_name);
    topRow->addStretch(1);

    SSTab1 = Fields::named(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(buildSummary(), QStringLiteral("Summary"));
    SSTab1->addTab(buildMaterialList(), QStringLiteral("Material Cost Estimation"));
    SSTab1->addTab(buildBoms(), QStringLiteral("Matl Cost Estimation using BoMs"));

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(top);
    outer->addWidget(SSTab1, 1);

    // The report host gets the top row, the tabs and the name "cmd_rep_exit"; printReport later
    // hands it each request.
    m_report = new ReportHost(this, {top, SSTab1}, QStringLiteral("cmd_rep_exit"));

    connect(cmb_cust, &QComboBox::activated, this, guarded([this] { customerChosen(); }));
    connect(cmb_proj_name, &QComboBox::activated, this, guarded([this] { projectChosen(); }));
    // Reached by a click or by Ctrl+Tab alike.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        // currentChanged gives -1 when there is no current tab, and that case is skipped.
        if (tab >= 0)
            guard([this, tab] { tabChosen(tab); });
    });

    // If load() fails, nothing is read from mrp.cn and the choosers stay empty.
    if (!load())
        return;
    guard([this] {
        const QStringList customers = CostEstimation(mrp.cn).customers();
        cmb_cust->addItems(customers);
        if (!customers.isEmpty())
            Combo::selectIndex(cmb_cust, 0);
        SSTab1->setCurrentIndex(0);
        // loadSummary runs with whatever m_project holds at this point. It fills the Summary boxes
        // before the user has chosen anything.
        loadSummary();
        cmb_rep->setCurrentIndex(0);
    });
}

// Lays out a grid with a header row, the four staff categories in grid rows 1 to 4 and an empty
// row 5. From row 6 come nine lines of percentages and the totals they lead to. Each Row pairs the
// addresses of three member pointers with their object names, so the loop both creates the boxes
// and stores them in the members.
QWidget *frm_costing::buildSummary()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->addWidget(label(QStringLiteral("Person Hours"), page), 0, 1);
    grid->addWidget(label(QStringLiteral("Person Hour Rate"), page), 0, 2);
    grid->addWidget(label(QStringLiteral("Total Cost"), page), 0, 3);
    struct Row
    {
        const char *caption;
        QLineEdit **hours, **rate, **amount;
        const char *hoursName, *rateName, *amountName;
    };
    const Row rows[] = {
        {"Engineering Staff", &txt_eng_ph, &txt_engr_rate, &txt_engr_amt, "txt_eng_ph", "txt_engr_rate", "txt_engr_amt"},
        {"QA Staff", &txt_qa_ph, &txt_qa_rate, &txt_qa_amt, "txt_qa_ph", "txt_qa_rate", "txt_qa_amt"},
        {"Technical Assistants", &txt_asst, &txt_asst_rate, &txt_asst_amt, "txt_asst", "txt_asst_rate", "txt_asst_amt"},
        {"Shopfloor Staff", &txt_labor, &txt_labor_rate, &txt_labor_amt, "txt_labor", "txt_labor_rate", "txt_labor_amt"},
    };
    int r = 1;
    for (const Row &row : rows) {
        *row.hours = readOnly(page, row.hoursName, 90);
        *row.rate = entry(page, row.rateName, CostEstimation::entryLength);
        *row.amount = readOnly(page, row.amountName);
        grid->addWidget(label(QString::fromLatin1(row.caption), page), r, 0);
        grid->addWidget(*row.hours, r, 1);
        grid->addWidget(*row.rate, r, 2);
        grid->addWidget(*row.amount, r, 3);
        // The category number follows the row order, which matches the arrays in categoryAmount.
        // For example, Shopfloor at r = 4 gives category 3, which is txt_labor, txt_labor_rate and
        // txt_labor_amt.
        const int category = r - 1;
        connect(*row.rate, &QLineEdit::editingFinished, this, guarded([this, category] {
                    // The amount is worked out first because costChain reads the amount boxes, not
                    // the rates.
                    categoryAmount(category);
                    costChain();
                }));
        ++r;
    }
    ++r;
    // Percentages on the left, the totals they lead to on the right.
    auto line = [&](const char *caption, QLineEdit *pct, QLineEdit *result) {
        grid->addWidget(label(QString::fromLatin1(caption), page), r, 0);
        if (pct)
            grid->addWidget(pct, r, 2);
        if (result)
            grid->addWidget(result, r, 3);
        ++r;
    };
    txt_oh_pers = entry(page, "txt_oh_pers", CostEstimation::entryLength);
    txt_oh_pers_amt = readOnly(page, "txt_oh_pers_amt");
    txt_pers_cost = readOnly(page, "txt_pers_cost");
    txt_matl_cost = readOnly(page, "txt_matl_cost");
    txt_oh_matl = entry(page, "txt_oh_matl", CostEstimation::entryLength);
    txt_tot_matl_cost = readOnly(page, "txt_tot_matl_cost");
    txt_oh_mgt = entry(page, "txt_oh_mgt", CostEstimation::entryLength);
    txt_cost = readOnly(page, "txt_cost");
    txt_profit = entry(page, "txt_profit", CostEstimation::entryLength);
    txt_proj_cost = readOnly(page, "txt_proj_cost");
    line("Indirect Peronnel Cost %", txt_oh_pers, txt_oh_pers_amt);
    line("Total Personnel Cost", nullptr, txt_pers_cost);
    line("Direct Material Cost", nullptr, txt_matl_cost);
    line("Indirect Material %", txt_oh_matl, nullptr);
    line("Total Material Cost", nullptr, txt_tot_matl_cost);
    line("Other Overheads %", txt_oh_mgt, nullptr);
    line("Total Cost Before Profit", nullptr, txt_cost);
    line("Profit %", txt_profit, nullptr);
    line("Total Cost of the Project after Profit", nullptr, txt_proj_cost);
    // A percentage change leaves the category amounts as they are, so only the chain is rerun.
    for (QLineEdit *pct : {txt_oh_pers, txt_oh_matl, txt_oh_mgt, txt_profit})
        connect(pct, &QLineEdit::editingFinished, this, guarded([this] { costChain(); }));

    cmd_save_proj = Fields::named(new QPushButton(QStringLiteral("Save project Cost"), page), "cmd_save_proj");
    cmb_rep = Fields::listCombo(page, "cmb_rep");
    Combo::fillSorted(cmb_rep, {QStringLiteral("Effort Estimate"), QStringLiteral("Estimate Summary"),
                                QStringLiteral("Material Estimate"), QStringLiteral("Estimate against Actual")});
    cmd_rep = Fields::named(new QPushButton(QStringLiteral("Print Report"), page), "cmd_rep");
    // The report stays off until a save succeeds. projectChosen turns it off again, so a report
    // always follows a save of the project now shown.
    cmd_rep->setEnabled(false);
    // The save leaves a note naming the project.
    ItemButtons::markSave(cmd_save_proj);
    connect(cmd_save_proj, &QPushButton::clicked, this, guarded([this] { saveCost(); }));
    connect(cmd_rep, &QPushButton::clicked, this, guarded([this] { printReport(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_save_proj);
    buttons->addSpacing(30);
    buttons->addWidget(cmb_rep);
    buttons->addWidget(cmd_rep);
    buttons->addStretch(1);

    auto *box = new QGroupBox(page);
    box->setLayout(grid);
    auto *v = new QVBoxLayout(page);
    auto *h = new QHBoxLayout;
    h->addWidget(box);
    h->addStretch(1);
    v->addLayout(h);
    v->addSpacing(8);
    v->addLayout(buttons);
    v->addStretch(1);
    return page;
}

QWidget *frm_costing::buildMaterialList()
{
    auto *page = new QWidget;
    cmb_assly = Fields::editableCombo(page, "cmb_assly", 24);
    txt_mat_cost = readOnly(page, "txt_mat_cost");
    cmb_mat_code = Fields::editableCombo(page, "cmb_mat_code", 16);
    txt_units = Fields::named(new QLineEdit(page), "txt_units");
    txt_units->setReadOnly(true);
    txt_units->setFocusPolicy(Qt::ClickFocus);
    txt_units->setMaximumWidth(80);
    txt_units->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    txt_mat_desc = Fields::named(new QLineEdit(page), "txt_mat_desc");
    txt_mat_desc->setReadOnly(true);
    txt_mat_desc->setFocusPolicy(Qt::ClickFocus);
    txt_mat_desc->setMinimumWidth(240);
    txt_mat_desc->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    txt_item_qty = entry(page, "txt_item_qty", MaterialCostList::qtyLength);
    // The object names matter: a failed save names the widget to focus, and findChild looks that
    // widget up by its name.
    cmd_issue_matl = ItemButtons::save(page);
    cmd_issue_matl->setObjectName(QStringLiteral("cmd_issue_matl"));
    cmd_delete = ItemButtons::remove(page);
    cmd_delete->setObjectName(QStringLiteral("cmd_delete"));
    txt_tot_mat_cost = readOnly(page, "txt_tot_mat_cost");
    LV_matl = Fields::named(new ListView(page), "LV_matl");
    LV_matl->setHeaders({QStringLiteral("S No"), QStringLiteral("Product"), QStringLiteral("Sub Assembly"),
                         QStringLiteral("Sub-sub Assembly"), QStringLiteral("Sub-sub-sub Assembly"),
                         QStringLiteral("Item Description"), QStringLiteral("Material Code"),
                         QStringLiteral("Total Quantity"), QStringLiteral("Unit Rate"), QStringLiteral("Amount")});
    LV_matl->setRowToolTip(QStringLiteral("Double Click to Edit"));
    // Quantity, rate and amount (columns 7 to 9) are marked numeric.
    LV_matl->setNumericColumns({7, 8, 9});
    LV_matl->setColumnWidths({45, 130, 130, 130, 130, 190, 100, 80, 75, 90});

    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Sub Assembly"), page), 0, 0);
    grid->addWidget(cmb_assly, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Total Cost of Material"), page), 0, 5);
    grid->addWidget(txt_mat_cost, 0, 6);
    grid->addWidget(label(QStringLiteral("Material Code"), page), 1, 0);
    grid->addWidget(cmb_mat_code, 1, 1);
    grid->addWidget(label(QStringLiteral("Units"), page), 1, 2);
    grid->addWidget(txt_units, 1, 3);
    grid->addWidget(label(QStringLiteral("Material Description"), page), 2, 0);
    grid->addWidget(txt_mat_desc, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Required Qty "), page), 3, 0);
    auto *qtyRow = new QHBoxLayout;
    qtyRow->addWidget(txt_item_qty);
    qtyRow->addWidget(cmd_issue_matl);
    qtyRow->addWidget(cmd_delete);
    qtyRow->addStretch(1);
    grid->addLayout(qtyRow, 3, 1, 1, 3);
    // Column 4 takes the spare width, which pushes the total cost box in columns 5 and 6 to the
    // right.
    grid->setColumnStretch(4, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(label(QStringLiteral("List of Required Material "), page));
    totalRow->addStretch(1);
    totalRow->addWidget(label(QStringLiteral("Total Material Cost"), page));
    totalRow->addWidget(txt_tot_mat_cost);

    auto *v = new QVBoxLayout(page);
    v->addLayout(grid);
    v->addLayout(totalRow);
    v->addWidget(LV_matl, 1);

    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { materialChosen(); }));
    connect(cmd_issue_matl, &QToolButton::clicked, this, guarded([this] { saveHandLine(); }));
    connect(cmd_delete, &QToolButton::clicked, this, guarded([this] { deleteMaterialLine(); }));
    // Only the row is passed on; editMaterialRow finds the line through the row's running number.
    connect(LV_matl, &ListView::rowActivated, this, [this](int row, const QStringList &) {
        guard([this, row] { editMaterialRow(row); });
    });
    return page;
}

QWidget *frm_costing::buildBoms()
{
    auto *page = new QWidget;
    cmb_products = Fields::listCombo(page, "cmb_products");
    cmb_products->setMinimumContentsLength(24);
    Combo::typeToJump(cmb_products);
    txt_qty = entry(page, "txt_qty", MaterialEstimation::qtyLength);
    txt_qty->setMinimumWidth(50);
    txt_qty->setMaximumWidth(60);
    cmd_save_item = ItemButtons::save(page);
    cmd_save_item->setObjectName(QStringLiteral("cmd_save_item"));
    cmd_del_item = ItemButtons::remove(page);
    cmd_del_item->setObjectName(QStringLiteral("cmd_del_item"));
    LV_mrp = Fields::named(new ListView(page), "LV_mrp");
    LV_mrp->setHeaders({QStringLiteral("S No"), QStringLiteral("Product"), QStringLiteral("Quantity")});
    LV_mrp->setRowToolTip(QStringLiteral("Double Click to Edit Item"));
    LV_mrp->setNumericColumns({2});
    LV_mrp->setColumnWidths({50, 260, 90});
    cmd_est_matl = Fields::named(new QPushButton(QStringLiteral("Estimate Material Cost"), page), "cmd_est_matl");
    // It starts hidden. estimate() hands it to ProgressDisplay and writes the running count into
    // it.
    txt_processing = readOnly(page, "txt_processing", 90);
    txt_processing->hide();

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(label(QStringLiteral("Product Name"), page));
    entryRow->addWidget(cmb_products);
    entryRow->addSpacing(16);
    entryRow->addWidget(label(QStringLiteral("Quantity"), page));
    entryRow->addWidget(txt_qty);
    entryRow->addWidget(cmd_save_item);
    entryRow->addWidget(cmd_del_item);
    entryRow->addStretch(1);
    auto *runRow = new QHBoxLayout;
    runRow->addWidget(cmd_est_matl);
    runRow->addWidget(txt_processing);
    runRow->addStretch(1);

    auto *list = new QVBoxLayout;
    list->addWidget(label(QStringLiteral("Selected Products"), page));
    list->addWidget(LV_mrp, 1);
    auto *listBox = new QWidget(page);
    listBox->setLayout(list);
    listBox->setMaximumWidth(560);

    auto *v = new QVBoxLayout(page);
    v->addLayout(entryRow);
    v->addWidget(listBox, 1);
    v->addLayout(runRow);

    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { saveProduct(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { deleteProduct(); }));
    connect(cmd_est_matl, &QPushButton::clicked, this, guarded([this] { estimate(); }));
    connect(LV_mrp, &ListView::rowActivated, this, [this](int row, const QStringList &) {
        guard([this, row] { editProductRow(row); });
    });
    return page;
}

// --- the screen as a whole and the Summary tab -----------------------------

void frm_costing::customerChosen()
{
    // Only the project list changes here. m_project stays as it was until projectChosen runs.
    cmb_proj_name->clear();
    Combo::fillSorted(cmb_proj_name, CostEstimation(mrp.cn).projectsOf(cmb_cust->currentText()));
    if (cmb_proj_name->count() > 0)
        Combo::selectIndex(cmb_proj_name, 0);
}

void frm_costing::projectChosen()
{
    // m_project must be set first, because each of the following reloads reads it.
    m_project = cmb_proj_name->currentText();
    fillAssemblies();
    refillMaterialList();
    loadSummary();
    cmd_rep->setEnabled(false);
}

void frm_costing::tabChosen(int tab)
{
    // Tab numbers follow the addTab order: 0 is Summary, 1 is material lines, 2 is BoMs.
    if (tab == 0) {
        // Rates and percentages typed and not yet saved stay; the figures
        // kept elsewhere are read again.
        refreshShared();
    } else if (tab == 1) {
        // Codes and the list are reread on each visit, so lines saved elsewhere show up.
        fillMaterialCodes();
        refillMaterialList();
    } else if (tab == 2) {
        fillProducts();
        refillProducts();
    }
}

void frm_costing::loadSummary()
{
    // The list is refilled first so that txt_tot_mat_cost holds the current total, which
    // showShared falls back on when no figures are stored.
    refillMaterialList();
    bool found = false;
    const CostFigures f = CostEstimation(mrp.cn).load(m_project, &found);
    // Without stored figures, the rates and percentages already in the boxes are kept.
    if (found) {
        // Stored figures are shown whole, even where they are longer than
        // a box lets the user type.
        WholeText::set(txt_engr_rate, f.engRate);
        WholeText::set(txt_qa_rate, f.qaRate);
        WholeText::set(txt_labor_rate, f.laborRate);
        WholeText::set(txt_asst_rate, f.asstRate);
        WholeText::set(txt_oh_pers, f.ohPers);
        WholeText::set(txt_oh_matl, f.ohMatl);
        WholeText::set(txt_profit, f.profit);
        WholeText::set(txt_oh_mgt, f.ohMgt);
        txt_proj_cost->setText(f.totPrice);
    }
    showShared(f, found);
    markTypingSaved();
}

void frm_costing::refreshShared()
{
    // Like loadSummary, but rates and percentages are not touched. Hours and material cost are
    // reread, and the amounts and chain are recomputed from what is typed.
    refillMaterialList();
    bool found = false;
    const CostFigures f = CostEstimation(mrp.cn).load(m_project, &found);
    showShared(f, found);
}

void frm_costing::showShared(const CostFigures &f, bool found)
{
    const QString zero = QStringLiteral("0");
    txt_eng_ph->setText(found ? f.engHours : zero);
    txt_qa_ph->setText(found ? f.qaHours : zero);
    txt_labor->setText(found ? f.laborHours : zero);
    txt_asst->setText(found ? f.asstHours : zero);
    // With no stored figures the material list's total is used. For example, a list totalling 1250
    // puts 1250 here.
    txt_matl_cost->setText(found ? f.matlCost : txt_tot_mat_cost->text());
    // All four amounts must be set before costChain reads them.
    for (int c = 0; c < 4; ++c)
        categoryAmount(c);
    costChain();
}

void frm_costing::categoryAmount(int row)
{
    // The three arrays share one order (engineering, QA, assistants, shopfloor), and row must be 0
    // to 3. Row 1, for example, works out txt_qa_amt from txt_qa_ph and txt_qa_rate through
    // CostEstimation::amount.
    QLineEdit *hours[] = {txt_eng_ph, txt_qa_ph, txt_asst, txt_labor};
    QLineEdit *rates[] = {txt_engr_rate, txt_qa_rate, txt_asst_rate, txt_labor_rate};
    QLineEdit *amounts[] = {txt_engr_amt, txt_qa_amt, txt_asst_amt, txt_labor_amt};
    amounts[row]->setText(CostEstimation::amount(hours[row]->text(), rates[row]->text()));
}

void frm_costing::costChain()
{
    // Amounts are passed in the order engineering, QA, labour, assistants, which differs from the
    // array order in categoryAmount. The percentage boxes are only read, and five result boxes are
    // written.
    const CostChain c = CostEstimation::chain(txt_engr_amt->text(), txt_qa_amt->text(), txt_labor_amt->text(),
                                              txt_asst_amt->text(), txt_oh_pers->text(), txt_matl_cost->text(),
                                              txt_oh_matl->text(), txt_oh_mgt->text(), txt_profit->text());
    txt_oh_pers_amt->setText(c.ohPersAmt);
    txt_pers_cost->setText(c.persCost);
    txt_tot_matl_cost->setText(c.totMatlCost);
    txt_cost->setText(c.cost);
    txt_proj_cost->setText(c.projCost);
}

void frm_costing::saveCost()
{
    // Every figure is taken as shown, including the worked-out total price.
    CostFigures f;
    f.engHours = txt_eng_ph->text();
    f.qaHours = txt_qa_ph->text();
    f.laborHours = txt_labor->text();
    f.asstHours = txt_asst->text();
    f.engRate = txt_engr_rate->text();
    f.qaRate = txt_qa_rate->text();
    f.laborRate = txt_labor_rate->text();
    f.asstRate = txt_asst_rate->text();
    f.ohPers = txt_oh_pers->text();
    f.matlCost = txt_matl_cost->text();
    f.ohMatl = txt_oh_matl->text();
    f.profit = txt_profit->text();
    f.ohMgt = txt_oh_mgt->text();
    f.totPrice = txt_proj_cost->text();
    // A returned result carries a message and ends the save path here; the success note and the
    // report button are skipped.
    if (const auto r = CostEstimation(mrp.cn).save(m_project, f)) {
        Messages::inform(r->message);
        if (r->message == CostEstimation::changedElsewhereText())
            refreshShared();
        // An empty focus name means no widget is to take focus.
        if (auto *w = r->focus.isEmpty() ? nullptr : findChild<QWidget *>(r->focus))
            w->setFocus();
        return;
    }
    noteSaved(QStringLiteral("the cost of project \u201c%1\u201d").arg(m_project.trimmed()));
    markTypingSaved();
    cmd_rep->setEnabled(true);
}

void frm_costing::printReport()
{
    const QString company = ReportRequest::readCompanyName(mrp.cn);
    const QString choice = cmb_rep->currentText();
    // The effort layout is the default; the other three choices replace it.
    QString layout = QStringLiteral("\\rpt_eff_est.rpt");
    if (choice == QLatin1String("Estimate Summary"))
        layout = QStringLiteral("\\rpt_cost_est.rpt");
    else if (choice == QLatin1String("Material Estimate"))
        layout = QStringLiteral("\\rpt_matl_est.rpt");
    else if (choice == QLatin1String("Estimate against Actual"))
        layout = QStringLiteral("\\rpt_est_actual.rpt");
    ReportRequest r(layout, ReportRequest::Store::Main);
    r.addParameter(company);
    r.addParameter(cmb_proj_name->currentText());
    // Only the effort and material reports get the project as subreport parameter 1.
    if (choice == QLatin1String("Effort Estimate"))
        r.setSubreportParameter(QStringLiteral("effest"), 1, cmb_proj_name->currentText());
    else if (choice == QLatin1String("Material Estimate"))
        r.setSubreportParameter(QStringLiteral("matlest"), 1, cmb_proj_name->currentText());
    m_report->show(r);
}

// --- Material Cost Estimation ----------------------------------------------

void frm_costing::fillMaterialCodes()
{
    cmb_mat_code->clear();
    // Codes come from the product bills.
    cmb_mat_code->addItems(Bills(mrp.cn, Bills::Kind::Product).materialCodes());
    if (cmb_mat_code->count() > 0)
        Combo::selectIndex(cmb_mat_code, 0);
}

void frm_costing::materialChosen()
{
    const auto m = Bills(mrp.cn, Bills::Kind::Product).material(cmb_mat_code->currentText());
    // An unknown code leaves the description and units as they were.
    if (!m)
        return;
    txt_mat_desc->setText(m->first);
    txt_units->setText(m->second);
}

void frm_costing::fillAssemblies()
{
    cmb_assly->clear();
    Combo::fillSorted(cmb_assly, MaterialCostList(mrp.cn).assemblies(m_project));
    // With no assemblies the edit text is blanked, so a name from the previous project does not
    // remain.
    if (cmb_assly->count() == 0)
        cmb_assly->setEditText(QString());
}

void frm_costing::refillMaterialList()
{
    double total = 0;
    m_lines.clear();
    // Without a project there is nothing to total nor to store.
    if (!m_project.isEmpty())
        m_lines = MaterialCostList(mrp.cn).refresh(m_project, &total);
    QVector<QStringList> rows;
    rows.reserve(m_lines.size());
    for (const MaterialCostLine &l : m_lines)
        rows.append(l.cells);
    LV_matl->setRows(rows);
    // The old selection could point at a different line after the refill, so it is reset.
    m_selectedLine = -1;
    txt_tot_mat_cost->setText(Values::plainNumber(total));
    // Both tabs' total boxes show the same figure.
    txt_mat_cost->setText(txt_tot_mat_cost->text());
}

void frm_costing::saveHandLine()
{
    // Without a project a line cannot be stored, so the user is sent back to the customer chooser.
    if (m_project.isEmpty()) {
        Messages::inform(CostEstimation::noProjectText());
        cmb_cust->setFocus();
        return;
    }
    const HandLine l{cmb_assly->currentText(), cmb_mat_code->currentText(), txt_item_qty->text()};
    if (const auto r = MaterialCostList(mrp.cn).save(m_project, l)) {
        Messages::inform(r->message);
        // The result names the widget to focus by object name.
        if (auto *w = findChild<QWidget *>(r->focus))
            w->setFocus();
        return;
    }
    refillMaterialList();
    // The saved line may have added a new assembly name, so the assemblies are reloaded.
    fillAssemblies();
    // The refill reset m_selectedLine, so there is no line left to delete.
    cmd_delete->setEnabled(false);
    markTypingSaved();
}

void frm_costing::editMaterialRow(int row)
{
    // The list may be sorted: its running number is the line's place.
    const int place = LV_matl->text(row, 0).toInt() - 1;
    if (place < 0 || place >= m_lines.size())
        return;
    const MaterialCostLine &l = m_lines.at(place);
    cmb_assly->setEditText(l.cells.value(MaterialCostList::SubAssly));
    Combo::select(cmb_mat_code, l.cells.value(MaterialCostList::MatCode));
    txt_item_qty->setText(l.cells.value(MaterialCostList::TotQty));
    m_selectedLine = place;
    cmd_delete->setEnabled(true);
    markTypingSaved();
}

void frm_costing::deleteMaterialLine()
{
    // The button is switched off whatever follows, so each delete needs a fresh row pick.
    cmd_delete->setEnabled(false);
    if (m_selectedLine < 0 || m_selectedLine >= m_lines.size())
        return;
    // The line is copied so the copy still describes it after the refill replaces m_lines.
    const MaterialCostLine line = m_lines.at(m_selectedLine);
    if (!Messages::askYesNo(MaterialCostList::deleteQuestion(line)))
        return;
    MaterialCostList(mrp.cn).remove(m_project, line);
    refillMaterialList();
}

// --- Matl Cost Estimation using BoMs ---------------------------------------

void frm_costing::fillProducts()
{
    cmb_products->clear();
    cmb_products->addItems(MaterialEstimation(mrp.cn).allProducts());
    if (cmb_products->count() > 0)
        cmb_products->setCurrentIndex(0);
}

void frm_costing::refillProducts()
{
    QVector<QStringList> rows;
    // Each row carries the product and its quantity. editProductRow reads them back from columns 1
    // and 2 of rowTexts.
    for (const EstimateProduct &p : MaterialEstimation(mrp.cn).products(m_project))
        rows.append({p.product, Values::plainNumber(p.qty)});
    LV_mrp->setRows(rows);
}

void frm_costing::saveProduct()
{
    cmd_del_item->setEnabled(false);
    if (m_project.isEmpty()) {
        Messages::inform(CostEstimation::noProjectText());
        cmb_cust->setFocus();
        return;
    }
    // On failure the entered quantity stays, and focus goes back to it for correction.
    if (const auto r = MaterialEstimation(mrp.cn).saveProduct(m_project, Combo::chosen(cmb_products), txt_qty->text())) {
        Messages::inform(r->message);
        txt_qty->setFocus();
        return;
    }
    txt_qty->clear();
    refillProducts();
    markTypingSaved();
}

void frm_costing::editProductRow(int row)
{
    const QStringList texts = LV_mrp->rowTexts(row);
    if (texts.isEmpty())
        return;
    txt_qty->setText(texts.value(2));
    // The product is matched case-insensitively.
    Combo::select(cmb_products, texts.value(1), Qt::CaseInsensitive);
    cmd_del_item->setEnabled(true);
    markTypingSaved();
}

void frm_costing::deleteProduct()
{
    cmd_del_item->setEnabled(false);
    // The product removed is the one chosen in the combo, which may not be a row picked in the
    // list.
    const QString product = Combo::chosen(cmb_products);
    if (!Messages::askYesNo(MaterialEstimation::deleteQuestion(product)))
        return;
    MaterialEstimation(mrp.cn).removeProduct(m_project, product);
    refillProducts();
}

void frm_costing::estimate()
{
    // An estimate needs at least one listed product.
    if (LV_mrp->rowCount() == 0) {
        Messages::inform(MaterialEstimation::noProductsText());
        return;
    }
    // The box counts on from the steps of the screen's earlier runs.
    ProgressDisplay shown(nullptr, txt_processing);
    // For example, with m_counter at 40 and a run of 15 steps, the box counts from 40 and ends
    // showing 55.
    shown.countFrom(m_counter);
    shown.report(QString(), 0);
    MaterialEstimation run(mrp.cn);
    run.setProgress(&shown);
    MaterialEstimation::Result result;
    struct Hide
    {
        ProgressDisplay &display;
        ~Hide() { display.finish(); }
    } hide{shown};
    if (const auto r = run.run(m_project, &result)) {
        Messages::inform(r->message);
        return;
    }
    m_counter += result.steps;
    txt_processing->setText(QString::number(m_counter));
    // Said here rather than by the save buttons' note: the estimate writes
    // its lines in bulk, which a server store does not count as the
    // screen's writes.
    StatusNote::show(QStringLiteral("Saved the material estimate of project \u201c%1\u201d: %2 line(s), %3 priced in %4 at %5")
                         .arg(m_project.trimmed())
                         .arg(result.lines)
                         .arg(result.priced)
                         .arg(windowTitle().trimmed(), QTime::currentTime().toString(QStringLiteral("HH:mm"))));
    // Products that have no bill are reported after the note.
    if (!result.withoutBill.isEmpty())
        Messages::inform(MaterialEstimation::withoutBillText(result.withoutBill));
}
