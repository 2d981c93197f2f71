#pragma once
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

// What a screen hands to the report engine: which layout, which store it is
// filled from, and the parameter values by position (1 = first). A value is a
// QString (text), a QDate (date) or a double/int (number).
class ReportRequest
{
public:
    enum class Store { Main, Scratch }; // tarv.mdb, tarvreps.mdb

    ReportRequest() = default;
    explicit ReportRequest(const QString &layout, Store store = Store::Main);

    // The layout name as screens give it: "\rpt_bom.rpt", "rpt_bom.rpt" and
    // "rpt_bom" all name the same file.
    QString layout() const { return m_layout; }
    void setLayout(const QString &layout) { m_layout = layout; }

    Store store() const { return m_store; }
    void setStore(Store store) { m_store = store; }
    // File name of the store inside the data folder.
    QString storeFileName() const;

    // Appends the next positional value.
    ReportRequest &addParameter(const QVariant &value);
    // Sets the value at a position (from 1); gaps stay without a value.
    void setParameter(int position, const QVariant &value);
    // The value at a position, an invalid QVariant when none was given.
    QVariant parameter(int position) const;
    bool hasParameter(int position) const;
    int parameterCount() const { return m_params.size(); }
    void clearParameters();

    // A parameter of a subreport ("effest", "matlest"), by position.
    void setSubreportParameter(const QString &subreport, int position, const QVariant &value);
    QMap<int, QVariant> subreportParameters(const QString &subreport) const;

    // The firm's name heading every report: the first field of the first row of
    // the company details, empty when the table has no row.
    static QString readCompanyName(const QSqlDatabase &mainStore);

private:
    QString m_layout;
    Store m_store = Store::Main;
    QVariantList m_params;  // index 0 = position 1
    QMap<QString, QMap<int, QVariant>> m_subParams;
};
