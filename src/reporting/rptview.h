#pragma once
#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/reportrequest.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolBar;

// The report viewer a reporting screen shows over its own frames: the pages
// of the report with page navigation, zoom, print and export to PDF, CSV and
// XLSX. Showing another report replaces the one shown.
class RptView : public QWidget
{
    Q_OBJECT
public:
    explicit RptView(QWidget *parent = nullptr);
    ~RptView() override;

    // Renders the request and shows its first page. A missing layout or data
    // file, or a faulty layout, is told through the message service and
    // false is returned; the viewer is then empty.
    bool showReport(const ReportRequest &request);
    // Discards the report shown.
    void clearReport();
    bool hasReport() const;
    // True once the preview holds every page (it shows the first ones first).
    bool isComplete() const;

    ReportEngine &engine() { return *m_engine; }
    QPrintPreviewWidget *preview() const { return m_preview; }
    int currentPage() const;  // 1-based
    int pageCount() const;
    void setCurrentPage(int page);
    void fitWidth();
    void fitPage();
    void setZoomPercent(int percent);

    // Writes the report shown to a file; a failure is told through the
    // message service.
    bool exportTo(ReportExporter::Format format, const QString &path);
    // Asks for the file to export to; tests replace it. Returns "" on cancel.
    void setFileChooser(std::function<QString(const QString &caption, const QString &filter, const QString &suggested)> fn)
    {
        m_chooseFile = std::move(fn);
    }

public slots:
    void printReport();

private:
    void paintPages(QPrinter *printer);
    void updateControls();
    void exportAs(ReportExporter::Format format);

    std::unique_ptr<ReportEngine> m_engine;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar *m_bar = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageOf = nullptr;
    QComboBox *m_zoom = nullptr;
    QAction *m_first = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_last = nullptr;
    QList<QAction *> m_needReport;
    std::function<QString(const QString &, const QString &, const QString &)> m_chooseFile;
    // Pages the preview draws: the first ones at once, all of them right after.
    int m_paintLimit = 0;
    int m_generation = 0;
};
