#pragma once
#include <QString>
#include <QStringList>

#include "base/progress.h"

// Writes down what a job reports, in order: "status:done" for each report
// (":done" without a status) and "finished" when the job says it has ended.
struct RecordedProgress : Progress
{
    QStringList seen;
    void report(const QString &status, int done, int) override { seen << QStringLiteral("%1:%2").arg(status).arg(done); }
    void finish() override { seen << QStringLiteral("finished"); }
};
