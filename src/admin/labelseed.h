#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The label nomenclature rows a new store is delivered with: every key a screen
// recognises, with the caption that screen shows by default.
namespace LabelSeed {
QList<QPair<QString, QString>> rows();
}
