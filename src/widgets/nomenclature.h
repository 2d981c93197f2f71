#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QObject;
class QSqlDatabase;

// Label nomenclature: replacement captions from the labels owner
// (records/labelslogic.h), applied once when a screen loads.
//
//   Nomenclature::apply(mrp.cn, {{"Product Name", Label3}, {"Products", Frame1}});
//
// Rows are walked in store order; a row's old_label must equal a key exactly
// (letter case and blanks count); a later row with the same key wins. Sets the
// text of a QLabel, QAbstractButton or QAction and the title of a QGroupBox;
// list headers, window captions and messages are never touched. One key may
// appear in several pairs.
class Nomenclature
{
public:
    // Returns how many captions were set.
    static int apply(const QSqlDatabase &db, const QList<QPair<QString, QObject *>> &keyToWidget);
    // Sets the caption of one control of the kinds above; false for others.
    static bool setCaption(QObject *control, const QString &caption);
};
