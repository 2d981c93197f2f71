/*
 * Builds a two-tab screen for three-point person-hour estimates. On the Summary tab a customer and
 * project are chosen, and one entry (sub-assembly, stage, operation, person type and three hour
 * figures) is saved or deleted; the Task List tab shows every saved line. Choosing a customer
 * fills the projects, choosing a project fills modules and stages and shows the summaries, and
 * choosing a stage fills operations. All reads and writes go through the EffortEstimation object
 * made once load() succeeds. Double-clicking a task-list row copies it into the entry controls,
 * and m_switching holds off the operation box's focus handlers meanwhile.
 */
#include "estimation/frm_task_based_estimation.h"
#include "estimation/estimationscreens.h"

#include "base/messages.h"
#include "base/values.h"
#include "estimation/effortestimation.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using Fields::named;

namespace {

// QString::fromLatin1 reads the caption bytes as Latin-1, so captions outside that set would show
// wrongly.
QLabel *label(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

// Qt makes the first item current when filling an emptied combo. When nothing was added, an
// editable box also drops its typed text, so no stale value is left to be saved.
void fillFirst(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    if (combo->count() == 0 && combo->isEditable())
        combo->setEditText(QString());
}

// Focus changes that are not the user moving between controls: a list
// dropping down, a message box or another window.
bool passing(QEvent *event)
{
    // Only called once the event is known to be FocusIn or FocusOut, so the cast holds.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

Frm_Task_Based_Estimation::Frm_Task_Based_Estimation(QWidget *parent)
    : ScreenBase(EstimationScreens::effort.objectName(), EstimationScreens::effort.title(), parent)
{
    // Tab index 0 is Summary and 1 is Task List; TaskTab_Click and the Enter handling in
    // eventFilter rely on that order.
    TaskTab = named(new QTabWidget(this), "TaskTab");
    auto *summaryTab = new QWidget;
    auto *listTab = new QWidget;
    TaskTab->addTab(summaryTab, QStringLiteral("Summary"));
    TaskTab->addTab(listTab, QStringLiteral("Task List"));

    // --- the project ---
    cmb_cust = Fields::listCombo(summaryTab, "cmb_cust");
    cmb_cust->setMinimumContentsLength(24);
    txt_prjname = Fields::listCombo(summaryTab, "txt_prjname");
    txt_prjname->setMinimumContentsLength(20);
    auto *custLabel = label("Customer Id", summaryTab);
    custLabel->setBuddy(cmb_cust);
    auto *prjLabel = label("Project Name", summaryTab);
    prjLabel->setBuddy(txt_prjname);
    auto *top = new QHBoxLayout;
    top->addWidget(custLabel);
    top->addWidget(cmb_cust);
    top->addSpacing(24);
    top->addWidget(prjLabel);
    top->addWidget(txt_prjname);
    top->addStretch(1);

    // --- the entry ---
    Frame1 = named(new QGroupBox(QStringLiteral("Estimate Entry"), summaryTab), "Frame1");
    cmb_module = Fields::editableCombo(Frame1, "cmb_module", 24);
    cmb_phase = Fields::editableCombo(Frame1, "cmb_phase", 24);
    lbl_no_type = named(new QLabel(QStringLiteral("This project has no project type; set it under Projects."), Frame1),
                        "lbl_no_type");
    lbl_no_type->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    // Stays hidden until txt_prjname_Click finds that the chosen project has no type.
    lbl_no_type->hide();
    cmb_task_name = Fields::editableCombo(Frame1, "cmb_task_name", 24);
    cmb_pers_type = Fields::listCombo(Frame1, "cmb_pers_type");
    // The person categories are a fixed list, filled and sorted once here and never reloaded.
    Combo::fillSorted(cmb_pers_type, EffortEstimation::personCategories());
    txt_optimistic = Fields::decimalBox(Frame1, "txt_optimistic", EffortEstimation::HoursLength);
    txt_mostlikely = Fields::decimalBox(Frame1, "txt_mostlikely", EffortEstimation::HoursLength);
    txt_pessimistic = Fields::decimalBox(Frame1, "txt_pessimistic", EffortEstimation::HoursLength);
    for (QLineEdit *box : {txt_optimistic, txt_mostlikely, txt_pessimistic}) {
        box->setToolTip(QStringLiteral("Enter Person Hours"));
        box->setMaximumWidth(110);
    }
    cmd_task_save = named(new QPushButton(QStringLiteral("Save"), Frame1), "cmd_task_save");
    cmd_delete = named(new QPushButton(QStringLiteral("Delete"), Frame1), "cmd_delete");
    // Delete is enabled only after a task-list row is taken up by double-click, and is switched
    // off again by both save and delete.
    cmd_delete->setEnabled(false);

    auto *entry = new QGridLayout;
    int row = 0;
    // Each field puts its caption in column 0 and its control across columns 1 to 3, then moves
    // down a row. row is captured by reference, so the hand-placed rows below carry on the same
    // count.
    const auto field = [&](const char *caption, QWidget *w) {
        auto *l = label(caption, Frame1);
        l->setBuddy(w);
        entry->addWidget(l, row, 0);
        entry->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    field("Sub Assembly", cmb_module);
    field("Manufacturing Stage", cmb_phase);
    // The no-type notice sits right under the stage box, in the control columns.
    entry->addWidget(lbl_no_type, row++, 1, 1, 3);
    field("Operation", cmb_task_name);
    field("Person Type", cmb_pers_type);
    // An 8-pixel gap row before the three hour columns.
    entry->setRowMinimumHeight(row++, 8);
    // These headings sit in columns 1 to 3, directly over the three hour boxes in the next row.
    entry->addWidget(label("Optimistic  ", Frame1), row, 1);
    entry->addWidget(label("Most Likey ", Frame1), row, 2);
    entry->addWidget(label("Pessimistic", Frame1), row, 3);
    ++row;
    entry->addWidget(label(" Effort In Hours", Frame1), row, 0);
    entry->addWidget(txt_optimistic, row, 1);
    entry->addWidget(txt_mostlikely, row, 2);
    entry->addWidget(txt_pessimistic, row, 3);
    ++row;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd_task_save);
    buttons->addWidget(cmd_delete);
    entry->addLayout(buttons, row, 1, 1, 3);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(2, 1);
    entry->setColumnStretch(3, 1);
    auto *entryOuter = new QVBoxLayout(Frame1);
    entryOuter->addLayout(entry);
    entryOuter->addStretch(1);

    // --- the summary ---
    Frame2 = named(new QGroupBox(QStringLiteral("Summary"), summaryTab), "Frame2");
    lvw_tsk_summary = named(new ListView(Frame2), "lvw_tsk_summary");
    lvw_tsk_summary->setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Manufacturing Stage"),
                                 QStringLiteral("No Of Activities"), QStringLiteral("Expected Time")});
    lvw_tsk_summary->setNumericColumns({2, 3});
    lvw_tsk_summary->setColumnWidths({0, 220, 120});
    LV_ph = named(new ListView(Frame2), "LV_ph");
    LV_ph->setHeaders({QStringLiteral("S No"), QStringLiteral("Category"), QStringLiteral("Person hours")});
    LV_ph->setNumericColumns({2});
    LV_ph->setColumnWidths({0, 220});
    cmd_svprj = named(new QPushButton(QStringLiteral("Save Project"), Frame2), "cmd_svprj");
    cmd_svprj->setToolTip(QStringLiteral("Every entry is stored when it is saved"));
    cmd_cancel = named(new QPushButton(QStringLiteral("&Close Project"), Frame2), "cmd_cancel");
    auto *summaryButtons = new QHBoxLayout;
    summaryButtons->addStretch(1);
    summaryButtons->addWidget(cmd_svprj);
    summaryButtons->addWidget(cmd_cancel);
    auto *summary = new QVBoxLayout(Frame2);
    // The stage summary gets three parts of the height to the category summary's two.
    summary->addWidget(lvw_tsk_summary, 3);
    summary->addWidget(LV_ph, 2);
    summary->addLayout(summaryButtons);

    auto *frames = new QHBoxLayout;
    // Entry and summary frames share the tab's width equally.
    frames->addWidget(Frame1, 1);
    frames->addWidget(Frame2, 1);
    auto *tab0 = new QVBoxLayout(summaryTab);
    tab0->addLayout(top);
    tab0->addLayout(frames, 1);

    // --- the task list ---
    Frame3 = named(new QGroupBox(QStringLiteral("Task List"), listTab), "Frame3");
    Lvw_taskbased = named(new ListView(Frame3), "Lvw_taskbased");
    Lvw_taskbased->setHeaders({QStringLiteral("S.No"), QStringLiteral("Sub Assembly"), QStringLiteral("Mfg Stage"),
                               QStringLiteral("Operation"), QStringLiteral("Type of Person"),
                               QStringLiteral("Optimistic"), QStringLiteral("Most Likely"),
                               QStringLiteral("Pessimistic"), QStringLiteral("Expected")});
    Lvw_taskbased->setNumericColumns({5, 6, 7, 8});
    Lvw_taskbased->setColumnWidths({0, 150, 130, 220, 130, 80, 80, 80, 80});
    // Figures stay next to their headings instead of drifting to the far edge.
    Lvw_taskbased->header()->setStretchLastSection(false);
    Lvw_taskbased->setRowToolTip(QStringLiteral("Double Click to Edit"));
    auto *listFrame = new QVBoxLayout(Frame3);
    listFrame->addWidget(Lvw_taskbased);
    auto *tab1 = new QVBoxLayout(listTab);
    tab1->addWidget(Frame3);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(TaskTab);

    // Enter in an entry control saves the entry, as the default button of the
    // tab. Only there: Enter in an open list picks the item and nothing more.
    for (QWidget *w : std::initializer_list<QWidget *>{cmb_module, cmb_phase, cmb_task_name, cmb_pers_type,
                                                       txt_optimistic, txt_mostlikely, txt_pessimistic})
        w->installEventFilter(this);

    // The operation box starts read-only and takes typing only after "Add New" is chosen there and
    // focus leaves it.
    allowTyping(false);
    connect(cmb_cust, &QComboBox::activated, this, guarded([this] { cmb_cust_Click(); }));
    connect(txt_prjname, &QComboBox::activated, this, guarded([this] { txt_prjname_Click(); }));
    connect(cmb_phase, &QComboBox::activated, this, guarded([this] { cmb_phase_Click(); }));
    connect(cmd_task_save, &QPushButton::clicked, this, guarded([this] { cmd_task_save_Click(); }));
    connect(cmd_delete, &QPushButton::clicked, this, guarded([this] { cmd_delete_Click(); }));
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { closeScreen(); });
    // The tab handler needs the index, so it calls guard() itself instead of taking a guarded()
    // wrapper.
    connect(TaskTab, &QTabWidget::currentChanged, this, [this](int tab) { guard([this, tab] { TaskTab_Click(tab); }); });
    connect(Lvw_taskbased, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { Lvw_taskbased_DblClick(texts); });

