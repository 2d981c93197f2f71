/*
 * Screen for keeping the workstations of each facility with their hours per day, days per week and
 * weekly days off. The constructor builds the form, keeping the second day off hidden until a
 * five-day week is chosen, and fills the facility combo and the list when `load()` succeeds. A
 * double-click loads a row and its stored pattern, and remembers the workstation's name in
 * `m_editedName`. Save builds a `WorkstationEntry`, lets `Workstations::check` refuse it, then
 * saves under the remembered name when there is one, refreshes the list and forgets the name. A
 * key filter stops typing in the hours box at `Workstations::HoursLength` characters.
 */
#include "shopfloor/frm_stations.h"
#include "shopfloor/shopfloorscreens.h"

#include "base/messages.h"
#include "base/values.h"
#include "shopfloor/facilities.h"
#include "shopfloor/workstations.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

frm_stations::frm_stations(QWidget *parent)
    : ScreenBase(ShopfloorScreens::stations.objectName(), ShopfloorScreens::stations.title(), parent)
{
    Frame1 = Fields::named(new QGroupBox(this), "Frame1");
    Label1 = Fields::named(new QLabel(QStringLiteral("Name of the Facility"), Frame1), "Label1");
    cmb_shop = Fields::listCombo(Frame1, "cmb_shop");
    cmb_shop->setMinimumContentsLength(24);
    Label1->setBuddy(cmb_shop);
    Label2 = Fields::named(new QLabel(QStringLiteral("Name of the Workstation"), Frame1), "Label2");
    txt_wstn = Fields::named(new QLineEdit(Frame1), "txt_wstn");
    txt_wstn->setMaxLength(Workstations::NameLength);
    Label2->setBuddy(txt_wstn);
    Label3 = Fields::named(new QLabel(QStringLiteral("Working Hours per Day"), Frame1), "Label3");
    // Typing stops at two characters, but the box is not cut to them: hours
    // such as 7.5 stored earlier are loaded whole and saved back unchanged.
    txt_hrs = Fields::decimalBox(Frame1, "txt_hrs");
    // The filter enforces the typing limit described above; see `eventFilter`.
    txt_hrs->installEventFilter(this);
    // The box is sized for four digits plus 16 pixels.
    txt_hrs->setFixedWidth(txt_hrs->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    Label3->setBuddy(txt_hrs);
    Label4 = Fields::named(new QLabel(QStringLiteral("Working Days per Week"), Frame1), "Label4");
    cmb_days = Fields::listCombo(Frame1, "cmb_days");
    // Only five- and six-day weeks can be chosen.
    cmb_days->addItems({QStringLiteral("5"), QStringLiteral("6")});
    cmb_days->setMinimumContentsLength(3);
    // No day count is chosen at first, so the second day off stays hidden until one is.
    cmb_days->setCurrentIndex(-1);
    Label4->setBuddy(cmb_days);
    Label5 = Fields::named(new QLabel(QStringLiteral("Weekly Off"), Frame1), "Label5");
    cmb_woff = Fields::listCombo(Frame1, "cmb_woff");
    cmb_woff->addItems(Workstations::weekDays());
    Label5->setBuddy(cmb_woff);
    Label8 = Fields::named(new QLabel(QStringLiteral("And"), Frame1), "Label8");
    // The second day off is editable, so `editRow` can show any stored text with `setEditText`,
    // even one that is not a weekday in the list.
    cmb_woff2 = Fields::editableCombo(Frame1, "cmb_woff2", 10);
    cmb_woff2->addItems(Workstations::weekDays());
    cmb_woff2->setCurrentIndex(-1);
    Label8->setBuddy(cmb_woff2);
    // Both stay hidden until `cmb_days_Click` sees a five-day week.
    Label8->hide();
    cmb_woff2->hide();
    cmd_save = Fields::named(ItemButtons::save(Frame1), "cmd_save");
    Label6 = Fields::named(new QLabel(QStringLiteral("List of Existing "), Frame1), "Label6");
    Label7 = Fields::named(new QLabel(QStringLiteral("Workstations"), Frame1), "Label7");
    lst_stns = Fields::named(new ListView(Frame1), "lst_stns");
    lst_stns->setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Facility name"), QStringLiteral("Workstation"),
                          QStringLiteral("Hrs per Day"), QStringLiteral("Days per Week"), QStringLiteral("Weekly Off"),
                          QStringLiteral("2nd Weekly Off")});
    lst_stns->setRowToolTip(QStringLiteral("Double Click to Edit"));
    lst_stns->setNumericColumns({3, 4});
    lst_stns->setColumnWidths({50, 150, 170, 80, 100, 90, 105});

    auto *offs = new QHBoxLayout;
    offs->addWidget(cmb_woff);
    offs->addWidget(Label8);
    offs->addWidget(cmb_woff2);
    offs->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmb_shop, 0, 1);
    grid->addWidget(cmd_save, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txt_wstn, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(txt_hrs, 2, 1, Qt::AlignLeft);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(cmb_days, 3, 1, Qt::AlignLeft);
    grid->addWidget(Label5, 4, 0);
    grid->addLayout(offs, 4, 1);
    // The boxes keep a sensible width; the list below takes the frame's.
    grid->setColumnMinimumWidth(1, 360);
    grid->setColumnStretch(3, 1);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(Label6);
    heading->addWidget(Label7);
    heading->addStretch(1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(grid);
    frame->addSpacing(6);
    frame->addLayout(heading);
    frame->addWidget(lst_stns, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    Frame1->setMinimumWidth(800);
    Frame1->setMaximumWidth(1000);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    // This handler runs without `guard`; it only shows and hides widgets and reads no store.
    connect(cmb_days, &QComboBox::activated, this, [this] { cmb_days_Click(); });
    connect(cmd_save, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(lst_stns, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { editRow(texts); }); });

    if (!load())
        return;
    guard([this] {
        cmb_shop->addItems(Facilities(mrp.cn).names());
        fillList();
    });
    // This runs only after a successful load, and outside the guarded block.
    cmb_woff->setCurrentIndex(0);
}

bool frm_stations::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt_hrs && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key counts as typing when it produces a printable character without Ctrl, Alt or Meta.
        // Backspace, arrows and shortcuts always pass.
        const bool typesCharacter = !key->text().isEmpty() && key->text().at(0).isPrint()
                                    && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // The length counted is what remains after the selection is replaced. With a two-character
        // limit, "12" with nothing selected blocks the key, but "12" with "2" selected lets it
        // through.
        if (typesCharacter
            && txt_hrs->text().size() - txt_hrs->selectedText().size() >= Workstations::HoursLength)
            return true;
    }
    return ScreenBase::eventFilter(watched, event);
}

