#pragma once
#include <QByteArray>
#include <QString>
#include <QtTest/QTest>

class ReportRequest;

// Golden-file checks of report data: the report is rendered to CSV exactly as
// the exporter writes it for users and compared with a reference checked by
// hand. With QUELLORA_UPDATE_GOLDEN set, the reference is rewritten instead
// and the test skipped, so a changed layout is reviewed as a file diff.
namespace Golden {

// Runs the request on the data folder and returns its CSV; on failure `why`
// says what went wrong and the result is empty.
QByteArray csv(const QString &dataDir, const ReportRequest &request, QString *why);

// Reads the reference into `reference`; in update mode first writes `actual`
// there and sets `rewritten`. False when the reference cannot be read or written.
bool reference(const QString &path, const QByteArray &actual, QByteArray *reference, bool *rewritten);

} // namespace Golden

// Compares line by line, so a failure names the first line that differs, then
// the line counts.
#define QUELLORA_COMPARE_GOLDEN(actual, refPath)                                                   \
    do {                                                                                           \
        QByteArray golden_ref_;                                                                    \
        bool golden_rewritten_ = false;                                                            \
        QVERIFY2(Golden::reference((refPath), (actual), &golden_ref_, &golden_rewritten_),         \
                 qPrintable(refPath));                                                             \
        if (golden_rewritten_)                                                                     \
            QSKIP("reference rewritten");                                                          \
        const QList<QByteArray> golden_want_ = golden_ref_.split('\n');                            \
        const QList<QByteArray> golden_got_ = QByteArray(actual).split('\n');                      \
        for (int golden_i_ = 0; golden_i_ < std::min(golden_want_.size(), golden_got_.size()); ++golden_i_) \
            QCOMPARE(QString::fromUtf8(golden_got_.at(golden_i_)), QString::fromUtf8(golden_want_.at(golden_i_))); \
        QCOMPARE(golden_got_.size(), golden_want_.size());                                         \
    } while (false)
