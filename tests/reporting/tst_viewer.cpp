// The show and exit steps a reporting screen takes through ReportHost, and
// the viewer's toolbar: pages, zoom and export.
#include "reporting/reporthost.h"
#include "reporting/rptview.h"
#include "support/reportfixture.h"
#include "support/scriptedmessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// A screen with the two frames an inventory report screen hides.
struct Screen
{
    // frame and picture are children of w, so they are deleted along with it.
    QWidget w;
    QWidget *frame = new QWidget(&w);
    QWidget *picture = new QWidget(&w);
    Screen()
    {
        auto *lay = new QVBoxLayout(&w);
        lay->addWidget(picture);
        lay->addWidget(frame);
        w.resize(900, 700);
        // The screen is shown so that isVisible reports real visibility, which is false whenever
        // any ancestor is hidden.
        w.show();
    }
};

// Inserts n materials coded B-0000 upward, for example B-0007 when i is 7, inside one transaction
// that is committed after the last insert; the bulk rows spread rpt_matcat over many pages.
void addMaterials(TestFolder &tf, int n)
{
    Transaction tx(tf.db());
    for (int i = 0; i < n; ++i)
        ReportFixture::material(tf, QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Bulk item"),
                                QStringLiteral("Nos"), 0, 0, 0, QStringLiteral("Bulk"), QString(), QString());
    tx.commit();
}

} // namespace

class tst_viewer : public QObject
{
    Q_OBJECT
private slots:
    void showCoversTheScreenAndExitRestoresIt();
    void generatingAgainReplacesTheReport();
    void failedShowKeepsTheScreen();
    void pagesAndZoom();
    void toolbarExports_data();
    void toolbarExports();
    void closingWhileAPageNumberIsTyped();
};

void tst_viewer::showCoversTheScreenAndExitRestoresIt()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    Screen s;
    // The host receives the screen, the widgets it must hide, and the object name for its exit
    // button; the test then finds that button and the viewer by their object names.
    ReportHost host(&s.w, {s.frame, s.picture}, QStringLiteral("Cmdrepexit"));
    auto *exit = s.w.findChild<QPushButton *>(QStringLiteral("Cmdrepexit"));
    auto *view = s.w.findChild<RptView *>(QStringLiteral("RptView"));
    QVERIFY(exit && view);
    // Hidden until a report is shown.
    QVERIFY(!exit->isVisible());
    QVERIFY(!view->isVisible());

    QVERIFY(host.show(ReportRequest(QStringLiteral("\\rpt_reord.rpt"))));
    QVERIFY(!s.frame->isVisible());
    QVERIFY(!s.picture->isVisible());
    QVERIFY(view->isVisible());
    QVERIFY(exit->isVisible());
    QCOMPARE(exit->text(), QStringLiteral("Exit"));
    QVERIFY(host.isShowing());
    // The viewer covers the whole screen.
    QCOMPARE(view->parentWidget()->geometry(), s.w.rect());
    s.w.resize(1000, 760);
    QCOMPARE(view->parentWidget()->geometry(), s.w.rect());

    QSignalSpy exited(&host, &ReportHost::exited);
    // A single click must emit exited exactly once, restore both frames, hide the viewer and the
    // button, and drop the report.
    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(exited.count(), 1);
    QVERIFY(s.frame->isVisible());
    QVERIFY(s.picture->isVisible());
    QVERIFY(!view->isVisible());
    QVERIFY(!exit->isVisible());
    QVERIFY(!view->hasReport());
}

void tst_viewer::generatingAgainReplacesTheReport()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    Screen s;
    // No exit-button name is given here, so only the frame is managed.
    ReportHost host(&s.w, {s.frame});
    QVERIFY(host.show(ReportRequest(QStringLiteral("rpt_matcat"))));
    ReportRequest second(QStringLiteral("rpt_catwise"));
    // addParameter returns the request, which lets the two calls be chained.
    second.addParameter(QStringLiteral("Co")).addParameter(QStringLiteral("Consumables"));
    QVERIFY(host.show(second));
    // The second show must replace the first report: its title, a single detail row and a single
    // page.
    QCOMPARE(host.view()->engine().layout().title, QStringLiteral("Category-wise Report"));
    QCOMPARE(host.view()->engine().detailCount(), 1);
    QCOMPARE(host.view()->pageCount(), 1);
    QVERIFY(!s.frame->isVisible());
}

void tst_viewer::failedShowKeepsTheScreen()
{
    TestFolder tf;
    // ScriptedMessages collects the message texts, so the failure is checked as exactly one
    // message naming the missing file.
    ScriptedMessages msgs;
    Screen s;
    ReportHost host(&s.w, {s.frame, s.picture});
    QVERIFY(!host.show(ReportRequest(QStringLiteral("\\rpt_missing.rpt"))));
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY(msgs.last().contains(QStringLiteral("rpt_missing.rpt")));
    QVERIFY(s.frame->isVisible());
    QVERIFY(!host.view()->isVisible());
    QVERIFY(!host.exitButton()->isVisible());
}

