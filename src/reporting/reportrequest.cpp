/*
 * Holds what one report run needs: the layout name, the store it reads, its positional parameters
 * and any subreport parameters. Positions start at 1 and map onto a zero-based list. Subreport
 * parameters are keyed by the lower-cased subreport name.
 */
#include "reporting/reportrequest.h"

#include "records/companylogic.h"

ReportRequest::ReportRequest(const QString &layout, Store store)
    : m_layout(layout), m_store(store)
{
}

QString ReportRequest::storeFileName() const
{
    // Main maps to tarv.mdb and Scratch to tarvreps.mdb.
    return m_store == Store::Main ? QStringLiteral("tarv.mdb") : QStringLiteral("tarvreps.mdb");
}

ReportRequest &ReportRequest::addParameter(const QVariant &value)
{
    // An invalid value is stored as an empty QString, so the position still counts as given and
    // hasParameter is true for it.
    m_params.append(value.isValid() ? value : QVariant(QString()));
    return *this;
}

void ReportRequest::setParameter(int position, const QVariant &value)
{
    // Positions below 1 are ignored without notice.
    if (position < 1)
        return;
    // Example: with two values held, setParameter(5, x) appends invalid values for positions 3 and
    // 4 and then writes index 4. Those gaps read back as invalid from parameter().
    while (m_params.size() < position)
        m_params.append(QVariant());
    m_params[position - 1] = value.isValid() ? value : QVariant(QString());
}

QVariant ReportRequest::parameter(int position) const
{
    if (position < 1 || position > m_params.size())
        return QVariant();
    return m_params.at(position - 1);
}

bool ReportRequest::hasParameter(int position) const
{
    return parameter(position).isValid();
}

void ReportRequest::clearParameters()
{
    m_params.clear();
    m_subParams.clear();
}

void ReportRequest::setSubreportParameter(const QString &subreport, int position, const QVariant &value)
{
    // The name is lower-cased, so "EffEst" and "effest" share one map. A second value at the same
    // position replaces the first.
    m_subParams[subreport.toLower()][position] = value;
}

QMap<int, QVariant> ReportRequest::subreportParameters(const QString &subreport) const
{
    return m_subParams.value(subreport.toLower());
}

QString ReportRequest::readCompanyName(const QSqlDatabase &mainStore)
{
    return CompanyLogic(mainStore).read().name;
}