    // When load() fails the widgets stay built, but m_logic stays empty and formLoad is not run.
    if (!load())
        return;
    m_logic = std::make_unique<EffortEstimation>(mrp.cn);
    guard([this] { formLoad(); });
}

Frm_Task_Based_Estimation::~Frm_Task_Based_Estimation() = default;

// Hours start at 0, Save becomes the default button, and the first customer is picked if there is
// one.
void Frm_Task_Based_Estimation::formLoad()
{
    setHours(QStringLiteral("0"));
    cmb_cust->clear();
    cmb_cust->addItems(m_logic->customers());
    Combo::selectIndex(cmb_cust, 0);
    TaskTab->setCurrentIndex(0);
    cmd_task_save->setDefault(true);
    cmb_pers_type->setCurrentIndex(0);
}

void Frm_Task_Based_Estimation::cmb_cust_Click()
{
    // Projects of the chosen customer are listed sorted, and the first one is picked as if chosen.
    Combo::fillSorted(txt_prjname, m_logic->projectsOf(cmb_cust->currentText()));
    Combo::selectIndex(txt_prjname, 0);
}

void Frm_Task_Based_Estimation::txt_prjname_Click()
{
    // A blank project name leaves Project_Id, the stages and the summaries as they were.
    if (txt_prjname->currentText().trimmed().isEmpty())
        return;
    Project_Id = txt_prjname->currentText();
    fillModules();
    if (const auto type = m_logic->projectType(cmb_cust->currentText(), Project_Id))
        project_type = *type;
    // A project without a type has no stages to offer: the catalogue rows
    // that carry no type belong to no project.
    const bool typed = !project_type.trimmed().isEmpty();
    lbl_no_type->setVisible(!typed);
    // An untyped project gets an empty stage list, and fillFirst then also clears any typed stage
    // text.
    fillFirst(cmb_phase, typed ? m_logic->stages(project_type) : QStringList());
    // With no stage to pick, no stage handler runs, so the operation box is emptied here directly.
    if (!Combo::selectIndex(cmb_phase, 0))
        fillFirst(cmb_task_name, {});
    showSummary(m_logic->refreshSummary(Project_Id));
}

