#pragma once
#include <QObject>

// Program-wide news about the main store that open windows may need.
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

    // Stock or order figures of the material changed: a receipt, an issue,
    // a return, an opening balance or an order line was saved or removed.
    // Open screens showing that material read their figures again.
    void stockMoved(const QString &matCode);

private:
    StoreEvents() = default;
};
