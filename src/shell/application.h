#pragma once
#include <QApplication>

// The program's application object. A store error that no screen handles
// stops only the event that raised it: the user is told what failed and the
// program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
