#pragma once
#include <QObject>
#include <QString>

// News that a material's stock or order figures changed, for the open windows
// that show them: a receipt, an issue, a return, an opening balance or an
// order line was saved or removed (from any window, or by an import).
class StockEvents : public QObject
{
    Q_OBJECT
public:
    static StockEvents *instance();

signals:
    // Open screens showing that material read their figures again.
    void stockMoved(const QString &matCode);

private:
    StockEvents() = default;
};
