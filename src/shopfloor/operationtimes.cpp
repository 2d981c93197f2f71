/*
 * Stores how long each operation takes on each workstation (tarv_ops2stns), and checks and
 * converts what the screen typed before saving it. Reads select the kColumns list and turn each
 * record into an OperationTime through fromRecord. Check validates the entry's texts and fromEntry
 * turns them into numbers. Save and remove find the row by operation, facility and workstation
 * with kFind, then insert, update or delete it inside a Transaction committed at the end.
 */
#include "shopfloor/operationtimes.h"

#include "base/values.h"
#include "db/db.h"

#include <cmath>

namespace {
// fromRecord reads these columns by position, 0 to 6, so a column added or moved here must be
// matched there.
const char kColumns[] =
    "tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, tarv_wait_time, tarv_pref";
// The three columns together identify a row; where duplicates exist, the first stored row is the
// one changed.
const char kFind[] = "SELECT id FROM tarv_ops2stns WHERE tarv_opcode=? AND tarv_facility=? AND tarv_wstn=? ORDER BY id LIMIT 1";

OperationTime fromRecord(const QSqlRecord &r)
{
    OperationTime t;
    t.opcode = Db::text(r.value(0));
    t.facility = Db::text(r.value(1));
    t.workstation = Db::text(r.value(2));
    t.stdTime = r.value(3).toDouble();
    t.setupTime = r.value(4).toDouble();
    t.waitTime = r.value(5).toDouble();
    t.preference = r.value(6).toInt();
    return t;
}
} // namespace

QVector<OperationTime> OperationTimes::rows(const QString &opcode) const
{
    QVector<OperationTime> out;
    for (const QSqlRecord &r :
         Db::rows(m_db, QStringLiteral("SELECT %1 FROM tarv_ops2stns WHERE tarv_opcode=? ORDER BY id").arg(QLatin1String(kColumns)),
                  {opcode}, QStringLiteral("Reading the workstations of the operation")))
        out.append(fromRecord(r));
    return out;
}

QVector<OperationTime> OperationTimes::all() const
{
    QVector<OperationTime> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT %1 FROM tarv_ops2stns ORDER BY id").arg(QLatin1String(kColumns)),
                                        {}, QStringLiteral("Reading the operation times")))
        out.append(fromRecord(r));
    return out;
}

QStringList OperationTimes::texts(const OperationTime &t)
{
    // Gives four texts for a list row: the operation code is left out, and of the times only the
    // standard time is shown, formatted by plainNumber.
    return {t.facility, t.workstation, Values::plainNumber(t.stdTime), QString::number(t.preference)};
}

std::optional<OperationTime> OperationTimes::find(const QString &opcode, const QString &facility,
                                                  const QString &workstation) const
{
    const QVector<QSqlRecord> found = Db::rows(
        m_db,
        QStringLiteral("SELECT %1 FROM tarv_ops2stns WHERE tarv_opcode=? AND tarv_facility=? AND tarv_wstn=? ORDER BY id LIMIT 1")
            .arg(QLatin1String(kColumns)),
        {opcode, facility, workstation}, QStringLiteral("Reading the operation time"));
    if (found.isEmpty())
        return std::nullopt;
    return fromRecord(found.first());
}

std::optional<Refusal> OperationTimes::check(const OperationTimeEntry &e)
{
    // Only standard time and preference must be typed; setup and wait times may be blank and still
    // pass every check below.
    if (e.stdTime.trimmed().isEmpty())
        return Refusal{QStringLiteral("Standard Time is blank!!"), QStringLiteral("txt_stdtime")};
    if (e.preference.trimmed().isEmpty())
        return Refusal{QStringLiteral("Best Fit preference is blank!!"), QStringLiteral("txt_pref")};
    // Typing cannot give a sign, pasting can: no time or preference below 0.
    const struct
    {
        const QString &text;
        const char *message;
        const char *focus;
    } figures[] = {
        {e.setupTime, "Setup Time can not be less than 0", "txt_setup_time"},
        {e.stdTime, "Standard Time can not be less than 0", "txt_stdtime"},
        {e.waitTime, "Waiting Time can not be less than 0", "txt_lag"},
        {e.preference, "Best Fit preference can not be less than 0", "txt_pref"},
    };
    // Figures are checked in table order, so a negative setup time is reported before a negative
    // standard time; the first failure wins and names the box to focus.
    for (const auto &f : figures)
        if (Values::numericValue(f.text) < 0)
            return Refusal{QString::fromLatin1(f.message), QString::fromLatin1(f.focus)};
    // Without these the row would name no operation or no workstation.
    if (e.opcode.trimmed().isEmpty())
        return Refusal{QStringLiteral("There is no operation to map: add one on \"Maintain Operations\" first"),
                       QStringLiteral("cmb_opcode")};
    // A missing facility or workstation, either half of the workstation key, refuses the entry
    // with the workstation box as focus.
    if (e.facility.trimmed().isEmpty() || e.workstation.trimmed().isEmpty())
        return Refusal{QStringLiteral("There is no workstation to map to: add one on \"Maintain Workstations\" first"),
                       QStringLiteral("cmb_wstn")};
    return std::nullopt;
}

OperationTime OperationTimes::fromEntry(const OperationTimeEntry &e)
{
    OperationTime t;
    t.opcode = e.opcode;
    t.facility = e.facility;
    t.workstation = e.workstation;
    t.setupTime = Values::numericValue(e.setupTime);
    t.stdTime = Values::numericValue(e.stdTime);
    t.waitTime = Values::numericValue(e.waitTime);
    // A whole number: a pasted fraction keeps its whole part.
    t.preference = int(std::trunc(Values::numericValue(e.preference)));
    return t;
}

bool OperationTimes::save(const OperationTimeEntry &e) const
{
    // The entry is converted before the transaction starts, so the lookup uses the same key values
    // that will be written.
    const OperationTime t = fromEntry(e);
    const QString doing = QStringLiteral("Saving the operation time");
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db, QLatin1String(kFind), {t.opcode, t.facility, t.workstation}, doing);
    // These four figures are shared by both paths, and an update rewrites only them, leaving the
    // key columns untouched.
    const Db::Fields values{{QStringLiteral("tarv_stdtime"), t.stdTime},
                            {QStringLiteral("tarv_pref"), t.preference},
                            {QStringLiteral("tarv_setup_time"), t.setupTime},
                            {QStringLiteral("tarv_wait_time"), t.waitTime}};
    const bool added = id.isNull();
    if (added) {
        // A new row also needs its key: opcode, facility and workstation followed by the four
        // figures, seven columns in all.
        Db::Fields all{{QStringLiteral("tarv_opcode"), t.opcode},
                       {QStringLiteral("tarv_facility"), t.facility},
                       {QStringLiteral("tarv_wstn"), t.workstation}};
        all += values;
        Db::insert(m_db, QStringLiteral("tarv_ops2stns"), all, doing);
    } else {
        Db::updateRow(m_db, QStringLiteral("tarv_ops2stns"), id, values, doing);
    }
    tx.commit();
    return added;
}

bool OperationTimes::remove(const QString &opcode, const QString &facility, const QString &workstation) const
{
    const QString doing = QStringLiteral("Deleting the operation time");
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db, QLatin1String(kFind), {opcode, facility, workstation}, doing);
    // When nothing matches, this returns false before the commit, leaving the transaction
    // uncommitted.
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM tarv_ops2stns WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}
