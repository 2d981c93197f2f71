/*
 * Imports a vendor list. check() loads the stored vendors keyed by folded name, then checks each
 * row and queues the vendor it would save; write() saves that queue in one call. A row's name is
 * checked and turned into its stored form, and must not repeat within the file. It then either
 * matches a stored vendor, whose details are copied and overwritten by the row's nonblank cells,
 * or starts a new one. A row with a problem queues nothing, and a row that changes nothing only
 * counts as unchanged.
 */
#include "importing/vendorsimport.h"

#include "db/textkey.h"

#include <QDate>

namespace {

// The columns, in the order columns() lists them.
enum Col { Name, Address, Address2, City, State, Zip, Country, Phone, Fax, Mobile, Email, Web, Info };

// The vendor column each file column fills, and its longest text.
struct VendorField
{
    const char *column;
    int length;
};
// Indexed by Col: entry 0 is the name and entries Address to Info give the detail columns, so this
// table must keep the order of Col and of columns().
const VendorField kFields[] = {
    {"fvq_pb_name", VendorBook::maxNameLength},
    {"fvq_pb_Ad1", 100}, {"fvq_pb_Ad2", 100}, {"fvq_pb_City", 50}, {"fvq_pb_state", 50},
    {"fvq_pb_zip", 10},  {"fvq_pb_country_code", 15}, {"fvq_pb_home_no", 50}, {"fvq_pb_work_no", 50},
    {"fvq_pb_mobile", 50}, {"fvq_pb_email", 50}, {"fvq_pb_url", 50}, {"fvq_pb_addl_info", 250},
};

} // namespace

QVector<Importer::Column> VendorsImport::columns()
{
    auto c = [](const char *name, bool required, QStringList aliases = {}) {
        return Importer::Column{QString::fromLatin1(name), required, aliases};
    };
    return {c("Vendor Name", true, {QStringLiteral("Name of Vendor"), QStringLiteral("Name")}),
            c("Address", false, {QStringLiteral("Address 1")}),
            c("Address 2", false, {QStringLiteral("Address2")}),
            c("City", false, {QStringLiteral("City / Town")}),
            c("State", false),
            c("Zip", false, {QStringLiteral("Pincode"), QStringLiteral("Postal Code")}),
            c("Country Code", false),
            c("Phone", false, {QStringLiteral("Main Phone No"), QStringLiteral("Primary Phone")}),
            c("Fax", false, {QStringLiteral("Secondary Phone")}),
            c("Mobile", false, {QStringLiteral("Mobile Phone")}),
            c("Email", false, {QStringLiteral("Email Id"), QStringLiteral("E-mail")}),
            c("Web Site", false, {QStringLiteral("Web Site URL")}),
            c("Additional Info", false)};
}

void VendorsImport::check(ImportRows &rows)
{
    // Saving finds the row whose stored name matches the typed name made
    // into a stored one, matched as the store matches names.
    for (const VendorBook::Stored &v : VendorBook(m_db).all()) {
        const QString key = TextKey::key(v.name);
        // Only the first stored vendor of a folded name is kept, so a later one folding to the
        // same key is never matched or changed.
        if (!m_stored.contains(key))
            m_stored.insert(key, v);
    }
    int done = 0;
    for (const ImportFile::Row &r : rows.rows()) {
        rows.checked(QStringLiteral("Checking vendors"), ++done);
        checkRow(rows, r);
    }
}

void VendorsImport::checkRow(ImportRows &rows, const ImportFile::Row &r)
{
    const int before = rows.problems();
    const QString typed = rows.cell(r, Name);
    if (auto why = VendorBook::check(typed)) {
        rows.problem(r, Name, *why);
        return;
    }
    const QString name = VendorBook::storedName(typed);
    // The limit is checked on the stored form, not on the typed text.
    if (name.size() > VendorBook::maxNameLength) {
        rows.problem(r, Name, QStringLiteral("Name should be less than 50 characters"));
        return;
    }
    const QString key = TextKey::key(name);
    // m_seen keeps the row number of each name's first appearance, so a second row naming ACME
    // reports the row that already holds it.
    if (m_seen.contains(key)) {
        rows.problem(r, Name, QStringLiteral("Vendor %1 is also on row %2").arg(name).arg(m_seen.value(key)));
        return;
    }
    m_seen.insert(key, r.number);
    const auto old = m_stored.constFind(key);
    const bool exists = old != m_stored.constEnd();
    VendorBook::Stored v = exists ? *old : VendorBook::Stored{};
    v.name = name;
    // A new vendor always counts as a change; a stored one counts only if some nonblank cell
    // differs from what it holds.
    bool differs = !exists;
    for (int col = Address; col <= Info; ++col) {
        const QString t = rows.cell(r, col);
        if (t.isEmpty()) // a blank cell keeps what is stored
            continue;
        const VendorField &f = kFields[col];
        // An over-long cell is reported and the loop goes on, so every bad column of the row is
        // reported, not just the first.
        if (t.size() > f.length) {
            rows.problem(r, col, QStringLiteral("%1 can not be more than %2 characters").arg(rows.columns().at(col).name).arg(f.length));
            continue;
        }
        const QString column = QString::fromLatin1(f.column);
        if (v.details.value(column) != t) {
            v.details.insert(column, t);
            differs = true;
        }
    }
    // Any problem this row added shows as a count different from the one taken at its start.
    if (rows.problems() != before)
        return;
    if (!differs) {
        ++rows.result().unchanged;
        return;
    }
    ++(exists ? rows.result().changed : rows.result().added);
    m_writes.append(v);
}

void VendorsImport::write(ImportRows &)
{
    VendorBook(m_db).saveAll(m_writes, QDate::currentDate());
}
