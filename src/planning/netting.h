#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

class BackgroundReading;

// How a requirement is netted into the shortage a buyer acts on. The
// consolidation run, every report drawn from it and the replenishment
// proposal all take their figures from here, so they never disagree.
//
// Shortage = required - issued - in stock - on order, when above 0, where
// - issued is what was issued to the project for the material (less what came
//   back), counted up to that project's own requirement: an over-issue
//   covers nothing elsewhere;
// - in stock is the balance of the material's receipt rows, 0 without any;
// - on order is, per order not closed and material, ordered less received
//   on that order, never below 0.
namespace Netting {

// The figures are kept to 4 decimals, as the planning reports print them.
double tidy(double v);
double shortage(double required, double issued, double stock, double onOrder);

} // namespace Netting

// The stores' side of the netting as the stores hold it now, read once
// through the stores' own logic. Codes and projects are matched as the store
// matches them (TextKey), blanks around them aside.
class StoresPosition
{
public:
    explicit StoresPosition(const QSqlDatabase &db);
    // The same inside BackgroundReading's work, through its connection: the
    // consolidation run gathers it while it explodes the bills and writes
    // the requirements. Without the master's descriptions, which those rows
    // need first: the run reads them itself (descriptions()).
    explicit StoresPosition(const BackgroundReading &source);

    // The material master's descriptions by folded code (the first row of a
    // code where the master holds it twice).
    static QHash<QString, QString> descriptions(const QSqlDatabase &db);

    double stock(const QString &matCode) const { return m_stock.value(fold(matCode)); }
    double onOrder(const QString &matCode) const { return m_onOrder.value(fold(matCode)); }
    // What was issued to the project for the material (issued less returned).
    double issued(const QString &project, const QString &matCode) const;
    // The issues of one project, by folded code; empty when none.
    const QHash<QString, double> &issuedTo(const QString &project) const;
    // The material master's description; null when the master has no such code.
    QString description(const QString &matCode) const { return m_descriptions.value(fold(matCode)); }

    // The lines of open orders received beyond what they ordered (per order
    // and material), in no particular order.
    struct OverReceipt
    {
        QString poNo, matCode;
        double ordered = 0, received = 0;
    };
    const QVector<OverReceipt> &overReceived() const { return m_over; }

    static QString fold(const QString &s);

private:
    template<class Source>
    void gather(const Source &source);

    QVector<OverReceipt> m_over;
    QHash<QString, double> m_stock, m_onOrder;
    QHash<QString, QHash<QString, double>> m_issued; // folded project -> folded code -> qty
    QHash<QString, QString> m_descriptions;
};
