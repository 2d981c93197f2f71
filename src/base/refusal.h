#pragma once
#include <QString>

// Why a save was refused: the message to show (information icon) and the
// objectName of the control that should get the focus.
struct Refusal
{
    QString message;
    QString focus;
};
