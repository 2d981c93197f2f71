/*
 * Screen for importing a list file. The user picks what the file holds and a CSV or XLSX file,
 * checks it with a dry run of Importer, and only then imports it. check() reads the file into
 * m_file, runs Importer with dryRun set, and fills a preview of the first rows under their matched
 * columns, with each row's problems, plus a full problem list. Any change to the kind, the file or
 * the create box calls forget(), which drops the checked state and disables Import. import() also
 * checks again before writing, so the file is always written as it was last checked.
 */
#include "importing/frm_import.h"
#include "importing/importingscreens.h"

#include "base/messages.h"
#include "db/db.h"
#include "widgets/listview.h"
#include "widgets/progressdisplay.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frm_import::frm_import(QWidget *parent)
    : ScreenBase(ImportingScreens::import.objectName(), ImportingScreens::import.title(), parent)
{
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Label1 = new QLabel(QStringLiteral("&What the file holds"), this);
    named(Label1, "Label1");
    cmb_kind = new QComboBox(this);
    named(cmb_kind, "cmb_kind");
    // Each kind is stored as an int in the item data, which kind() reads back.
    for (Importer::Kind k : Importer::kinds())
        cmb_kind->addItem(Importer::kindCaption(k), int(k));
    // The label's mnemonic moves the focus to the kind box.
    Label1->setBuddy(cmb_kind);
    Label2 = new QLabel(QStringLiteral("&File (CSV or XLSX)"), this);
    named(Label2, "Label2");
    txt_file = new QLineEdit(this);
    named(txt_file, "txt_file");
    txt_file->setPlaceholderText(QStringLiteral("the file's path"));
    Label2->setBuddy(txt_file);
    cmd_browse = new QPushButton(QStringLiteral("&Browse…"), this);
    named(cmd_browse, "cmd_browse");
    cmd_template = new QPushButton(QStringLiteral("Save &Template…"), this);
    named(cmd_template, "cmd_template");
    cmd_template->setToolTip(QStringLiteral("Write an empty CSV file with the columns of this kind of list"));
    chk_create = new QCheckBox(QStringLiteral("Create &units and categories the store does not have yet"), this);
    named(chk_create, "chk_create");
    cmd_check = new QPushButton(QStringLiteral("&Check"), this);
    named(cmd_check, "cmd_check");
    cmd_import = new QPushButton(QStringLiteral("&Import"), this);
    named(cmd_import, "cmd_import");
    // Import starts disabled; only a check with no problems and something to write enables it.
    cmd_import->setEnabled(false);
    lbl_status = new QLabel(this);
    named(lbl_status, "lbl_status");
    lbl_status->setWordWrap(true);
    lbl_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    prog_import = new QProgressBar(this);
    named(prog_import, "prog_import");
    // Hidden until a check or import shows progress.
    prog_import->setVisible(false);
    Label3 = new QLabel(QStringLiteral("First rows of the file, under the columns they were matched to"), this);
    named(Label3, "Label3");
    LV_preview = new ListView(this);
    named(LV_preview, "LV_preview");
    Label4 = new QLabel(QStringLiteral("Problems"), this);
    named(Label4, "Label4");
    LV_problems = new ListView(this);
    named(LV_problems, "LV_problems");
    // The problem list's headings are fixed; the preview's depend on the kind and are set in
    // forget().
    LV_problems->setHeaders({QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Problem")}, false);
    LV_problems->setNumericColumns({0});
    LV_problems->setColumnWidths({60, 140});

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmd_template, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txt_file, 1, 1);
    grid->addWidget(cmd_browse, 1, 2);
    grid->addWidget(chk_create, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The kind's box stays as wide as its longest choice.
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(cmb_kind);
    kindRow->addStretch(1);
    grid->addLayout(kindRow, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_check);
    buttons->addWidget(cmd_import);
    buttons->addWidget(prog_import, 1);
    buttons->addStretch(1);
    prog_import->setMaximumWidth(420);
    cmb_kind->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->addWidget(lbl_status);
    outer->addWidget(Label3);
    outer->addWidget(LV_preview, 3);
    outer->addWidget(Label4);
    outer->addWidget(LV_problems, 2);

    // Any change to what would be imported drops the earlier check.
    connect(cmb_kind, &QComboBox::currentIndexChanged, this, [this] { forget(); });
    connect(txt_file, &QLineEdit::textChanged, this, [this] { forget(); });
    connect(txt_file, &QLineEdit::returnPressed, this, guarded([this] { check(); }));
    connect(chk_create, &QCheckBox::toggled, this, [this] { forget(); });
    connect(cmd_browse, &QPushButton::clicked, this, [this] { browse(); });
    connect(cmd_template, &QPushButton::clicked, this, [this] { saveTemplate(); });
    connect(cmd_check, &QPushButton::clicked, this, guarded([this] { check(); }));
    connect(cmd_import, &QPushButton::clicked, this, guarded([this] { import(); }));

    // When load() returns false, the constructor stops before escape handling, the first forget()
    // and the focus are set.
    if (!load())
        return;
    // Nothing typed here is lost by closing: the file stays where it is.
    setEscapeCloses(true);
    // Also sets the preview headings for the first kind, so the lists have columns before any
    // check.
    forget();
    // Most come here with a file in mind: its box takes the typing.
    txt_file->setFocus();
}

Importer::Kind frm_import::kind() const
{
    return Importer::Kind(cmb_kind->currentData().toInt());
}

void frm_import::forget()
{
    m_checked = false;
    cmd_import->setEnabled(false);
    prog_import->setVisible(false); // a run a store error broke off leaves none behind
    // Creating units and categories applies only to material lists, so the box is enabled only for
    // that kind.
    chk_create->setEnabled(kind() == Importer::Kind::Materials);
    // Preview columns are the row number, then the kind's columns in Importer::columns() order,
    // then the row's problems; check() fills each row in this order.
    QStringList headers = {QStringLiteral("Row")};
    for (const Importer::Column &c : Importer::columns(kind()))
        headers << c.name;
    headers << QStringLiteral("Problems");
    LV_preview->setHeaders(headers, false);
    LV_preview->setNumericColumns({0});
    LV_problems->clear();
    lbl_status->setText(txt_file->text().trimmed().isEmpty()
                            ? QStringLiteral("Choose what the file holds and the file, then Check.")
                            : QStringLiteral("Check the file to see its rows and any problems."));
}

// A cancelled dialog leaves the path as it was. A chosen path goes through textChanged, and so
// through forget(), and is then checked at once.
void frm_import::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("File to import"), txt_file->text(),
                                                      QStringLiteral("Lists (*.csv *.xlsx);;All files (*)"));
    if (path.isEmpty())
        return;
    txt_file->setText(QDir::toNativeSeparators(path));
    guard([this] { check(); });
}

