#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// An issue as entered on the issues screen: the texts of the boxes as typed
// (numbers are taken from them by their numeric value).
struct IssueEntry
{
    QString mirNo;
    QDate mirDate;
    QString project;
    QString matCode;
    QString qtyRequested;
    QString qtyIssued;
    QString issuedTo;
    QDate issuedDate;
};

// A receipt row of a material that still holds stock, as the availability
// check lists it.
struct AvailableReceipt
{
    QString grrNo;
    double qty = 0;
    QString location;
};

// How much one issue takes from one listed receipt row.
struct Draw
{
    QString grrNo;
    double qty = 0;
};

// A stored issue line (mir_grrnos).
struct IssueLine
{
    QString matCode;
    QString grrNo;
    double mirQty = 0;
    double issuedQty = 0;
};

// Material issues against a MIR: stock leaves the receipt rows that still
// hold it, one after the other in the order they were listed, and every row
// drawn from gets one issue line.
class MaterialIssues
{
public:
    explicit MaterialIssues(const QSqlDatabase &db) : m_db(db) {}

    QStringList materialCodes() const;
    QStringList employeeNames() const;
    QStringList projectIds() const;
    // Description and units of the material; nullopt when unknown.
    std::optional<std::pair<QString, QString>> material(const QString &code) const;

    // The receipt rows of the material whose balance is above 0, in store
    // order: the order an issue draws from them.
    QVector<AvailableReceipt> availability(const QString &matCode) const;
    // Date and project of a MIR already written; nothing for a new number.
    // A later issue under the MIR is booked to these, whatever the screen
    // held when it was typed.
    struct MirHeader
    {
        QDate date;
        QString project;
    };
    std::optional<MirHeader> mirHeader(const QString &mirNo) const;
    // The issue lines of the MIR, in the order they were written.
    QVector<IssueLine> lines(const QString &mirNo) const;

    // What has gone out to each project, per material: the issue lines of
    // the project's MIRs, which returns lower. Project ids and codes as the
    // store groups them (letter case aside); one read.
    struct ProjectIssued
    {
        QString project;
        QString matCode;
        double qty = 0;
    };
    QVector<ProjectIssued> issuedToProjects() const;

    // The checks of the issue button, in the order they are made, against
    // the availability list as shown. `listedMaterial` is the material the
    // list was taken for.
    static std::optional<Refusal> check(const IssueEntry &e, const QVector<AvailableReceipt> &listed,
                                        const QString &listedMaterial);
    // What the issue of `qty` takes from each listed row, in list order; the
    // rows after the one that completes it are left alone. Assumes the
    // listed rows cover the quantity.
    static QVector<Draw> plan(double qty, const QVector<AvailableReceipt> &listed);

    enum class Outcome { Issued, StockChanged };
    // Writes the issue in one transaction: the MIR header when the MIR is
    // new, the balances lowered and one line per row drawn from. When a
    // listed row no longer holds what is to be drawn from it (another window
    // issued from it, or it was removed) nothing is written and StockChanged
    // returned.
    Outcome issue(const IssueEntry &e, const QVector<AvailableReceipt> &listed);

    static QString confirmQuestion();
    static QString unknownMaterialMessage(const QString &code);
    static QString stockChangedMessage();

    static constexpr int maxMirNoLength = 20;

private:
    QSqlDatabase m_db;
};
