#pragma once
#include <QSqlDatabase>
#include <QString>

// One per report-filling window: its connection to the scratch store
// tarvreps.mdb.
class rep_class
{
public:
    rep_class();
    ~rep_class();
    rep_class(const rep_class &) = delete;
    rep_class &operator=(const rep_class &) = delete;

    // Opens rcn unless it is open already; failing, shows the message and ends
    // the program.
    void rConopen();
    void close();
    bool isOpen() const { return rcn.isOpen(); }

    QSqlDatabase rcn;
};
