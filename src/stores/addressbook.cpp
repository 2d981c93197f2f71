/*
 * The vendor master screen: an entry form for one vendor's name, address, phone numbers and
 * additional information, with a searchable list of all vendors below it. The constructor builds
 * the widgets, lays them out and wires their signals, and then, only if load() succeeds, fills the
 * name box and the list from book(). Text boxes are registered in m_boxes under their column
 * names, so that save() and loadVendor() walk one map; the additional-info box and the date are
 * handled on their own. Saving goes through VendorBook::check and book().save, then clears the
 * form, refills the list and runs a short progress animation driven by m_progress and tick().
 */
#include "stores/addressbook.h"
#include "stores/storesscreens.h"

#include "widgets/fields.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "base/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace {

// QPlainTextEdit has no maximum length of its own, so the textChanged handler below trims its text
// to this.
const int kAddlInfoLength = 250;

} // namespace

Addressbook::Addressbook(QWidget *parent) : ScreenBase(StoresScreens::vendors.objectName(), StoresScreens::vendors.title(), parent)
{
    // Sets the object name and hands the same widget back, so creation and naming fit in one
    // expression.
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // Each box is also registered in m_boxes under its column, and that key is what save() and
    // loadVendor() use.
    auto box = [&](const char *name, const char *column, int length) {
        auto *b = named(new QLineEdit(this), name);
        b->setMaxLength(length);
        m_boxes.insert(QLatin1String(column), b);
        return b;
    };
    // Registered in m_labels under key, which applyNomenclature hands to Nomenclature::apply; the
    // key and the shown caption may differ, as with "Web Site urL".
    auto label = [&](const char *key, const char *caption, const char *name) {
        auto *l = named(new QLabel(QString::fromLatin1(caption), this), name);
        m_labels.insert(QLatin1String(key), l);
        return l;
    };

    Label5 = named(new QLabel(QStringLiteral("Vendor Master"), this), "Label5");
    QFont heading = Label5->font();
    // The heading is 1.5 times the normal font size, in bold.
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    heading.setBold(true);
    Label5->setFont(heading);

    Cmb_Patie_Name = named(new QComboBox(this), "Cmb_Patie_Name");
    Cmb_Patie_Name->setEditable(true);
    // Enter does not add typed text to the list; the items change only through fillNames().
    Cmb_Patie_Name->setInsertPolicy(QComboBox::NoInsert);
    // A new vendor typed as the start of a known one ("Acme" before "ACME
    // LTD") stays as typed; completion would save over the known vendor.
    Cmb_Patie_Name->setCompleter(nullptr);
    // Clicking into the box selects "Add New" so typing replaces it.
    KeyFilters::selectOnFocus(Cmb_Patie_Name->lineEdit());
    Ad1 = box("Ad1", "fvq_pb_Ad1", 100);
    Ad2 = box("Ad2", "fvq_pb_Ad2", 100);
    City = box("City", "fvq_pb_City", 50);
    state = box("state", "fvq_pb_state", 50);
    pincode = box("pincode", "fvq_pb_zip", 10);
    emailid = box("emailid", "fvq_pb_email", 50);
    url = box("url", "fvq_pb_url", 50);
    addlinfo = named(new QPlainTextEdit(this), "addlinfo");
    addlinfo->setTabChangesFocus(true);
    addlinfo->setFixedHeight(addlinfo->fontMetrics().lineSpacing() * 4 + 12);
    connect(addlinfo, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = addlinfo->toPlainText();
        // For example, pasting 300 characters leaves the first 250 with the cursor at the end.
        // setPlainText fires textChanged again, but the text is then short enough, so the handler
        // stops there.
        if (t.size() > kAddlInfoLength) {
            addlinfo->setPlainText(t.left(kAddlInfoLength));
            addlinfo->moveCursor(QTextCursor::End);
        }
    });
    fra_phones = named(new QGroupBox(QStringLiteral("Phone Numbers"), this), "fra_phones");
    country = box("country", "fvq_pb_country_code", 15);
    homeph = box("homeph", "fvq_pb_home_no", 50);
    workph = box("workph", "fvq_pb_work_no", 50);
    mobile1 = box("mobile1", "fvq_pb_mobile", 50);
    DTP_sel_date = Fields::datePicker(this, "DTP_sel_date");
    Cmd_Psave = named(new QPushButton(QStringLiteral("&Save"), this), "Cmd_Psave");
    Command1 = named(new QPushButton(QStringLiteral("E&xit"), this), "Command1");
    cmdRefrsh = named(new QPushButton(QStringLiteral("&Clear"), this), "cmdRefrsh");
    prog_save1 = named(new QProgressBar(this), "prog_save1");
    prog_save1->setTextVisible(false);
    prog_save1->setMaximumHeight(10);
    txt_search = named(new QLineEdit(this), "txt_search");
    txt_search->setPlaceholderText(QStringLiteral("Search by name, phone or city"));
    txt_search->setClearButtonEnabled(true);
    LV_Appoint = named(new ListView(this), "LV_Appoint");
    LV_Appoint->setHeaders({QStringLiteral("S No"), QStringLiteral("Vendor Name"), QStringLiteral("Primary Phone"),
                            QStringLiteral("Secondary Phone"), QStringLiteral("Mobile"), QStringLiteral("Address 1"),
                            QStringLiteral("Address2"), QStringLiteral("City")});
    LV_Appoint->setRowToolTip(QStringLiteral("Double Click to Edit"));
    LV_Appoint->setColumnWidths({60, 240, 120, 120, 120, 200, 160, 120});

    // Left: who and where. Right: phone numbers, date and the buttons.
    auto *left = new QGridLayout;
    left->setVerticalSpacing(6);
    int row = 0;
    // Each call puts the label in column 0 and the widget in column 1, then moves the caller's own
    // row counter on.
    auto addRow = [&](QGridLayout *grid, QLabel *l, QWidget *w, int &r) {
        l->setBuddy(w);
        // Multi-line boxes get their label at the top, others beside the text.
        grid->addWidget(l, r, 0, Qt::AlignLeft | (qobject_cast<QPlainTextEdit *>(w) ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(w, r, 1);
        ++r;
    };
    addRow(left, label("Name of Vendor", "Name of Vendor", "lbl_name"), Cmb_Patie_Name, row);
    addRow(left, label("Address", "Address", "lbl_address"), Ad1, row);
    // The second address line sits under the first, with no label of its own.
    left->addWidget(Ad2, row++, 1);
    addRow(left, label("City / Town", "City / Town", "lbl_city"), City, row);
    addRow(left, label("State", "State", "lbl_state"), state, row);
    addRow(left, label("Zip", "Zip", "lbl_zip"), pincode, row);
    addRow(left, label("Email Id", "Email id", "lbl_email"), emailid, row);
    addRow(left, label("Web Site urL", "Web Site URL", "lbl_url"), url, row);
    addRow(left, label("Additional info", "Additional Info", "lbl_addlinfo"), addlinfo, row);
    left->setColumnStretch(1, 1);

    auto *phones = new QGridLayout(fra_phones);
    int prow = 0;
    addRow(phones, label("Country Code", "Country Code", "lbl_country"), country, prow);
    addRow(phones, label("Main Phone No", "Main Phone No", "lbl_homeph"), homeph, prow);
    addRow(phones, label("FAX", "FAX", "lbl_workph"), workph, prow);
    addRow(phones, label("Mobile phone", "Mobile Phone", "lbl_mobile"), mobile1, prow);
    phones->setColumnStretch(1, 1);

    auto *dateRow = new QGridLayout;
    int drow = 0;
    addRow(dateRow, label("Updated On", "Updated on", "lbl_updated"), DTP_sel_date, drow);
    dateRow->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Cmd_Psave);
    buttons->addWidget(cmdRefrsh);
    buttons->addWidget(Command1);

    auto *right = new QVBoxLayout;
    right->addWidget(fra_phones);
    right->addLayout(dateRow);
    right->addStretch(1);
    right->addLayout(buttons);
    right->addWidget(prog_save1);

    auto *entry = new QHBoxLayout;
    entry->addLayout(left, 3);
    entry->addSpacing(16);
    entry->addLayout(right, 2);
    auto *entryHolder = new QWidget(this);
    entryHolder->setLayout(entry);
    entryHolder->setMaximumWidth(1000);

    auto *search = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Search"), this);
    searchLabel->setBuddy(txt_search);
    search->addWidget(searchLabel);
    search->addWidget(txt_search, 1);
    search->addStretch(2);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Label5);
    outer->addWidget(entryHolder);
    outer->addSpacing(6);
    outer->addLayout(search);
    outer->addWidget(LV_Appoint, 1);

    // Typed details are never thrown away by a stray Esc.
    setEscapeCloses(false);
    // Down the address column, then the phone numbers, the date and the buttons.
    setAutoTabOrder(false);
    QWidget *order[] = {Cmb_Patie_Name, Ad1,     Ad2,          City,      state,     pincode, emailid,
                        url,            addlinfo, country,     homeph,    workph,    mobile1, DTP_sel_date,
                        Cmd_Psave,      cmdRefrsh, Command1,   txt_search, LV_Appoint};
    // Starts at 1 so that each widget is chained to the one before it, in the order of the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_progress = new QTimer(this);
    connect(m_progress, &QTimer::timeout, this, &Addressbook::tick);
    connect(Cmb_Patie_Name, &QComboBox::editTextChanged, this, &Addressbook::nameChanged);
    connect(Cmd_Psave, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(cmdRefrsh, &QPushButton::clicked, this, [this] { clearEntry(); });
    connect(Command1, &QPushButton::clicked, this, &ScreenBase::closeScreen);
    connect(LV_Appoint, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { loadVendor(texts); }); });
    connect(txt_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { LV_Appoint->setFilterText(text, {1, 2, 3, 4, 7}); });

    // When load() fails, the constructor stops here: names, list, date and permission are left
    // unset.
    if (!load())
        return;
    guard([this] {
        applyNomenclature();
        fillNames();
    });
    // Ten steps at 100 ms each: the bar shows for about one second after a save.
    prog_save1->hide();
    prog_save1->setMaximum(10);
    m_progress->setInterval(100);
    DTP_sel_date->setDate(QDate::currentDate());
    guard([this] { fillList(); });
    // A disabled Save also makes Enter do nothing, since keyPressEvent checks isEnabled().
    if (!Session::may(Permission::ChangeVendors))
        Cmd_Psave->setEnabled(false);
}