void frm_stations::fillList()
{
    QVector<QStringList> rows;
    // Workstations of all facilities are listed, not only those of the chosen facility.
    for (const Workstation &w : Workstations(mrp.cn).rows())
        rows.append(Workstations::texts(w));
    lst_stns->setRows(rows);
}

// The second day off belongs to a five-day week only.
void frm_stations::cmb_days_Click()
{
    // Any text other than "5", including an empty choice, hides the second day off.
    const bool fiveDays = cmb_days->currentText() == QLatin1String("5");
    Label8->setVisible(fiveDays);
    cmb_woff2->setVisible(fiveDays);
    // Hidden when the tab order was laid out: Tab from the first day off
    // leads to it once it shows.
    if (fiveDays)
        QWidget::setTabOrder(cmb_woff, cmb_woff2);
}

void frm_stations::editRow(const QStringList &texts)
{
    const QString facility = texts.value(1);
    const QString name = texts.value(2);
    Combo::select(cmb_shop, facility);
    txt_wstn->setText(name);
    // The name stays remembered until a successful save clears it, even if the name box is then
    // edited.
    m_editedName = name;
    // The pattern is loaded with the name, so that saving a renamed
    // workstation keeps its hours and days off instead of taking whatever the
    // boxes held.
    const auto w = Workstations(mrp.cn).find(facility, name);
    // With no stored workstation, only the facility and name are loaded; the pattern boxes keep
    // what they held.
    if (!w)
        return;
    txt_hrs->setText(Values::plainNumber(w->hours));
    // A stored day count that is neither 5 nor 6 leaves the combo blank.
    if (!Combo::select(cmb_days, QString::number(w->days))) {
        cmb_days->setMinimumContentsLength(3);
    cmb_days->setCurrentIndex(-1);
        // Called directly because changing the index in code emits no `activated`, which is what
        // normally updates the second day off.
        cmb_days_Click();
    }
    Combo::select(cmb_woff, w->off);
    // The edit text is set directly, so a stored second day off shows even when it is empty or not
    // in the list.
    cmb_woff2->setEditText(w->off2);
}

WorkstationEntry frm_stations::entry() const
{
    WorkstationEntry e;
    e.facility = cmb_shop->currentText();
    e.name = txt_wstn->text();
    e.hours = txt_hrs->text();
    e.days = cmb_days->currentText();
    e.off = cmb_woff->currentText();
    // For the editable combo, `currentText` is whatever its edit field shows.
    e.off2 = cmb_woff2->currentText();
    return e;
}

void frm_stations::save()
{
    const WorkstationEntry e = entry();
    if (const auto refusal = Workstations::check(e)) {
        refuse(*refusal);
        return;
    }
    // The first argument is the name the workstation was loaded under, or the typed name when no
    // row was double-clicked.
    Workstations(mrp.cn).save(m_editedName.isEmpty() ? e.name : m_editedName, e);
    fillList();
    // Only the name box is cleared; facility, hours, days and days off stay for the next
    // workstation.
    txt_wstn->clear();
    // After this, the next save without a double-click goes by the typed name.
    m_editedName.clear();
}
