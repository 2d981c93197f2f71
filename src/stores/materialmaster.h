#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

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

// The opening stock of a material, recorded once as a receipt row with the
// GRR number "Opening Balance".
struct OpeningBalance
{
    double quantity = 0;
    double value = 0;
    QString location;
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
    enum class Field { Code, Units, Description };
    struct Problem
    {
        Field field;
        QString message;
    };
    static std::optional<Problem> check(const QString &code, const QString &units, const QString &description);

    QStringList codes() const; // code order
    // The rows of the material list, store order: code, description, units,
    // re-order level, order quantity, safety stock (plain numbers), category,
    // spares class, source class. Read straight into texts: the list of a
    // large catalogue must open quickly.
    QVector<QStringList> listRows() const;
    std::optional<Material> find(const QString &code) const;
    // True when the material has any receipt row, its opening balance included;
    // then its opening stock can no longer be entered.
    bool hasReceipts(const QString &code) const;

    // Writes the material (a new code is stored as typed, an existing one keeps
    // its stored spelling) and, when given, its opening-balance receipt row,
    // which is left out if the material has any receipt row by then. Both are
    // written or neither. Returns true when the material was new.
    bool save(const Material &m, const std::optional<OpeningBalance> &opening) const;

    // Deletes the material's row only: its receipts, orders, issues and bill
    // lines stay. False when there was no such material.
    bool remove(const QString &code) const;

private:
    QSqlDatabase m_db;
};