void Frm_Task_Based_Estimation::fillModules()
{
    // Modules come from the project's own lines; showSummary calls this again so that a newly
    // saved sub-assembly is offered.
    fillFirst(cmb_module, m_logic->modules(Project_Id));
}

void Frm_Task_Based_Estimation::cmb_phase_Click()
{
    // Operations come from the type and stage together. An empty result also clears the typed
    // text, so an operation of another stage cannot remain.
    Combo::fillSorted(cmb_task_name, m_logic->operations(project_type, cmb_phase->currentText()));
    if (cmb_task_name->count() == 0)
        cmb_task_name->setEditText(QString());
}

void Frm_Task_Based_Estimation::cmb_task_name_GotFocus()
{
    // On entering the box the list is rebuilt from the stage alone, without the project type, so
    // it can differ from the list cmb_phase_Click made.
    Combo::fillSorted(cmb_task_name, m_logic->operationsOfStage(cmb_phase->currentText()));
    if (cmb_task_name->count() == 0)
        cmb_task_name->setEditText(QString());
}

void Frm_Task_Based_Estimation::cmb_task_name_LostFocus()
{
    // Only the literal item "Add New" opens the box for typing and blanks the hours. Any other
    // operation locks the box and the button reads Update; the & marks the Alt shortcut letter.
    if (cmb_task_name->currentText() == QLatin1String("Add New")) {
        cmd_task_save->setText(QStringLiteral("S&ave"));
        allowTyping(true);
        setHours(QString());
    } else {
        allowTyping(false);
        cmd_task_save->setText(QStringLiteral("U&pdate"));
    }
}