void Addressbook::applyNomenclature()
{
    // Label keys come first, followed by fixed keys for the three buttons, the heading and the
    // phone group.
    QList<QPair<QString, QObject *>> pairs;
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        pairs.append({it.key(), it.value()});
    pairs.append({QStringLiteral("Save"), Cmd_Psave});
    pairs.append({QStringLiteral("Exit"), Command1});
    pairs.append({QStringLiteral("Clear"), cmdRefrsh});
    pairs.append({QStringLiteral("Vendor Master"), Label5});
    pairs.append({QStringLiteral("Phone Numbers"), fra_phones});
    Nomenclature::apply(mrp.cn, pairs);
}

void Addressbook::fillNames()
{
    Cmb_Patie_Name->clear();
    Cmb_Patie_Name->addItems(book().names());
    // No item is selected, and the edit text shows addNewText(), which the focus filter selects so
    // that typing replaces it.
    Cmb_Patie_Name->setCurrentIndex(-1);
    Cmb_Patie_Name->setEditText(addNewText());
}

void Addressbook::fillList()
{
    LV_Appoint->setRows(book().listRows());
}

void Addressbook::nameChanged(const QString &text)
{
    // Only the trimmed length is measured, but the cut is made on the untrimmed text. setEditText
    // fires editTextChanged again, which returns at once, because the cut text is within the
    // limit.
    if (text.trimmed().size() <= VendorBook::maxNameLength)
        return;
    Messages::inform(QStringLiteral("Name should be less than 50 characters"), QStringLiteral("Information"));
    Cmb_Patie_Name->setEditText(text.left(VendorBook::maxNameLength));
    Cmb_Patie_Name->setFocus();
}

