/*
 * A 50 ms timer owned by the application object runs in whatever event loop is active. Each time
 * it fires, it lists the visible modal top-level windows and the active popup, and closes those a
 * test will not close. Each modal window is remembered with the test and data row in which it was
 * first seen, and a clock starts then. The order of checks decides the outcome: after a failed
 * test it closes everything silently, a window from an earlier test is closed with a warning, a
 * message box fails the test at once, and any other dialog fails once its clock passes the
 * patience.
 */
#include "support/modalguard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <utility>

namespace {

// Read by every tick and changed only through ModalGuard::setPatience; compared in milliseconds
// against each window's own clock.
std::chrono::milliseconds patience{10000};

// Gives the name a window's record stores: "name(tag)" with a data tag, "name()" without one, and
// "(between tests)" outside any test function.
QString currentTest()
{
    const char *function = QTest::currentTestFunction();
    if (!function)
        return QStringLiteral("(between tests)");
    const char *tag = QTest::currentDataTag();
    return tag ? QStringLiteral("%1(%2)").arg(QLatin1String(function), QString::fromUtf8(tag))
               : QStringLiteral("%1()").arg(QLatin1String(function));
}

QString describe(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w))
        return QStringLiteral("message box \"%1\"").arg(box->text());
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->windowTitle());
}

void fail(const QString &why)
{
    // Only the first failure of a test function is recorded; a later one, or one raised between
    // test functions, goes to the log instead.
    if (QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    else
        qWarning("%s", qPrintable(why));
}

// Rejecting ends the dialog's exec() with the answer that changes nothing.
void shut(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

class Guard : public QObject
{
public:
    explicit Guard(QObject *parent) : QObject(parent)
    {
        m_tick.setInterval(50);
        connect(&m_tick, &QTimer::timeout, this, &Guard::look);
        m_tick.start();
    }

private:
    struct Seen
    {
        QPointer<QWidget> window;
        QString test; // where it was first seen
        QElapsedTimer open;
    };

    void look()
    {
        // Dropping hidden and deleted windows first means a window shown again later gets a new
        // record, a new clock and the test running then.
        m_seen.removeIf([](const Seen &s) { return !s.window || !s.window->isVisible(); });
        // Held through QPointer because shutting one window may close or delete another before the
        // loop reaches it.
        QList<QPointer<QWidget>> modal;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                modal << w;
        QPointer<QWidget> popup = QApplication::activePopupWidget();
        if (modal.isEmpty() && !popup)
            return;

        const QString test = currentTest();
        const bool failed = QTest::currentTestFailed();
        for (const QPointer<QWidget> &w : std::as_const(modal)) {
            if (!w || !w->isVisible())
                continue; // closed with one shut before it
            auto seen = std::find_if(m_seen.begin(), m_seen.end(), [&](const Seen &s) { return s.window == w; });
            if (seen == m_seen.end()) {
                m_seen.append({w, test, {}});
                m_seen.last().open.start();
                seen = m_seen.end() - 1;
            }
            if (failed) {
                shut(w);
            } else if (seen->test != test) {
                qWarning("Closing the %s that %s left open", qPrintable(describe(w)), qPrintable(seen->test));
                shut(w);
            } else if (qobject_cast<QMessageBox *>(w)) {
                fail(QStringLiteral("The %1 came up on the screen: a test meets messages through ScriptedMessages")
                         .arg(describe(w)));
                shut(w);
            } else if (seen->open.elapsed() > patience.count()) {
                fail(QStringLiteral("The %1 was still open after %2 ms: nothing closes it")
                         .arg(describe(w))
                         .arg(patience.count()));
                shut(w);
            }
        }
        if (failed && popup)
            popup->close();
    }

    QTimer m_tick;
    QList<Seen> m_seen;
};

} // namespace

namespace ModalGuard {

void install()
{
    static QPointer<Guard> guard;
    // The guard is parented to the application, so the QPointer clears when that application goes
    // and a later one gets its own guard; repeated calls make no second guard, and without a
    // QApplication nothing is made.
    if (!guard && qobject_cast<QApplication *>(QCoreApplication::instance()))
        guard = new Guard(QCoreApplication::instance());
}

void setPatience(std::chrono::milliseconds p)
{
    patience = p;
}

} // namespace ModalGuard