void frm_import::saveTemplate()
{
    const QString suggested = Importer::kindName(kind()) + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the template as"), suggested,
                                                      QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    QFile f(path);
    // A failed open and a write that returns -1 both report the file's errorString().
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Importer::templateCsv(kind())) < 0) {
        Messages::inform(QStringLiteral("The template could not be written to %1: %2").arg(path, f.errorString()));
        return;
    }
    lbl_status->setText(QStringLiteral("Template written to %1").arg(QDir::toNativeSeparators(path)));
}

// Returns true only when the dry run found no problems and the file has at least one data row;
// import() stops when it returns false.
bool frm_import::check()
{
    // Starts from a cleared state, so any early return leaves Import disabled.
    forget();
    const QString path = txt_file->text().trimmed();
    if (path.isEmpty()) {
        Messages::inform(QStringLiteral("Please choose the file to import"));
        txt_file->setFocus();
        return false;
    }
    if (!m_file.read(path)) {
        Messages::inform(m_file.error());
        txt_file->setFocus();
        return false;
    }
    const Importer::Kind k = kind();
    // Gives the data rows and the mapping from the kind's columns to file cells that the preview
    // uses.
    const Importer::DataRows data = Importer::dataRows(m_file, k);
    Importer::Options options;
    options.dryRun = true;
    // Set the same way as in import(), so the dry run judges the same work the import will do.
    options.createLookups = chk_create->isEnabled() && chk_create->isChecked();
    ProgressDisplay shown = ProgressDisplay::onStatusLine(lbl_status, prog_import);
    const Importer::Result r = Importer(mrp.cn, k).run(m_file, options, &shown);
    shown.finish();

    // Problems by row, for the preview's last column.
    QHash<int, QStringList> byRow;
    // Groups problems by row number so each preview row lists its own, prefixed with the column
    // when one is known. For example, a row with two problems shows "Quantity: …; Nature: …".
    for (const Importer::Problem &p : r.problems)
        byRow[p.row] << (p.column.isEmpty() ? p.message : p.column + QStringLiteral(": ") + p.message);
    QVector<QStringList> rows;
    for (const ImportFile::Row &row : data.rows) {
        // Only the first previewRows data rows are shown, although every row was checked.
        if (rows.size() == previewRows)
            break;
        QStringList texts = {QString::number(row.number)};
        // For each of the kind's columns, cellOf holds the file cell it was matched to, or a
        // negative value for none; a row too short for that cell shows an empty text.
        for (const int cell : data.mapping.cellOf)
            texts << (cell >= 0 && cell < row.cells.size() ? row.cells.at(cell).trimmed() : QString());
        texts << byRow.value(row.number).join(QStringLiteral("; "));
        rows.append(texts);
    }
    LV_preview->setRows(rows);
    QVector<QStringList> problems;
    for (const Importer::Problem &p : r.problems)
        problems.append({p.row > 0 ? QString::number(p.row) : QString(), p.column, p.message});
    LV_problems->setRows(problems);

    QString status;
    if (!r.problems.isEmpty()) {
        status = QStringLiteral("%1 problem(s) found: nothing can be imported until every row is right. "
                                "Correct the file and check it again.")
                     .arg(r.problems.size());
    } else if (r.rows == 0) {
        status = QStringLiteral("The file has no rows below its header.");
    } else {
        status = QStringLiteral("No problems. Import would write: %1.").arg(r.summary());
        // m_checked is set only here, after a clean check that found rows.
        m_checked = true;
    }
    if (!r.notes().isEmpty())
        status += QLatin1Char('\n') + r.notes();
    lbl_status->setText(status);
    // Import also needs something to add or change, so a clean file whose rows all match the store
    // leaves Import disabled.
    cmd_import->setEnabled(m_checked && r.added + r.changed > 0);
    return m_checked;
}

