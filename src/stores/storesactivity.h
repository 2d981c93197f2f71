#pragma once
#include <QDate>
#include <QSqlDatabase>

// How busy the stores were over a span of days: receipt rows and issue lines
// dated in it, and how many documents (GRRs, MIRs) they were booked on.
struct MovementCount
{
    int lines = 0;
    int documents = 0;
};

// What moved through the stores recently, for a page that sums up the day.
class StoresActivity
{
public:
    explicit StoresActivity(const QSqlDatabase &db) : m_db(db) {}

    // Receipt rows received from `from` to `to`, both included; an opening
    // balance is no receipt.
    MovementCount receipts(const QDate &from, const QDate &to) const;
    // Issue lines issued from `from` to `to`, both included.
    MovementCount issues(const QDate &from, const QDate &to) const;

private:
    QSqlDatabase m_db;
};
