/*
 * Reads, checks and writes the workstations table tarv_wstns, and keeps the operation times in
 * tarv_ops2stns attached when a workstation is renamed or merged. Reading goes through one column
 * list that fromRecord decodes by position. Saving converts the typed entry with fromEntry,
 * decides inside one transaction whether to add, update or merge rows, and then moves the times
 * with carryTimes.
 */
#include "shopfloor/workstations.h"

#include "db/textkey.h"

#include "base/values.h"
#include "db/db.h"

namespace {
// fromRecord reads these columns by position 0 to 5, so this order must match it.
const char kColumns[] = "tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2";
// Where several rows share a facility and name, the one with the lowest id stands for them.
const char kFind[] = "SELECT id FROM tarv_wstns WHERE tarv_facility=? AND tarv_wstn=? ORDER BY id LIMIT 1";

Workstation fromRecord(const QSqlRecord &r)
{
    Workstation w;
    w.facility = Db::text(r.value(0));
    w.name = Db::text(r.value(1));
    w.hours = r.value(2).toDouble();
    w.days = r.value(3).toInt();
    w.off = Db::text(r.value(4));
    w.off2 = Db::text(r.value(5));
    return w;
}
} // namespace

QStringList Workstations::weekDays()
{
    // Sunday comes first. The load's weekEndDays indexes this list by day number modulo 7 and
    // relies on this order.
    return {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
            QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
            QStringLiteral("Saturday")};
}

QVector<Workstation> Workstations::rows() const
{
    QVector<Workstation> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT %1 FROM tarv_wstns ORDER BY id").arg(QLatin1String(kColumns)),
                                        {}, QStringLiteral("Reading the workstations")))
        out.append(fromRecord(r));
    return out;
}

QStringList Workstations::texts(const Workstation &w)
{
    return {w.facility, w.name, Values::plainNumber(w.hours), QString::number(w.days), w.off, w.off2};
}

QStringList Workstations::names(const QString &facility) const
{
    return Db::column(m_db, QStringLiteral("SELECT tarv_wstn FROM tarv_wstns WHERE tarv_facility=? ORDER BY id"), {facility},
                      QStringLiteral("Reading the workstations of the facility"));
}

std::optional<Workstation> Workstations::find(const QString &facility, const QString &name) const
{
    const QVector<QSqlRecord> found =
        Db::rows(m_db,
                 QStringLiteral("SELECT %1 FROM tarv_wstns WHERE tarv_facility=? AND tarv_wstn=? ORDER BY id LIMIT 1")
                     .arg(QLatin1String(kColumns)),
                 {facility, name}, QStringLiteral("Reading the workstation"));
    if (found.isEmpty())
        return std::nullopt;
    return fromRecord(found.first());
}

std::optional<Refusal> Workstations::check(const WorkstationEntry &e)
{
    const double hours = Values::numericValue(e.hours);
    if (hours > MaxHours)
        return Refusal{QStringLiteral("Working Hours per Day can not be more than 24"), QStringLiteral("txt_hrs")};
    // Typing cannot give a sign, pasting can.
    if (hours < 0)
        return Refusal{QStringLiteral("Working Hours per Day can not be less than 0"), QStringLiteral("txt_hrs")};
    if (e.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("Workstation Name can not be blank"), QStringLiteral("txt_wstn")};
    // Without a facility the workstation would belong nowhere.
    if (e.facility.trimmed().isEmpty())
        return Refusal{QStringLiteral("There is no facility to put the workstation in: add one on "
                                      "\"Maintain Operations Facilities\" first"),
                       QStringLiteral("cmb_shop")};
    return std::nullopt;
}

Workstation Workstations::fromEntry(const WorkstationEntry &e)
{
    Workstation w;
    w.facility = e.facility;
    w.name = e.name;
    w.hours = Values::numericValue(e.hours);
    // The int conversion truncates toward zero. The load reads 0 or less as days not set.
    w.days = int(Values::numericValue(e.days));
    w.off = e.off;
    w.off2 = e.off2;
    return w;
}

void Workstations::carryTimes(const QString &facility, const QString &from, const QString &to) const
{
    const QString doing = QStringLiteral("Moving the operation times to workstation %1").arg(to);
    // On a merge the times already recorded on the workstation that stays
    // stand; the renamed one's times of other operations join them.
    if (!TextKey::equal(from, to))
        Db::exec(m_db,
                 QStringLiteral("DELETE FROM tarv_ops2stns WHERE tarv_facility=? AND tarv_wstn=? AND tarv_opcode IN "
                                "(SELECT tarv_opcode FROM tarv_ops2stns WHERE tarv_facility=? AND tarv_wstn=?)"),
                 {facility, from, facility, to}, doing);
    Db::exec(m_db, QStringLiteral("UPDATE tarv_ops2stns SET tarv_wstn=? WHERE tarv_facility=? AND tarv_wstn=?"),
             {to, facility, from}, doing);
}

bool Workstations::save(const QString &editedName, const WorkstationEntry &e) const
{
    const Workstation w = fromEntry(e);
    const QString doing = QStringLiteral("Saving the workstation");
    Transaction tx(m_db, doing);
    // Both lookups use the entry's facility. A workstation moved to another facility therefore
    // finds no edited row there, and its old row stays.
    const QVariant edited = Db::scalar(m_db, QLatin1String(kFind), {w.facility, editedName}, doing);
    const QVariant target = Db::scalar(m_db, QLatin1String(kFind), {w.facility, w.name}, doing);
    const Db::Fields values{{QStringLiteral("tarv_facility"), w.facility}, {QStringLiteral("tarv_wstn"), w.name},
                            {QStringLiteral("tarv_hrs"), w.hours},         {QStringLiteral("tarv_days"), w.days},
                            {QStringLiteral("tarv_woff"), w.off},          {QStringLiteral("tarv_woff2"), w.off2}};
    bool added = false;
    if (edited.isNull() && target.isNull()) {
        Db::insert(m_db, QStringLiteral("tarv_wstns"), values, doing);
        added = true;
    } else {
        // The row already carrying the new name wins. Example: renaming WB-1 (id 3) to WB-2 (id 7)
        // keeps 7, deletes row 3 and writes the entry into 7. Saving without a rename finds the
        // same id twice and only updates it.
        const QVariant keep = target.isNull() ? edited : target;
        if (!edited.isNull() && edited != keep)
            Db::exec(m_db, QStringLiteral("DELETE FROM tarv_wstns WHERE id=?"), {edited}, doing);
        Db::updateRow(m_db, QStringLiteral("tarv_wstns"), keep, values, doing);
        // Times move only when the edited row existed; a newly added row has no times to take.
        if (!edited.isNull())
            carryTimes(w.facility, editedName, w.name);
    }
    tx.commit();
    return added;
}
