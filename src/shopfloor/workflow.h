#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// A workflow step as entered: the chosen item, operation and sequence, and
// the quantity as typed.
struct WorkflowEntry
{
    QString item;
    QString opcode;
    int sequence = 1;
    QString qty;
};

// A stored step (tarv_workflow). Sequence and quantity are as stored: Null
// where a row was written without them.
struct WorkflowStep
{
    QString item;
    QString opcode;
    QVariant qty;
    QVariant sequence;
};

// The routing of each product and made-in-house item: the operations it goes
// through, by sequence number, with the quantity handled in each. A step is
// known by item, operation and sequence together, so one operation may come
// back at several sequences. Products and bill items are matched by name
// alone: a product and a bill item of the same name share one workflow.
class Workflow
{
public:
    explicit Workflow(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int FirstSequence = 1;
    static constexpr int LastSequence = 9999;
    static constexpr int QtyLength = 4;

    // Every product, every made-in-house item of the product bills and each
    // made-in-house item of the sub-assembly bills once, in alphabetical
    // order ignoring letter case; a name found in several places is listed
    // each time.
    QStringList items() const;

    // The steps of an item, in the order they were stored.
    QVector<WorkflowStep> rows(const QString &item) const;
    // Every step of every item, by item as stored, then sequence (a step
    // without one first), then as stored: what the workstation load routes by.
    QVector<WorkflowStep> all() const;
    // The list texts of a step: item, operation, quantity, sequence (an
    // empty value shown as one blank).
    static QStringList texts(const WorkflowStep &s);

    // The checks of the save button, in the order they are made.
    static std::optional<Refusal> check(const WorkflowEntry &e);

    // A renamed product keeps its routing: the steps stored under the old
    // name move to the new one, inside the rename's transaction.
    static void renameItem(const QSqlDatabase &db, const QString &from, const QString &to);

    bool exists(const QString &item, const QString &opcode, int sequence) const;
    // Sets the quantity of the step of that item, operation and sequence, or
    // adds the step. Returns true when a step was added.
    bool save(const WorkflowEntry &e) const;
    // Deletes that step; false when there is none.
    bool remove(const QString &item, const QString &opcode, int sequence) const;

private:
    QSqlDatabase m_db;
};
