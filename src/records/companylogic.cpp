#include "records/companylogic.h"

#include "db/db.h"

CompanyLogic::CompanyLogic(const QSqlDatabase &db)
    : m_db(db)
{
}

CompanyLogic::Details CompanyLogic::read() const
{
    Details d;
    const auto rows = Db::rows(m_db,
                               QStringLiteral("select fvq_ep_companyname, fvq_ep_address from Tvqep_CompanyDetails "
                                              "order by id limit 1"),
                               {}, QStringLiteral("Reading the company details"));
    if (rows.isEmpty())
        return d;
    d.exists = true;
    d.name = Db::text(rows.first().value(0));
    d.address = Db::text(rows.first().value(1));
    return d;
}

void CompanyLogic::save(const QString &name, const QString &address)
{
    Transaction t(m_db, QStringLiteral("Saving the company details"));
    const QVariant first = Db::scalar(m_db, QStringLiteral("select id from Tvqep_CompanyDetails order by id limit 1"),
                                      {}, QStringLiteral("Reading the company details"));
    if (first.isNull())
        Db::insert(m_db, QStringLiteral("Tvqep_CompanyDetails"),
                   {{QStringLiteral("fvq_ep_companyname"), name}, {QStringLiteral("fvq_ep_address"), address}},
                   QStringLiteral("Saving the company details"));
    else
        Db::exec(m_db,
                 QStringLiteral("update Tvqep_CompanyDetails set fvq_ep_companyname = ?, fvq_ep_address = ? "
                                "where id = ?"),
                 {name, address, first}, QStringLiteral("Saving the company details"));
    t.commit();
}

QString CompanyLogic::versionLine()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUELLORA_VERSION_MAJOR)
        .arg(QUELLORA_VERSION_MINOR)
        .arg(QUELLORA_VERSION_PATCH);
}
