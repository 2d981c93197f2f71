/*
 * Renders a report request to CSV through the same engine and exporter users get, and loads or
 * rewrites the reference file it is compared with.
 */
#include "support/golden.h"

#include "base/dates.h"
#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/reportrequest.h"

#include <QFile>
#include <QTemporaryDir>

namespace Golden {

QByteArray csv(const QString &dataDir, const ReportRequest &request, QString *why)
{
    // The references were checked with dates written day-month-year; the
    // desktop the tests run on must not change them.
    struct FixedForm
    {
        // The form is saved when the guard is made and restored in its destructor, so every return
        // path puts it back.
        QString before = Values::firmDateForm();
        FixedForm() { Values::setFirmDateForm(QStringLiteral("dd-MM-yyyy")); }
        ~FixedForm() { Values::setFirmDateForm(before); }
    } fixed;
    ReportEngine engine(dataDir);
    if (!engine.run(request)) {
        *why = engine.errorText();
        return {};
    }
    // The temporary folder is deleted with out, so the file is read back before returning.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("out.csv"));
    if (!ReportExporter::toCsv(engine, path, why))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("Cannot read back %1").arg(path);
        return {};
    }
    return f.readAll();
}

bool reference(const QString &path, const QByteArray &actual, QByteArray *reference, bool *rewritten)
{
    *rewritten = false;
    // In update mode the reference is only written, never read; a short write returns false.
    if (qEnvironmentVariableIsSet("QUELLORA_UPDATE_GOLDEN")) {
        QFile ref(path);
        if (!ref.open(QIODevice::WriteOnly) || ref.write(actual) != actual.size())
            return false;
        *rewritten = true;
        return true;
    }
    QFile ref(path);
    if (!ref.open(QIODevice::ReadOnly))
        return false;
    *reference = ref.readAll();
    return true;
}

} // namespace Golden
