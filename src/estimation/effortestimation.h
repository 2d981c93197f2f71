#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One estimate as entered: the texts of the boxes as typed. The hours are
// taken from them by their numeric value.
struct EffortEntry
{
    QString project;
    QString module;    // sub-assembly; stored in capitals
    QString stage;     // a catalogue phase
    QString operation; // a catalogue task
    QString person;    // person category
    QString optimistic;
    QString mostLikely;
    QString pessimistic;
};

// Why an entry was refused: the message, the title of its box and the
// objectName of the control to take the focus.
struct EffortRefusal
{
    QString message;
    QString title;
    QString focus;
};

// A stored estimate line (tvqep_task_values).
struct EffortLine
{
    QString module, stage, operation, person;
    double optimistic = 0, mostLikely = 0, pessimistic = 0, expected = 0;
};

// Expected hours of a project by stage and by person category. The sums are
// kept in single precision and shown, and stored, as the text hoursText()
// gives them.
struct EffortSummary
{
    struct Stage
    {
        QString stage;
        int activities = 0;
        float hours = 0;
    };
    struct Person
    {
        QString category;
        float hours = 0;
    };
    QVector<Stage> stages;
    QVector<Person> people;
};

// Task-based effort estimation of a project: three-point estimates of the
// person hours of each operation of each stage of each sub-assembly, per
// person category, and the project's hours per category in est_summary,
// where the cost estimate takes them from.
class EffortEstimation
{
public:
    explicit EffortEstimation(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int HoursLength = 8;
    static QStringList personCategories();

    // Each customer once, in the order entered (records/projectrecords.h).
    QStringList customers() const;
    QStringList projectsOf(const QString &customer) const;
    // The project's type; nullopt when there is no such project, an empty
    // text when the project has none.
    std::optional<QString> projectType(const QString &customer, const QString &project) const;
    // Sub-assemblies already estimated for the project.
    QStringList modules(const QString &project) const;
    // Catalogue phases of a project type, tasks of one of its phases, and
    // every task of a phase of that name under any type (repeats kept).
    QStringList stages(const QString &projectType) const;
    QStringList operations(const QString &projectType, const QString &stage) const;
    QStringList operationsOfStage(const QString &stage) const;

    // (optimistic + 4 x most likely + pessimistic) / 6, to 2 decimals.
    static double expected(double optimistic, double mostLikely, double pessimistic);

    // The checks of the save button, in the order they are made.
    static std::optional<EffortRefusal> check(const EffortEntry &e);
    // Checks, then writes the entry over the stored one of the same project,
    // sub-assembly, stage, operation and category (or adds it), and the
    // project's hours in est_summary, in one transaction.
    std::optional<EffortRefusal> save(const EffortEntry &e) const;
    // Deletes the stored line of the entry's five key columns and brings the
    // project's hours in est_summary up to date. False when there was none.
    bool remove(const EffortEntry &e) const;

    // The project's lines in the order they were first saved.
    QVector<EffortLine> lines(const QString &project) const;
    EffortSummary summary(const QString &project) const;
    // The summary, with the project's hour columns of est_summary rewritten
    // from it (the row added when missing).
    EffortSummary refreshSummary(const QString &project) const;

    // Plain decimal text of a single-precision sum (7 significant digits).
    static QString hoursText(float hours);

    static QString deleteQuestion(const QString &module, const QString &stage, const QString &operation);

private:
    QVariant lineId(const EffortEntry &e) const;
    void writeSummary(const QString &project, const EffortSummary &s) const;

    QSqlDatabase m_db;
};