void tst_viewer::pagesAndZoom()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    addMaterials(tf, 200);
    RptView view;
    view.resize(900, 700);
    view.show();
    QVERIFY(view.showReport(ReportRequest(QStringLiteral("rpt_matcat"))));
    const int pages = view.pageCount();
    // With the 200 added materials the report runs to at least 5 pages.
    QVERIFY(pages >= 5);
    QCOMPARE(view.currentPage(), 1);
    // isComplete may become true only later, so QTRY_VERIFY polls for it before the preview's own
    // page count is compared.
    QTRY_VERIFY(view.isComplete());
    QCOMPARE(view.preview()->pageCount(), pages);
    auto *of = view.findChild<QLabel *>(QStringLiteral("rpt_page_count"));
    QCOMPARE(of->text().trimmed(), QStringLiteral("of %1").arg(pages));

    view.setCurrentPage(3);
    QCOMPARE(view.currentPage(), 3);
    // A page beyond the end is clamped to the last page.
    view.setCurrentPage(pages + 10);
    QCOMPARE(view.currentPage(), pages);

    view.setZoomPercent(150);
    QCOMPARE(view.preview()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    // 150 percent becomes a custom zoom with factor 1.5, and the zoom box must show the same
    // value.
    QCOMPARE(view.preview()->zoomFactor(), 1.5);
    QCOMPARE(view.findChild<QComboBox *>(QStringLiteral("rpt_zoom"))->currentText(), QStringLiteral("150%"));
    view.fitPage();
    QCOMPARE(view.preview()->zoomMode(), QPrintPreviewWidget::FitInView);
    view.fitWidth();
    QCOMPARE(view.preview()->zoomMode(), QPrintPreviewWidget::FitToWidth);

    // Asking for a page before the preview took them all in still lands on it.
    QVERIFY(view.showReport(ReportRequest(QStringLiteral("rpt_matcat"))));
    // The report has just been shown again and completion is not awaited, so the last page must
    // still be reached.
    view.setCurrentPage(pages);
    QCOMPARE(view.currentPage(), pages);
}

void tst_viewer::toolbarExports_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("magic");
    // Each row names the toolbar action, the file name the chooser returns, and the bytes that the
    // written file must start with.
    QTest::newRow("pdf") << "rpt_export_pdf" << "out.pdf" << QByteArray("%PDF-");
    QTest::newRow("csv") << "rpt_export_csv" << "out.csv" << QByteArray("O'Neil Engineering Works\r\n");
    QTest::newRow("xlsx") << "rpt_export_xlsx" << "out.xlsx" << QByteArray("PK\x03\x04");
    // No suffix typed: the format's own is added.
    QTest::newRow("csv without suffix") << "rpt_export_csv" << "plain" << QByteArray("O'Neil");
}

void tst_viewer::toolbarExports()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QByteArray, magic);
    TestFolder tf;
    ReportFixture::fill(tf);
    QTemporaryDir out;
    RptView view;
    QString suggested;
    // The chooser is replaced by a lambda that keeps the suggested name from its third argument
    // and returns a path inside the temporary folder, so no dialog opens.
    view.setFileChooser([&](const QString &, const QString &, const QString &s) {
        suggested = s;
        return out.filePath(file);
    });
    auto *act = view.findChild<QAction *>(action);
    QVERIFY(act);
    // Export actions stay disabled until a report has been shown.
    QVERIFY(!act->isEnabled()); // nothing to export yet
    QVERIFY(view.showReport(ReportRequest(QStringLiteral("rpt_reord"))));
    QVERIFY(act->isEnabled());
    act->trigger();
    QVERIFY(suggested.contains(QStringLiteral("rpt_reord.")));
    QString written = out.filePath(file);
    // Only the CSV row gives a name without a dot; the view adds .csv to it, so the test adds the
    // same suffix before reading.
    if (!file.contains(QLatin1Char('.')))
        written += QStringLiteral(".csv");
    QFile f(written);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(f.readAll().startsWith(magic));
}

void tst_viewer::closingWhileAPageNumberIsTyped()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    addMaterials(tf, 200);
    // The page box ends its editing when the window goes and it loses the
    // focus; by then the viewer's own parts are gone, so going to the page
    // typed must not reach them.
    auto *view = new RptView;
    view->resize(900, 700);
    view->show();
    QVERIFY(QTest::qWaitForWindowActive(view));
    QVERIFY(view->showReport(ReportRequest(QStringLiteral("rpt_matcat"))));
    auto *page = view->findChild<QSpinBox *>(QStringLiteral("rpt_page"));
    page->setFocus();
    QTRY_VERIFY(page->hasFocus());
    // Ctrl+A selects the box's text and typing 3 replaces it, which leaves an edit that is not yet
    // finished.
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page, QStringLiteral("3"));
    QSignalSpy finished(page, &QSpinBox::editingFinished);
    // The QPointer becomes null once the spin box is destroyed together with the view.
    QPointer<QSpinBox> watch(page);
    delete view;
    QVERIFY(!watch);
    // The box did end its editing while the window went.
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(tst_viewer)
#include "tst_viewer.moc"
