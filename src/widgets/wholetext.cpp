#include "widgets/wholetext.h"

#include <QLineEdit>
#include <QVariant>

namespace {

const char *const kLimit = "quelloraTypingLimit";
const char *const kLoading = "quelloraLoadingWhole";
constexpr int kUnlimited = 32767; // QLineEdit's own default

// Narrows the box back to its typing limit once its text is within it again
// (the user's editing, a box emptied after a save), cutting nothing.
void watch(QLineEdit *box)
{
    if (box->property("quelloraWholeWatched").toBool())
        return;
    box->setProperty("quelloraWholeWatched", true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        if (box->property(kLoading).toBool())
            return;
        const int limit = WholeText::typingLimit(box);
        if (box->maxLength() > limit && text.size() <= limit)
            box->setMaxLength(limit);
    });
}

// After a load: the box holds its text whole and refuses typing beyond it.
void relimit(QLineEdit *box, int limit)
{
    box->setProperty(kLoading, false);
    box->setMaxLength(std::max<int>(limit, int(box->text().size())));
    watch(box);
}

} // namespace

namespace WholeText {

int typingLimit(const QLineEdit *box)
{
    const QVariant v = box->property(kLimit);
    return v.isValid() ? v.toInt() : box->maxLength();
}

void set(QLineEdit *box, const QString &text)
{
    const int limit = typingLimit(box);
    if (limit >= kUnlimited) {
        box->setText(text);
        return;
    }
    box->setProperty(kLimit, limit);
    box->setProperty(kLoading, true);
    box->setMaxLength(kUnlimited);
    box->setText(text);
    relimit(box, limit);
}

Loading::Loading(QWidget *window)
{
    if (!window)
        return;
    const auto boxes = window->findChildren<QLineEdit *>();
    for (QLineEdit *box : boxes) {
        const int limit = typingLimit(box);
        if (limit >= kUnlimited)
            continue;
        box->setProperty(kLimit, limit);
        box->setProperty(kLoading, true);
        box->setMaxLength(kUnlimited);
        m_boxes.push_back({box, limit});
    }
}

Loading::~Loading()
{
    for (const Box &b : std::as_const(m_boxes))
        if (b.box)
            relimit(b.box, b.limit);
}

} // namespace WholeText
