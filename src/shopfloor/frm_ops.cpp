/*
 * Screen for keeping the list of operation codes with their descriptions. The constructor builds
 * the form, wires the buttons and the list, and fills the list from `Operations` only when
 * `load()` succeeds. A double-click copies a row into the two boxes and enables the remove button.
 * Save checks both boxes, writes through `Operations`, rebuilds the list and clears the boxes.
 * Remove deletes the list's current row after a yes/no question. The description box is cut to the
 * stored length on every change and warns when left holding more than the advised length.
 */
#include "shopfloor/frm_ops.h"
#include "shopfloor/shopfloorscreens.h"

#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "shopfloor/operations.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

frm_ops::frm_ops(QWidget *parent) : ScreenBase(ShopfloorScreens::operations.objectName(), ShopfloorScreens::operations.title(), parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("Operation Code"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    txt_opcode = new QLineEdit(Frame1);
    txt_opcode->setObjectName(QStringLiteral("txt_opcode"));
    // The code box cannot hold more characters than `Operations::CodeLength`, so any code typed
    // here fits the store.
    txt_opcode->setMaxLength(Operations::CodeLength);
    txt_opcode->setToolTip(QStringLiteral("20 Characters Max"));
    Label1->setBuddy(txt_opcode);
    Label2 = new QLabel(QStringLiteral("Operation"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txt_phase = new QPlainTextEdit(Frame1);
    txt_phase->setObjectName(QStringLiteral("txt_phase"));
    txt_phase->setToolTip(QStringLiteral("255 Characters Max"));
    // Tab moves to the next control instead of typing a tab character into the description.
    txt_phase->setTabChangesFocus(true);
    // The box is sized to four text lines plus 12 pixels of frame and margin, whatever the font.
    txt_phase->setFixedHeight(txt_phase->fontMetrics().lineSpacing() * 4 + 12);
    KeyFilters::selectOnFocus(txt_phase);
    // The filter is what catches the focus-out that `eventFilter` turns into the advised-length
    // warning.
    txt_phase->installEventFilter(this);
    Label2->setBuddy(txt_phase);
    savematl = ItemButtons::save(Frame1);
    savematl->setObjectName(QStringLiteral("savematl"));
    matlcancel = ItemButtons::remove(Frame1);
    matlcancel->setObjectName(QStringLiteral("matlcancel"));
    Label3 = new QLabel(QStringLiteral("List of Existing Operations"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    matlist1 = new ListView(Frame1);
    matlist1->setObjectName(QStringLiteral("matlist1"));
    matlist1->setHeaders({QStringLiteral("Op Code"), QStringLiteral("Operation")}, false);
    matlist1->setRowToolTip(QStringLiteral("Double Click to Edit"));
    matlist1->setColumnWidths({160});

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txt_opcode, 0, 1);
    grid->addWidget(savematl, 0, 2);
    grid->addWidget(matlcancel, 0, 3);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(txt_phase, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(grid);
    frame->addSpacing(6);
    frame->addWidget(Label3);
    frame->addWidget(matlist1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    Frame1->setMinimumWidth(520);
    Frame1->setMaximumWidth(720);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    // This runs on every change, so pasted text is cut as well as typed text.
    connect(txt_phase, &QPlainTextEdit::textChanged, this, [this] { capDescription(); });
    connect(savematl, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(matlcancel, &QToolButton::clicked, this, guarded([this] { remove(); }));
    // The row number is ignored; only the row's texts are used.
    connect(matlist1, &ListView::rowActivated, this, [this](int, const QStringList &texts) { editRow(texts); });

    // When `load()` fails, the list stays empty and no store is read.
    if (!load())
        return;
    guard([this] { fillList(); });
}

// A plain-text box has no length limit of its own: typed or pasted text
// beyond what the store holds is cut off.
void frm_ops::capDescription()
{
    const QString text = txt_phase->toPlainText();
    if (text.size() <= Operations::DescriptionLength)
        return;
    // Without the blocker, `setPlainText` would emit `textChanged` again and re-enter this method.
    QSignalBlocker block(txt_phase);
    txt_phase->setPlainText(text.left(Operations::DescriptionLength));
    // The cursor goes to the end of the shortened text, so typing carries on from there and is cut
    // again at once.
    txt_phase->moveCursor(QTextCursor::End);
}

bool frm_ops::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt_phase && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this screen counts: a message box
        // or another window taking the focus must not start a warning loop.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && txt_phase->toPlainText().size() > Operations::DescriptionAdvised) {
            // Warned once the focus change is over, not from inside it.
            QTimer::singleShot(0, txt_phase, [box = txt_phase] {
                Messages::inform(QStringLiteral("Maximum 100 characters only allowed"));
                // Focus goes back to the description so it can be shortened.
                box->setFocus();
            });
        }
    }
    // Every event is passed on; this filter only watches and never swallows one.
    return ScreenBase::eventFilter(watched, event);
}

void frm_ops::fillList()
{
    // The whole list is rebuilt from the store each time, so it reflects saves and deletes made
    // just before.
    matlist1->setRows(Operations(mrp.cn).rows());
}

void frm_ops::editRow(const QStringList &texts)
{
    // Remove is enabled only after a row has been picked; `save` and `remove` both disable it
    // again.
    matlcancel->setEnabled(true);
    // `value()` gives an empty string when the row has fewer columns, so a short row clears the
    // box instead of failing.
    txt_opcode->setText(texts.value(0));
    txt_phase->setPlainText(texts.value(1));
}

void frm_ops::save()
{
    // Remove is disabled even when the save is then refused, so deleting afterwards needs another
    // double-click.
    matlcancel->setEnabled(false);
    const QString code = txt_opcode->text();
    const QString description = txt_phase->toPlainText();
    // `trimmed()` makes a code of only spaces count as blank; the untrimmed text is what gets
    // saved.
    if (code.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Operation Code is blank!!"));
        txt_opcode->setFocus();
        return;
    }
    if (description.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Operation Description is blank!!"));
        txt_phase->setFocus();
        return;
    }
    Operations(mrp.cn).save(code, description);
    fillList();
    // The boxes are cleared only after a successful save, so a refused entry stays on screen to be
    // corrected.
    txt_opcode->clear();
    txt_phase->clear();
}

void frm_ops::remove()
{
    // The row named in the question is the row deleted, even when the code
    // box was edited after the double-click.
    const QString chosen = matlist1->currentRowTexts().value(0);
    // Nothing happens when the list is empty or has no current row.
    if (matlist1->rowCount() == 0 || chosen.isEmpty())
        return;
    if (Messages::askYesNo(QStringLiteral("You are Deleting : ") + chosen)) {
        Operations(mrp.cn).remove(chosen);
        fillList();
        txt_opcode->clear();
        txt_phase->clear();
    }
    // Remove is disabled whether the answer was yes or no.
    matlcancel->setEnabled(false);
}
