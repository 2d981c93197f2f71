#pragma once
#include <QObject>

// Program-wide news about the main store as a whole that open windows may
// need (news about one material's stock is the stores' StockEvents).
class StoreEvents : public QObject
{
    Q_OBJECT
public:
    static StoreEvents *instance();

signals:
    // The main store's contents were replaced by a restore. Connections stay
    // valid (the restore writes through the store, it does not swap the file
    // under them), but every open screen shows data that is gone: the main
    // window closes and reopens them, or screens refresh their lists.
    void storeReplaced();
    // A new material plan was kept in the report store (MaterialPlan::keep):
    // the windows that show the last plan read it again. May come from a
    // worker thread; receivers get it in their own.
    void planKept();

private:
    StoreEvents() = default;
};
