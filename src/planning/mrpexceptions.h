#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// One exception of the last consolidation run as the run kept it: its kind
// in words ("Product without a bill"), the project, product and item it names
// and the whole line a planner reads.
struct KeptException
{
    QString kind;
    QString project;
    QString product;
    QString item;
    QString text;
};

// The exceptions of the last consolidation run (rep_mrp_exc), read back for
// the windows and commands that show them without planning again.
class MrpExceptions
{
public:
    explicit MrpExceptions(const QSqlDatabase &scratch) : m_scratch(scratch) {}

    // In the order the run met them; none when no run was made in this report
    // store or it predates the exceptions.
    QVector<KeptException> kept() const;

private:
    QSqlDatabase m_scratch;
};