void frm_import::import()
{
    // The file may have changed since it was checked: read and check again.
    if (!check())
        return;
    // The kind's caption in lower case, used in the confirmation question.
    const QString what = Importer::kindCaption(kind()).toLower();
    if (!Messages::askOkCancel(QStringLiteral("Import the %1 of %2?").arg(what, QFileInfo(txt_file->text().trimmed()).fileName())))
        return;
    Importer::Options options;
    options.createLookups = chk_create->isEnabled() && chk_create->isChecked();
    ProgressDisplay shown = ProgressDisplay::onStatusLine(lbl_status, prog_import);
    // A real run, without dryRun, on the m_file that the check just above read.
    const Importer::Result r = Importer(mrp.cn, kind()).run(m_file, options, &shown);
    shown.finish();
    // Whatever the outcome, the check is used up: another import needs a new check.
    cmd_import->setEnabled(false);
    m_checked = false;
    if (!r.written) {
        // Someone changed the store between the check and the import.
        QVector<QStringList> problems;
        for (const Importer::Problem &p : r.problems)
            problems.append({p.row > 0 ? QString::number(p.row) : QString(), p.column, p.message});
        LV_problems->setRows(problems);
        lbl_status->setText(QStringLiteral("Nothing was imported: %1 problem(s).").arg(r.problems.size()));
        return;
    }
    // Shown on the status line and in a message, with the same summary in both.
    lbl_status->setText(QStringLiteral("Imported: %1.").arg(r.summary()));
    Messages::inform(QStringLiteral("Imported: %1.").arg(r.summary()));
}
