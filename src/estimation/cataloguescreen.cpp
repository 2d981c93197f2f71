/*
 * Builds the layout the catalogue screens share and runs their save and delete buttons, while the
 * store work goes to the subclass's virtual methods. The constructor makes the widgets but puts
 * only the list and the frame in place. Rows from addChoice fill the grid first, then start puts
 * the name box and both buttons on the next grid row, so a subclass adds its choices before it
 * calls start. The event filter caps typing at the length limit, and boxEdited warns when pasted
 * text goes past it. Picking a list row loads its name into the box and enables delete; each
 * delete disables it again.
 */
#include "estimation/cataloguescreen.h"

#include "base/messages.h"
#include "estimation/estimationcatalogue.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CatalogueScreen::CatalogueScreen(const Design &d, QWidget *parent)
    : ScreenBase(QLatin1String(d.name), QLatin1String(d.caption), parent), m_limit(d.limit)
{
    Frame1 = new QGroupBox(QLatin1String(d.frameCaption), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QLatin1String(d.boxLabel), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    m_box = new QLineEdit(Frame1);
    m_box->setObjectName(QLatin1String(d.boxName));
    KeyFilters::selectOnFocus(m_box);
    m_box->installEventFilter(this);
    Label1->setBuddy(m_box);
    savematl = ItemButtons::save(Frame1);
    savematl->setObjectName(QStringLiteral("savematl"));
    savematl->setToolTip(QLatin1String(d.saveTip));
    matlcancel = ItemButtons::remove(Frame1);
    matlcancel->setObjectName(QStringLiteral("matlcancel"));
    matlcancel->setToolTip(QLatin1String(d.deleteTip));
    Label3 = new QLabel(QLatin1String(d.listLabel), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    matlist1 = new ListView(Frame1);
    matlist1->setObjectName(QStringLiteral("matlist1"));
    // Column 0 is the serial number; editRow and remove read the name from column 1.
    matlist1->setHeaders({QStringLiteral("Sl. NO"), QLatin1String(d.listHeader)});
    if (d.listTip)
        matlist1->setRowToolTip(QLatin1String(d.listTip));
    // Names stay in the order the store gives them.
    matlist1->header()->setSectionsClickable(false);

    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(m_grid);
    frame->addSpacing(6);
    frame->addWidget(Label3);
    frame->addWidget(matlist1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    // Short names in one column: a narrow frame reads better on a wide window.
    Frame1->setMinimumWidth(d.limit > 35 ? 640 : 460);
    Frame1->setMaximumWidth(d.limit > 35 ? 760 : 600);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    connect(savematl, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(matlcancel, &QToolButton::clicked, this, guarded([this] { remove(); }));
    connect(matlist1, &ListView::rowActivated, this, [this](int, const QStringList &texts) { editRow(texts); });
    connect(m_box, &QLineEdit::textEdited, this, [this] { boxEdited(); });
}

QComboBox *CatalogueScreen::addChoice(const char *name, const char *label)
{
    auto *l = new QLabel(QLatin1String(label), Frame1);
    auto *c = new QComboBox(Frame1);
    c->setObjectName(QLatin1String(name));
    // Keeps each drop-down at least 20 characters wide, however short its entries are.
    c->setMinimumContentsLength(20);
    l->setBuddy(c);
    m_grid->addWidget(l, m_rows, 0);
    m_grid->addWidget(c, m_rows, 1);
    // m_rows counts the grid rows used so far, so start can place the name box below every choice.
    ++m_rows;
    return c;
}

void CatalogueScreen::start()
{
    m_grid->addWidget(Label1, m_rows, 0);
    m_grid->addWidget(m_box, m_rows, 1);
    m_grid->addWidget(savematl, m_rows, 2);
    m_grid->addWidget(matlcancel, m_rows, 3);
    // When load() returns false, fillScreen never runs on this screen.
    if (!load())
        return;
    guard([this] { fillScreen(); });
}

bool CatalogueScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A full box takes no more typed characters; pasted text is let in and
    // then warned about, so nothing typed is cut off unseen.
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a printable character without Ctrl or Alt counts as typing, so Backspace, Delete,
        // arrows and shortcuts such as Ctrl+C still pass when the box is full.
        const bool types = !key->text().isEmpty() && key->text().at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Selected text is about to be replaced, so it does not count: with a limit of 8 and 8
        // characters of which 3 are selected, 5 < 8 lets the key through. Returning true swallows
        // the key.
        if (types && m_box->text().size() - m_box->selectedText().size() >= m_limit)
            return true;
    }
    return ScreenBase::eventFilter(watched, event);
}

void CatalogueScreen::boxEdited()
{
    // Only a paste can reach past the limit, and its text is left in the box for the user to
    // shorten.
    if (m_box->text().size() <= m_limit)
        return;
    Messages::inform(EstimationCatalogue::tooLongMessage(m_limit));
    m_box->setFocus();
}

void CatalogueScreen::editRow(const QStringList &texts)
{
    // Delete is enabled only once a row has been picked.
    matlcancel->setEnabled(true);
    m_box->setText(texts.value(1));
}

void CatalogueScreen::save()
{
    if (const auto refusal = add(m_box->text())) {
        Messages::inform(refusal->message);
        // Any refusal that names a box puts the focus back on the name box, whichever box it
        // names.
        if (!refusal->focus.isEmpty())
            m_box->setFocus();
        return;
    }
    // After a successful add the list is read again and the box is emptied for the next name.
    fillList();
    m_box->clear();
}

void CatalogueScreen::remove()
{
    // Disabled first, so each delete needs a row to be picked again.
    matlcancel->setEnabled(false);
    const QStringList row = matlist1->currentRowTexts();
    if (row.isEmpty())
        return;
    const QString name = row.value(1);
    if (name.isEmpty()) {
        Messages::inform(QStringLiteral("Not a valid selection !!"));
        return;
    }
    // A name still used by projects is refused, and the message lists those projects.
    if (const QStringList users = usersOf(name); !users.isEmpty()) {
        Messages::inform(EstimationCatalogue::inUseMessage(name, users));
        return;
    }
    if (Messages::askOkCancel(QStringLiteral("You are Deleting : ") + name, QString(), MsgIcon::None)) {
        // Zero rows removed means the name was already gone from the store; the list is read again
        // either way.
        if (removeExact(name) == 0)
            Messages::inform(EstimationCatalogue::notFoundMessage());
        fillList();
    }
    // Runs after both OK and Cancel, but not after an earlier refusal, which returns first.
    if (clearsBoxAfterDelete())
        m_box->clear();
}