void Frm_Task_Based_Estimation::allowTyping(bool on)
{
    canpress = on;
    // Read-only keeps every key, paste and cut out of the text while the
    // list can still be opened and an operation picked.
    cmb_task_name->lineEdit()->setReadOnly(!on);
}

bool Frm_Task_Based_Estimation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // On the Summary tab Enter is always consumed, even while Save is disabled, so it never
        // reaches the control itself. On the Task List tab it passes on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TaskTab->currentIndex() == 0) {
            if (cmd_task_save->isEnabled())
                cmd_task_save->click();
            return true;
        }
    }
    // Focus handling runs only for the operation box, never while a double-clicked row is being
    // taken up, and not for popup or window focus changes. Opening the box's own list therefore
    // does not count as leaving it.
    if (watched == cmb_task_name && !m_switching && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && !passing(event)) {
        if (event->type() == QEvent::FocusIn)
            guard([this] { cmb_task_name_GotFocus(); });
        else
            cmb_task_name_LostFocus();
    }
    // Every event not consumed above, including the focus events just handled, still goes on to
    // the base filter.
    return ScreenBase::eventFilter(watched, event);
}

void Frm_Task_Based_Estimation::setHours(const QString &text)
{
    for (QLineEdit *box : {txt_optimistic, txt_mostlikely, txt_pessimistic})
        box->setText(text);
}

