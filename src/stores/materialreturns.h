#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// A return as entered on the returns screen: the texts of the boxes as typed
// (the quantity is taken from its box by its numeric value).
struct ReturnEntry
{
    QString mrn;
    QString mirNo;
    QString grrNo;
    QString matCode;
    QString qty;
    QDate returnedOn;
    QString returnedBy;
};

// A stored return (ferm_returns).
struct ReturnRow
{
    QString mrn;
    QString mirNo;
    QString grrNo;
    QString matCode;
    double qty = 0;
    QDate returnedOn;
    QString returnedBy;
};

// Material returns: issued material comes back onto the very receipt row it
// was drawn from, and the issue line it left under shrinks by as much.
class MaterialReturns
{
public:
    explicit MaterialReturns(const QSqlDatabase &db) : m_db(db) {}

    QStringList mirNumbers() const;
    QStringList employeeNames() const;
    // The GRR numbers the MIR's issue lines drew from.
    QStringList grrNumbers(const QString &mirNo) const;
    // The materials the MIR drew from that GRR number.
    QStringList materials(const QString &mirNo, const QString &grrNo) const;
    // Description of the material; nullopt when unknown.
    std::optional<QString> description(const QString &matCode) const;
    // The returns recorded under the MRN.
    QVector<ReturnRow> returns(const QString &mrn) const;

    // What is still out on the issue lines of this MIR, receipt row and
    // material: issued less what has come back. 0 when nothing was issued.
    double stillIssued(const QString &mirNo, const QString &grrNo, const QString &matCode) const;

    // The checks of the save button, in the order they are made.
    std::optional<Refusal> check(const ReturnEntry &e) const;

    enum class Outcome {
        Returned,
        MoreThanIssued, // another window returned from the same line first
        MrnTaken,       // another window saved under the MRN first
        NoReceipt,      // the receipt row is gone
        AboveAccepted,  // the receipt would hold more than it accepted
    };
    // Writes the return in one transaction: the return row, the receipt's
    // balance raised and the issue lines lowered. Anything short of all three
    // writes nothing.
    Outcome save(const ReturnEntry &e);

    static QString confirmQuestion();
    static QString message(Outcome outcome, const ReturnEntry &e);

    static constexpr int maxMrnLength = 25;

private:
    bool mrnTaken(const QString &mrn) const;
    QSqlDatabase m_db;
};
