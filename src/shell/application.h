#pragma once
#include <QApplication>

// The application object of both programs.
//
// Qt hands the desktop's locale to the C library when the object is made;
// the numeric part goes back to "C" at once, so that a library writing
// numbers with printf (the XLSX writer) writes 202.9 on every desktop and
// never 202,9. What the user sees formatted goes through QLocale, which
// this leaves alone.
//
// In the desktop program a store error that no screen handles stops only
// the event that raised it: the user is told what failed and the program
// goes on. The set-up tool has no one to tell and leaves such an error to
// its caller.
class Application : public QApplication
{
    Q_OBJECT
public:
    enum class Errors { Shown, LeftToCaller };
    Application(int &argc, char **argv, Errors errors = Errors::Shown);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Errors m_errors;
};
