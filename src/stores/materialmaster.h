#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

class BackgroundReading;
class Progress;

// One row of master_matl.
struct Material
{
    QString code;        // ferm_mat_code
    QString description; // ferm_matl_desc
    QString units;       // ferm_units
    double reorderLevel = 0; // ferm_reord_lvl
    double orderQty = 0;     // ferm_ord_qty
    double safetyStock = 0;  // ferm_safe_stk
    QString category;    // ferm_category
    QString ved;         // ferm_ved: spares class
    QString source;      // ferm_iil: source class
};

// A material as a purchase proposal shows it.
struct MaterialSummary
{
    QString code;
    QString description;
    QString units;
    QVariant reorderLevel; // Null when never set
};

// The opening stock of a material, recorded once as a receipt row with the
// GRR number "Opening Balance".
struct OpeningBalance
{
    double quantity = 0;
    double value = 0;
    QString location;
};

// A material with the key of its row: many read or written at once.
struct StoredMaterial
{
    qint64 id = 0; // 0: not stored yet
    Material m;
};

// The material catalogue (master_matl) and the opening-balance receipt rows it
// writes.
class MaterialMaster
{
public:
    explicit MaterialMaster(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int maxCodeLength = 20;
    static QStringList spareClasses();  // list order
    static QStringList sourceClasses(); // alphabetical

    // The first failing check of a save, in the order the user meets them.
    enum class Field { Code, Units, Description, ReorderLevel, OrderQty, SafetyStock, OpeningQty, OpeningValue };
    struct Problem
    {
        Field field;
        QString message;
    };
    static std::optional<Problem> check(const QString &code, const QString &units, const QString &description);
    // The quantities and the opening value, none of which may be below 0
    // (a pasted "-7" would put a negative balance on the shelf).
    static std::optional<Problem> checkFigures(const Material &m, const std::optional<OpeningBalance> &opening);

    QStringList codes() const; // code order
    // The rows of the material list, store order: code, description, units,
    // re-order level, order quantity, safety stock (plain numbers), category,
    // spares class, source class. Read straight into texts: the list of a
    // large catalogue must open quickly.
    QVector<QStringList> listRows() const;
    // Every material's code, description, units and re-order level, store
    // order, in one read.
    QVector<MaterialSummary> summaries() const;
    // The same inside BackgroundReading's work, through its connection.
    static QVector<MaterialSummary> summaries(const BackgroundReading &source);
    std::optional<Material> find(const QString &code) const;
    // True when the material has any receipt row, its opening balance included;
    // then its opening stock can no longer be entered.
    bool hasReceipts(const QString &code) const;

    // Writes the material (a new code is stored as typed, an existing one keeps
    // its stored spelling) and, when given, its opening-balance receipt row,
    // which is left out if the material has any receipt row by then. Both are
    // written or neither. Returns true when the material was new;
    // `openingWritten` tells whether the opening-balance row was written.
    bool save(const Material &m, const std::optional<OpeningBalance> &opening, bool *openingWritten = nullptr) const;

    // Why the material can not be deleted: it still has stock or issue lines,
    // which no stores screen could reach once the material is gone (the
    // message says how much stock on how many receipts). Nothing when it can.
    std::optional<QString> removalRefusal(const QString &code) const;
    enum class Removal { Removed, NotFound, Refused };
    // Many materials at once, for a whole catalogue brought in (the import):
    // one read, and writes a group of rows per statement. The writes run in
    // the caller's Transaction, which has made the checks of a save.

    // Every material with its row key, store order.
    QVector<StoredMaterial> all() const;
    // Adds the materials whose id is 0 (the code as given) and rewrites every
    // other column of the rest, whose stored code stays. Reports the rows
    // handed over to `progress` as `status`.
    void saveAll(const QVector<StoredMaterial> &materials, Progress &progress, const QString &status) const;

    // What each material's receipt rows hold, read in one pass: how many rows,
    // and the opening balance when that is the material's only row. Keyed by
    // TextKey::key of the code, as the store matches codes.
    struct Receipts
    {
        int rows = 0;
        std::optional<OpeningBalance> onlyOpening;
    };
    QHash<QString, Receipts> receiptsByMaterial() const;
    // Adds the opening-balance receipt rows of materials that have no receipt
    // row (the caller has checked receiptsByMaterial() in its transaction).
    void addOpeningBalances(const QVector<std::pair<QString, OpeningBalance>> &balances, Progress &progress,
                            const QString &status) const;

    // Deletes the material's row only: its empty receipts, orders and bill
    // lines stay. Refused while removalRefusal() has a reason.
    Removal remove(const QString &code) const;

    // Inside a write transaction: every other transaction that locks the same
    // material (letter case ignored) waits until this one ends. Taken by a
    // material's save and delete before their checks of its receipts, and by
    // a receipt's save before it adds stock to the material, so neither check
    // reads the receipts while a receipt of the material is half written.
    // Nothing on SQLite, whose write transaction holds the whole store.
    static void lockMaterial(const QSqlDatabase &db, const QString &code, const QString &doing);

private:
    void lockMaterial(const QString &code, const QString &doing) const { lockMaterial(m_db, code, doing); }

    QSqlDatabase m_db;
};