void Frm_Task_Based_Estimation::cmd_task_save_Click()
{
    cmd_delete->setEnabled(false);
    // The entry goes to the logic as the raw texts of the controls, so all checking of names and
    // hours happens in EffortEstimation::save.
    const EffortEntry e{Project_Id,
                        cmb_module->currentText(),
                        cmb_phase->currentText(),
                        cmb_task_name->currentText(),
                        cmb_pers_type->currentText(),
                        txt_optimistic->text(),
                        txt_mostlikely->text(),
                        txt_pessimistic->text()};
    // A Refusal shows its message and moves focus to the child whose object name it gives. This is
    // why the controls get object names through named().
    if (const auto refusal = m_logic->save(e)) {
        Messages::inform(refusal->message, refusal->title);
        if (auto *w = findChild<QWidget *>(refusal->focus))
            w->setFocus();
        return;
    }
    // If the saved operation was typed and matches no item, the first item is made current.
    setHours(QStringLiteral("0"));
    if (cmb_task_name->currentIndex() < 0 && cmb_task_name->count() > 0)
        cmb_task_name->setCurrentIndex(0);
    showSummary(m_logic->summary(Project_Id));
}

void Frm_Task_Based_Estimation::cmd_delete_Click()
{
    // The question names module, stage and operation; answering no leaves everything untouched.
    if (!Messages::askYesNo(EffortEstimation::deleteQuestion(cmb_module->currentText(), cmb_phase->currentText(),
                                                              cmb_task_name->currentText())))
        return;
    // Removal passes project, module, stage, operation and person type, with the three hour fields
    // empty.
    m_logic->remove({Project_Id, cmb_module->currentText(), cmb_phase->currentText(), cmb_task_name->currentText(),
                     cmb_pers_type->currentText(), {}, {}, {}});
    showSummary(m_logic->summary(Project_Id));
    // After a delete, a new row must be double-clicked before Delete is enabled again.
    cmd_delete->setEnabled(false);
    setHours(QString());
}

void Frm_Task_Based_Estimation::showSummary(const EffortSummary &s)
{
    QVector<QStringList> stages;
    for (const auto &st : s.stages)
        stages.append({st.stage, QString::number(st.activities), EffortEstimation::hoursText(st.hours)});
    lvw_tsk_summary->setRows(stages);
    QVector<QStringList> people;
    for (const auto &p : s.people)
        people.append({p.category, EffortEstimation::hoursText(p.hours)});
    LV_ph->setRows(people);
    // Modules are refilled last, so the module box follows the lines just saved or removed.
    fillModules();
}

void Frm_Task_Based_Estimation::TaskTab_Click(int tab)
{
    // Returning to Summary only restores Save as the default button. Going to Task List reloads
    // every line of the current project each time.
    if (tab == 0) {
        cmd_task_save->setDefault(true);
        return;
    }
    QVector<QStringList> rows;
    // Figures here use Values::plainNumber, not the hoursText used in the summaries.
    for (const EffortLine &l : m_logic->lines(Project_Id))
        rows.append({l.module, l.stage, l.operation, l.person, Values::plainNumber(l.optimistic),
                     Values::plainNumber(l.mostLikely), Values::plainNumber(l.pessimistic),
                     Values::plainNumber(l.expected)});
    Lvw_taskbased->setRows(rows);
}

// Texts are read by header column: 1 sub-assembly, 2 stage, 3 operation, 4 person type, 5 to 7 the
// three estimates. Column 8 (Expected) is not copied back.
void Frm_Task_Based_Estimation::Lvw_taskbased_DblClick(const QStringList &texts)
{
    cmd_delete->setEnabled(true);
    cmb_module->setEditText(texts.value(1));
    cmb_phase->setEditText(texts.value(2));
    cmb_task_name->setEditText(texts.value(3));
    // A person type not found in the fixed list leaves the current choice unchanged.
    const int person = cmb_pers_type->findText(texts.value(4), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (person >= 0)
        cmb_pers_type->setCurrentIndex(person);
    txt_optimistic->setText(texts.value(5));
    txt_mostlikely->setText(texts.value(6));
    txt_pessimistic->setText(texts.value(7));
    // Hiding the list moves the focus on by itself; that is no visit to the
    // operation box, which would replace the operation just taken up.
    m_switching = true;
    TaskTab->setCurrentIndex(0);
    txt_optimistic->setFocus();
    // Cleared right after, so later visits to the operation box refresh its list again.
    m_switching = false;
}