void Addressbook::save()
{
    const QString typed = Cmb_Patie_Name->currentText();
    // check gives a reason only when the typed name is refused; the save is then abandoned with
    // the focus back on the name.
    if (const auto problem = VendorBook::check(typed)) {
        Messages::inform(*problem);
        Cmb_Patie_Name->setFocus();
        return;
    }
    QHash<QString, QString> details;
    // Each column is mapped to its box's text, and the additional info is added under its own
    // column; the date comes from the picker.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        details.insert(it.key(), it.value()->text());
    details.insert(QStringLiteral("fvq_pb_addl_info"), addlinfo->toPlainText());
    book().save(typed, details, DTP_sel_date->date());

    clearEntry();
    fillList();
    // The bar is reset before it is shown, so each save runs the full ten steps.
    prog_save1->setValue(prog_save1->minimum());
    prog_save1->show();
    m_progress->start();
    Cmb_Patie_Name->setFocus();
}

void Addressbook::tick()
{
    // Called on each timer timeout. On reaching the maximum of 10, it stops the timer, hides the
    // bar and resets its value.
    prog_save1->setValue(prog_save1->value() + 1);
    if (prog_save1->value() >= prog_save1->maximum()) {
        m_progress->stop();
        prog_save1->hide();
        prog_save1->setValue(prog_save1->minimum());
    }
}

void Addressbook::clearEntry()
{
    // The date, the search text and the list are left as they are.
    Cmb_Patie_Name->setEditText(addNewText());
    for (QLineEdit *b : std::as_const(m_boxes))
        b->clear();
    addlinfo->clear();
}

void Addressbook::loadVendor(const QStringList &texts)
{
    // Index 1 of the activated row is the Vendor Name column. An unknown name leaves the form
    // unchanged.
    const auto vendor = book().find(texts.value(1));
    if (!vendor)
        return;
    // A column never written (Null) leaves its box as it is.
    const QVariant name = vendor->value(QStringLiteral("fvq_pb_name"));
    if (!name.isNull())
        Cmb_Patie_Name->setEditText(name.toString());
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QVariant v = vendor->value(it.key());
        if (!v.isNull())
            it.value()->setText(v.toString());
    }
    const QVariant info = vendor->value(QStringLiteral("fvq_pb_addl_info"));
    if (!info.isNull())
        addlinfo->setPlainText(info.toString());
    const QVariant updated = vendor->value(QStringLiteral("fvq_pb_dtupd"));
    // A stored date replaces the picker's date; otherwise the picker keeps the date it already
    // shows.
    if (!updated.isNull())
        DTP_sel_date->setDate(updated.toDate());
}

void Addressbook::keyPressEvent(QKeyEvent *event)
{
    // Enter saves, as from any box of the form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (Cmd_Psave->isEnabled())
            Cmd_Psave->click();
        event->accept();
        return;
    }
    ScreenBase::keyPressEvent(event);
}
