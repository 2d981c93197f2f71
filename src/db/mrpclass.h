#pragma once
#include <QSqlDatabase>
#include <QString>

// One per window: that window's own connection to the main store (tarv.mdb,
// or the database tarv on the server servername.cfg names).
class MRPClass
{
public:
    MRPClass();
    ~MRPClass();
    MRPClass(const MRPClass &) = delete;
    MRPClass &operator=(const MRPClass &) = delete;

    // Opens cn afresh. A store that cannot be opened shows the message and ends
    // the program.
    void Conopen();
    void close();
    bool isOpen() const { return cn.isOpen(); }

    QSqlDatabase cn;
    // Read from servername.cfg at every Conopen; no screen uses them.
    QString SrUid;
    QString SrPwd;
    QString servername;

private:
    void readServerConfig();
};
