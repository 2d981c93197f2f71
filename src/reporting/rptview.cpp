/*
 * A report preview: a toolbar for page moves, zoom, printing and export, above a
 * QPrintPreviewWidget that draws on a printer the view owns. showReport runs the ReportEngine. The
 * preview then calls paintPages, which paints only the first m_paintLimit pages. A deferred timer,
 * or setCurrentPage, later raises that limit to all pages. m_generation is raised by showReport,
 * clearReport and the destructor, so a pending timer from an older run does nothing.
 * updateControls brings the toolbar in line after each change.
 */
#include "reporting/rptview.h"

#include "base/messages.h"
#include "widgets/statusnote.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// These steps are listed in the zoom box after the two fit entries and are what the + and −
// actions move between.
const int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 300};

// Small drawn icons, so the toolbar looks the same on every desktop theme.
QIcon badgeIcon(const QString &text, const QColor &color)
{
    // Drawn at 40 px, then shown at the toolbar's 18 px icon size.
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A page with a folded corner and a coloured band naming the format.
    QPainterPath page;
    page.moveTo(8, 2);
    page.lineTo(26, 2);
    page.lineTo(34, 10);
    page.lineTo(34, 38);
    page.lineTo(8, 38);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x78, 0x84), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two lines draw the fold of the corner cut off between (26,2) and (34,10).
    p.drawLine(QPointF(26, 2), QPointF(26, 10));
    p.drawLine(QPointF(26, 10), QPointF(34, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2, 18, 36, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The format name is centred in the same rectangle as the coloured band.
    p.drawText(QRectF(2, 18, 36, 15), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon printerIcon()
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x4c, 0x58), 1.5));
    p.setBrush(Qt::white);
    // Paper feeding in at the top, then the body, then the output sheet with two text lines, then
    // a green light.
    p.drawRect(QRectF(11, 3, 18, 12));
    p.setBrush(QColor(0x5a, 0x66, 0x78));
    p.drawRoundedRect(QRectF(3, 14, 34, 16), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 24, 18, 13));
    p.setPen(QPen(QColor(0x99, 0xa3, 0xb0), 1));
    p.drawLine(QPointF(14, 29), QPointF(26, 29));
    p.drawLine(QPointF(14, 33), QPointF(24, 33));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7c, 0xd3, 0x7c));
    p.drawEllipse(QPointF(32, 19), 1.8, 1.8);
    return QIcon(pm);
}
} // namespace

