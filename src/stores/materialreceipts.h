#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"
#include "stores/taxamounts.h"

// A receipt as entered on the receipts screen: the texts of the boxes as typed
// (numbers are taken from them by their numeric value).
struct ReceiptEntry
{
    QString poNo;
    QDate poDate;
    QString grrNo;
    QString rememberedGrr; // GRR number of the list row last double-clicked
    QString matCode;
    QDate receiptDate;
    QString batch;
    QDate batchDate;
    QString qtyRecd;
    QString qtyAccepted;
    QString rate;
    QString exTax;
    QString salesTax;
    QString customs;
    QString octroi;
    QString othTaxDesc;
    QString othTax;
    QString location;

    // Accepted quantity times rate plus the five tax amounts.
    double amountPaid() const;
};

// A stored receipt row (matl_receipts).
struct Receipt
{
    QString grrNo;
    QString poNo;
    QString matCode;
    QDate recdDate;
    double qtyRecd = 0;
    double qtyAccepted = 0;
    double balance = 0;
    double rate = 0;
    TaxAmounts taxes;
    double amountPaid = 0;
    QString location;
    QString batch;
    QDate batchDate;
};

// The existing receipt row a save would meet: none, one of the same material
// (refused) or one of another material (overwritten after a question).
struct GrrMatch
{
    enum class Kind { None, SameMaterial, OtherMaterial };
    Kind kind = Kind::None;
    qint64 id = -1;
    QString grrNo;
    QString matCode;
    QString poNo;
    double received = 0;
    double accepted = 0;
    double balance = 0;
    // Still out on the issue lines drawn from this row (issued less
    // returned), and the MIRs of every line that points at it.
    double out = 0;
    QStringList mirs;

    // What has left the shelf from this row since it was received (issues net
    // of returns): its accepted quantity less what is still in stock.
    double issued() const { return accepted > balance ? accepted - balance : 0.0; }
    bool sameRowAs(const GrrMatch &o) const
    {
        return kind == o.kind && id == o.id && matCode == o.matCode && issued() == o.issued() && out == o.out
               && mirs == o.mirs;
    }
};

// Goods receipts against purchase order lines. Each receipt row is also a unit
// of stock: when it is saved its balance becomes the accepted quantity less
// what is still out on the issue lines drawn from it.
class MaterialReceipts
{
public:
    explicit MaterialReceipts(const QSqlDatabase &db) : m_db(db) {}

    // The receipts booked against the order, in store order.
    QVector<Receipt> receipts(const QString &poNo) const;
    std::optional<Receipt> receipt(const QString &grrNo, const QString &matCode) const;

    // The checks of the save button, in the order they are made.
    static std::optional<Refusal> check(const ReceiptEntry &e);

    // The row the entry's GRR number (or the remembered one) already names.
    GrrMatch resolve(const ReceiptEntry &e) const;
    // A correction of the row last double-clicked: same GRR number and
    // material, with some figure changed. Saving that row unchanged, or the
    // same GRR number typed afresh, stays refused.
    bool isCorrection(const ReceiptEntry &e, const GrrMatch &m) const;
    // Why overwriting the matched row would break the stock: its material
    // changes while issue lines point at it, or the new accepted quantity is
    // less than what is still out on them.
    static std::optional<Refusal> correctionRefusal(const ReceiptEntry &e, const GrrMatch &m);
    // The question to ask when this receipt takes the order line's total
    // received above the ordered quantity; nothing when it does not (or the
    // order has no line for the material).
    std::optional<QString> overReceiptQuestion(const ReceiptEntry &e, const GrrMatch &m) const;
    // True when the order exists and is marked closed.
    bool orderClosed(const QString &poNo) const;

    enum class Outcome { Saved, Changed };
    // Writes the receipt in one transaction. `agreed` is what resolve() gave
    // when the user was asked; when the store no longer matches it (another
    // user saved or issued meanwhile), or the write would no longer keep the
    // stock true, nothing is written and Changed returned.
    Outcome save(const ReceiptEntry &e, const GrrMatch &agreed);

    // Why the receipt row can not be deleted: issue lines still point at it
    // (the message names their MIRs). Nothing when it can.
    std::optional<Refusal> deleteRefusal(const QString &grrNo, const QString &matCode) const;
    enum class Removal { Deleted, NotFound, IssuedFrom };
    // Removes the receipt row (GRR number and material), unless issue lines
    // point at it.
    Removal deleteReceipt(const QString &grrNo, const QString &matCode);

    // Texts of the questions and messages the save may lead to.
    static QString sameGrrMessage();
    static QString overwriteQuestion(const GrrMatch &m);
    static QString closedOrderQuestion(const QString &poNo);
    static QString changedMessage();
    // "You are Deleting : " and the GRR number; when stock of the row has
    // already been issued, how much, since those issues keep pointing at it.
    QString deleteQuestion(const QString &grrNo, const QString &matCode) const;

    static constexpr int maxPoNoLength = 50;
    static constexpr int maxLocationLength = 20;
    static constexpr int maxOtherTaxLength = 50;
    static constexpr int maxGrrLength = 25;

private:
    // The MIRs whose lines drew from the receipt row, and what is still out.
    QStringList mirsDrawingFrom(const QString &grrNo, const QString &matCode) const;
    double stillOut(const QString &grrNo, const QString &matCode) const;
    QSqlDatabase m_db;
};
