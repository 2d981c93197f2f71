#pragma once
#include <QString>

// Where a long job stands: the consolidation run, the stores ledger, stock
// valuation, issue costing, a material estimate, an import. The computation
// reports to it and knows nothing of who listens: a screen shows it through
// its ProgressDisplay, the set-up tool and the tests hand over nothing (or
// silent()). A job reports at its start, every few hundred steps (due()) and
// at its end, never for every row, so a large firm is not slowed by repaints.
class Progress
{
public:
    virtual ~Progress() = default;

    // `done` steps of `status` so far, of `total` in all (0: not known ahead).
    virtual void report(const QString &status, int done, int total = 0) = 0;
    // The job has ended: what showed its progress can go.
    virtual void finish() = 0;

    // Reports to nowhere: what a job without a listener reports to.
    static Progress &silent()
    {
        struct Silent final : Progress
        {
            void report(const QString &, int, int) override {}
            void finish() override {}
        };
        static Silent nowhere;
        return nowhere;
    }
    // `progress`, or silent() when there is none.
    static Progress &orSilent(Progress *progress) { return progress ? *progress : silent(); }

    // How many steps pass between two reports of a running count.
    static constexpr int reportEvery = 500;
    static bool due(int done) { return done == 1 || done % reportEvery == 0; }
};