RptView::RptView(QWidget *parent)
    : QWidget(parent), m_engine(std::make_unique<ReportEngine>()),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("RptView"));
    // With full page, painter coordinates start at the paper's corner rather than the printable
    // area.
    m_printer->setFullPage(true);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("rpt_toolbar"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_bar->setIconSize(QSize(18, 18));
    QStyle *st = style();

    m_first = m_bar->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), tr("First"));
    m_prev = m_bar->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous"));
    for (QAction *a : {m_first, m_prev})
        a->setPriority(QAction::LowPriority); // icon only
    m_page = new QSpinBox(m_bar);
    m_page->setObjectName(QStringLiteral("rpt_page"));
    m_page->setMinimum(1);
    // The maximum stays 1 until updateControls sets it from the page count.
    m_page->setMaximum(1);
    m_page->setAlignment(Qt::AlignRight);
    m_page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_page->setMinimumWidth(48);
    m_page->setToolTip(tr("Page shown"));
    m_bar->addWidget(m_page);
    m_pageOf = new QLabel(tr(" of 0 "), m_bar);
    m_pageOf->setObjectName(QStringLiteral("rpt_page_count"));
    m_bar->addWidget(m_pageOf);
    m_next = m_bar->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), tr("Next"));
    m_last = m_bar->addAction(st->standardIcon(QStyle::SP_MediaSkipForward), tr("Last"));
    for (QAction *a : {m_next, m_last})
        a->setPriority(QAction::LowPriority);
    m_first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    m_prev->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_bar->addSeparator();

    m_zoom = new QComboBox(m_bar);
    m_zoom->setObjectName(QStringLiteral("rpt_zoom"));
    // Item data -1 and -2 mark the two fit modes. The percentages carry their own value.
    m_zoom->addItem(tr("Fit width"), -1);
    m_zoom->addItem(tr("Fit page"), -2);
    for (int z : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoom->setToolTip(tr("Zoom"));
    m_bar->addWidget(m_zoom);
    QAction *zoomOut = m_bar->addAction(tr("−"));
    zoomOut->setToolTip(tr("Zoom out"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction *zoomIn = m_bar->addAction(tr("+"));
    zoomIn->setToolTip(tr("Zoom in"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    for (QAction *a : {zoomOut, zoomIn})
        a->setPriority(QAction::LowPriority);
    m_bar->addSeparator();

    QAction *print = m_bar->addAction(printerIcon(), tr("Print…"));
    print->setShortcut(QKeySequence::Print);
    print->setToolTip(tr("Print the report"));
    QAction *pdf = m_bar->addAction(badgeIcon(QStringLiteral("PDF"), QColor(0xc6, 0x28, 0x28)), tr("PDF"));
    pdf->setToolTip(tr("Export to a PDF file"));
    QAction *csv = m_bar->addAction(badgeIcon(QStringLiteral("CSV"), QColor(0x2e, 0x6d, 0xb4)), tr("CSV"));
    csv->setToolTip(tr("Export to a CSV file (text with commas)"));
    QAction *xlsx = m_bar->addAction(badgeIcon(QStringLiteral("XLS"), QColor(0x1d, 0x7a, 0x45)), tr("Excel"));
    xlsx->setToolTip(tr("Export to an Excel workbook (.xlsx)"));
    print->setObjectName(QStringLiteral("rpt_print"));
    pdf->setObjectName(QStringLiteral("rpt_export_pdf"));
    csv->setObjectName(QStringLiteral("rpt_export_csv"));
    xlsx->setObjectName(QStringLiteral("rpt_export_xlsx"));
    // These are enabled and disabled together with the presence of a report. The page box and zoom
    // box are handled separately in updateControls.
    m_needReport = {m_first, m_prev, m_next, m_last, zoomOut, zoomIn, print, pdf, csv, xlsx};
    lay->addWidget(m_bar);

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("rpt_preview"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    lay->addWidget(m_preview, 1);

    // Each updatePreview makes the preview ask paintPages for the pages again.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &RptView::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &RptView::updateControls);
    connect(m_first, &QAction::triggered, this, [this] { setCurrentPage(1); });
    connect(m_prev, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
    // Acts when editing ends, so a page number typed digit by digit is applied once.
    connect(m_page, &QSpinBox::editingFinished, this, [this] { setCurrentPage(m_page->value()); });
    connect(m_zoom, &QComboBox::activated, this, [this](int i) {
        const int z = m_zoom->itemData(i).toInt();
        if (z == -1)
            fitWidth();
        else if (z == -2)
            fitPage();
        else
            setZoomPercent(z);
    });
    connect(zoomIn, &QAction::triggered, this, [this] {
        // The first step more than 1 above the current zoom is taken. Example: fit width at 112%
        // goes to 125. At 300% nothing happens.
        const int now = qRound(m_preview->zoomFactor() * 100);
        for (int z : kZoomSteps)
            if (z > now + 1) {
                setZoomPercent(z);
                return;
            }
    });
    connect(zoomOut, &QAction::triggered, this, [this] {
        // Mirrors zoom in, from the top step down. At 50% or below nothing happens.
        const int now = qRound(m_preview->zoomFactor() * 100);
        for (int i = int(std::size(kZoomSteps)) - 1; i >= 0; --i)
            if (kZoomSteps[i] < now - 1) {
                setZoomPercent(kZoomSteps[i]);
                return;
            }
    });
    connect(print, &QAction::triggered, this, &RptView::printReport);
    connect(pdf, &QAction::triggered, this, [this] { exportAs(ReportExporter::Format::Pdf); });
    connect(csv, &QAction::triggered, this, [this] { exportAs(ReportExporter::Format::Csv); });
    connect(xlsx, &QAction::triggered, this, [this] { exportAs(ReportExporter::Format::Xlsx); });

    // exportAs asks this function for the save path. An empty answer, or no function set, cancels
    // the export.
    m_chooseFile = [this](const QString &caption, const QString &filter, const QString &suggested) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    // Starts in fit-width, matching combo index 0.
    m_preview->fitToWidth();
    updateControls();
}

RptView::~RptView()
{
    // QWidget deletes the children only after the members below are gone,
    // and a child may still signal on its way out: closing the window takes
    // the focus from the page box, which then ends its editing. None of that
    // may reach the engine or the printer any more.
    ++m_generation;
    const auto children = findChildren<QObject *>();
    for (QObject *child : children)
        child->disconnect(this);
    // The preview draws on the printer this viewer owns: it goes first.
    delete m_preview;
    m_preview = nullptr;
}

bool RptView::showReport(const ReportRequest &request)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_engine->setPrintedAt(QDateTime());
    // The run happens before the preview is touched. A failed run leaves the engine without a
    // report, so the preview shows nothing.
    const bool ok = m_engine->run(request);
    if (ok)
        m_printer->setPageLayout(m_engine->pageLayout());
    // A long report's first page appears at once; the preview takes in the
    // remaining pages right after, when the first one is on screen.
    const int generation = ++m_generation;
    // Example: a 40-page report paints 2 pages at first, a 1-page report paints 1 and starts no
    // timer, and a failed run paints none.
    m_paintLimit = ok ? std::min(2, m_engine->pageCount()) : 0;
    m_preview->updatePreview();
    if (ok && m_paintLimit < m_engine->pageCount()) {
        // A zero delay runs once control returns to the event loop, after the first pages are on
        // screen.
        QTimer::singleShot(0, this, [this, generation] {
            // If showReport or clearReport ran in the meantime, the generation differs and this
            // old run's timer gives up.
            if (generation != m_generation || !hasReport())
                return;
            // The page on screen is read before the repaint and set again after it.
            const int page = currentPage();
            m_paintLimit = m_engine->pageCount();
            QApplication::setOverrideCursor(Qt::BusyCursor);
            m_preview->updatePreview();
            m_preview->setCurrentPage(std::max(1, page));
            QApplication::restoreOverrideCursor();
            updateControls();
        });
    }
    if (ok) {
        m_preview->setCurrentPage(1);
        // The fit mode is applied again, because the new report's page size may differ from the
        // last one.
        if (m_zoom->currentData().toInt() == -1)
            m_preview->fitToWidth();
        else if (m_zoom->currentData().toInt() == -2)
            m_preview->fitInView();
    }
    updateControls();
    QApplication::restoreOverrideCursor();
    // The message comes after the cursor is restored, so the dialog is not shown under the wait
    // cursor.
    if (!ok)
        Messages::inform(m_engine->errorText(), tr("Report"), MsgIcon::Information);
    return ok;
}

void RptView::clearReport()
{
    ++m_generation;
    // A limit of 0 makes paintPages draw nothing even before the engine is cleared.
    m_paintLimit = 0;
    m_engine->clear();
    m_preview->updatePreview();
    updateControls();
}

bool RptView::hasReport() const
{
    return m_engine->hasReport();
}

bool RptView::isComplete() const
{
    // Complete once every page has been taken into the preview.
    return hasReport() && m_paintLimit >= m_engine->pageCount();
}

void RptView::paintPages(QPrinter *printer)
{
    if (!m_engine->hasReport())
        return;
    QPainter p;
    if (!p.begin(printer))
        return;
    for (int i = 0; i < m_paintLimit; ++i) {
        // newPage comes only between pages, never before the first.
        if (i > 0)
            printer->newPage();
        m_engine->paintPage(&p, i);
    }
}

int RptView::currentPage() const
{
    return m_engine->hasReport() ? m_preview->currentPage() : 0;
}

int RptView::pageCount() const
{
    return m_engine->hasReport() ? m_engine->pageCount() : 0;
}

void RptView::setCurrentPage(int page)
{
    if (!hasReport())
        return;
    // Example: Previous on page 1 asks for 0 and stays on 1. A number past the end goes to the
    // last page.
    page = std::clamp(page, 1, pageCount());
    // Example: with 2 of 40 pages painted, Last paints all 40 and then shows page 40.
    if (page > m_paintLimit && !isComplete()) {
        // Asked for a page not taken in yet: take in all now.
        m_paintLimit = m_engine->pageCount();
        m_preview->updatePreview();
    }
    m_preview->setCurrentPage(page);
    updateControls();
}

void RptView::fitWidth()
{
    m_zoom->setCurrentIndex(0);
    m_preview->fitToWidth();
}

void RptView::fitPage()
{
    m_zoom->setCurrentIndex(1);
    m_preview->fitInView();
}

void RptView::setZoomPercent(int percent)
{
    percent = std::clamp(percent, 10, 800);
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(percent / 100.0);
    // A percent not in the list is appended once as a new item, and findData finds it again the
    // next time.
    const int i = m_zoom->findData(percent);
    if (i >= 0) {
        m_zoom->setCurrentIndex(i);
    } else {
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
        m_zoom->setCurrentIndex(m_zoom->count() - 1);
    }
}

void RptView::updateControls()
{
    const bool has = hasReport();
    for (QAction *a : std::as_const(m_needReport))
        a->setEnabled(has);
    m_page->setEnabled(has);
    m_zoom->setEnabled(has);
    const int n = pageCount();
    const int cur = currentPage();
    // Signals are blocked so that setting the maximum and value does not feed back into
    // navigation.
    m_page->blockSignals(true);
    // At least 1, because the minimum is 1 even when there are no pages.
    m_page->setMaximum(std::max(1, n));
    m_page->setValue(std::max(1, cur));
    m_page->blockSignals(false);
    m_pageOf->setText(tr(" of %1 ").arg(n));
    m_first->setEnabled(has && cur > 1);
    m_prev->setEnabled(has && cur > 1);
    m_next->setEnabled(has && cur < n);
    m_last->setEnabled(has && cur < n);
}

void RptView::printReport()
{
    if (!hasReport())
        return;
    // A fresh QPrinter, so choices made in the print dialog leave the preview's printer unchanged.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_engine->pageLayout());
    printer.setFullPage(true);
    printer.setDocName(m_engine->layout().title);
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle(tr("Print %1").arg(m_engine->layout().title));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The engine prints every page itself, whatever m_paintLimit is.
    if (!m_engine->print(&printer))
        Messages::inform(tr("The report could not be printed."), tr("Report"), MsgIcon::Information);
}

bool RptView::exportTo(ReportExporter::Format format, const QString &path)
{
    if (!hasReport())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString why;
    // The exporter reads the engine directly, so pages not yet in the preview are still written.
    const bool ok = ReportExporter::write(format, *m_engine, path, &why);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Messages::inform(why, tr("Report"), MsgIcon::Information);
    if (ok) StatusNote::show(tr("Report exported: %1 in %2").arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    return ok;
}

void RptView::exportAs(ReportExporter::Format format)
{
    if (!hasReport())
        return;
    QString suffix, filter;
    switch (format) {
    case ReportExporter::Format::Pdf: suffix = QStringLiteral("pdf"); filter = tr("PDF files (*.pdf)"); break;
    case ReportExporter::Format::Csv: suffix = QStringLiteral("csv"); filter = tr("CSV files (*.csv)"); break;
    case ReportExporter::Format::Xlsx: suffix = QStringLiteral("xlsx"); filter = tr("Excel workbooks (*.xlsx)"); break;
    }
    // The suggestion uses the layout file's base name, without folder or suffix.
    QString base = QFileInfo(ReportLayout::fileName(m_engine->request().layout())).completeBaseName();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A missing Documents folder would leave the dialog in the program's
    // working folder; the home folder is where a user looks next.
    const QString folder = !dir.isEmpty() && QDir(dir).exists() ? dir : QDir::homePath();
    const QString suggested = QDir(folder).filePath(base + QLatin1Char('.') + suffix);
    QString path = m_chooseFile ? m_chooseFile(tr("Export report"), filter, suggested) : QString();
    if (path.isEmpty())
        return;
    // Only a path with no suffix gets one added. A name such as "report.txt" keeps .txt.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    exportTo(format, path);
}
