/*
 * Keeps the firm's name and address in the row of Tvqep_CompanyDetails with the lowest id, and the
 * firm's date form as one keyed row of Tvqep_CompanySettings. read and save both address that
 * lowest-id row, so a save is seen by the next read. The settings table is created on the first
 * saveDateForm, so dateForm first checks that it exists. saveDateForm checks the form, writes it
 * in a transaction and only then makes it the run's form; applyDateForm does the same from the
 * stored value.
 */
#include "records/companylogic.h"

#include "base/dates.h"
#include "db/db.h"
#include "db/dialect.h"
#include "schema/schema.h"
#include "schema/tables.h"

#include <stdexcept>

namespace {
// The settings table may be absent until the first saveDateForm, so both the reader and the writer
// look for it before using it.
const QString kSettings = QStringLiteral("Tvqep_CompanySettings");
// The key of the settings row that holds the date form.
const QString kDateForm = QStringLiteral("date form");
} // namespace

CompanyLogic::CompanyLogic(const QSqlDatabase &db)
    : m_db(db)
{
}

CompanyLogic::Details CompanyLogic::read() const
{
    // With no row, the result has exists false and empty name and address.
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
    // The lowest id is the row read() returns, so updating it changes what every reader sees; with
    // no row at all an insert adds one.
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

QString CompanyLogic::dateForm() const
{
    // Table names are compared without letter case, so a name an engine reports in another case
    // still counts.
    if (!Dialect(m_db).tables(m_db).contains(kSettings, Qt::CaseInsensitive))
        return QString();
    const QString form = Db::text(Db::scalar(m_db,
                                             QStringLiteral("select fvq_ep_value from Tvqep_CompanySettings "
                                                            "where fvq_ep_setting = ? order by id limit 1"),
                                             {kDateForm}, QStringLiteral("Reading the firm's date form")));
    // A stored value that is not among the offered forms, empty or null included, gives "", the
    // desktop's short date.
    return Values::fixedDateForms().contains(form) ? form : QString();
}

void CompanyLogic::saveDateForm(const QString &form)
{
    // The empty form is allowed and stands for the desktop's short date; any other form is refused
    // here, before a transaction is opened.
    if (!form.isEmpty() && !Values::fixedDateForms().contains(form))
        throw std::invalid_argument("a date form the program does not offer");
    const QString doing = QStringLiteral("Saving the firm's date form");
    Transaction t(m_db, doing);
    // Creates the missing table from its definition among the schema's company tables.
    if (!Dialect(m_db).tables(m_db).contains(kSettings, Qt::CaseInsensitive)) {
        for (const Schema::Table &table : Schema::labelsCompanyTables()) {
            if (table.name.compare(kSettings, Qt::CaseInsensitive) != 0)
                continue;
            Schema::Table keyed = table;
            // Only the copy gets rowKey set before its statements are generated; the schema's own
            // entry is left as it is.
            keyed.rowKey = true;
            for (const QString &sql : Schema::createStatements(keyed, Dialect(m_db)))
                Db::execPlain(m_db, sql, doing);
        }
    }
    // Keyed on the setting name, so saving again rewrites the one date form row rather than adding
    // another.
    Db::upsert(m_db, kSettings, {{QStringLiteral("fvq_ep_setting"), kDateForm}},
               {{QStringLiteral("fvq_ep_value"), form}}, doing);
    t.commit();
    // This runs only after the commit, so a failure thrown earlier leaves the run's date form
    // unchanged.
    Values::setFirmDateForm(form);
}

void CompanyLogic::applyDateForm() const
{
    // A store without the setting sets the run's form to "", the desktop's short date.
    Values::setFirmDateForm(dateForm());
}

QString CompanyLogic::versionLine()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUELLORA_VERSION_MAJOR)
        .arg(QUELLORA_VERSION_MINOR)
        .arg(QUELLORA_VERSION_PATCH);
}
