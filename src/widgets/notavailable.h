#pragma once
#include <QWidget>

// Stands in for a screen that is not part of this version yet.
class NotAvailable : public QWidget
{
    Q_OBJECT
public:
    NotAvailable(const QString &name, const QString &caption, QWidget *parent = nullptr);
};
