#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QVector>

// The one owner of the label nomenclature table fmrp_lables. "Maintain
// Labels" edits it: the keys (old_label) never change, only the captions
// (new_label); every screen reads it through captions() when it loads.
class LabelsLogic
{
public:
    explicit LabelsLogic(const QSqlDatabase &db);

    // Every row as (key, caption), in store order.
    QVector<QPair<QString, QString>> captions() const;
    // Adds the rows a new data folder is delivered with, in one transaction.
    void seed(const QVector<QPair<QString, QString>> &rows) const;

    // One list row per table row, in store order: the current caption.
    QVector<QStringList> rows() const;

    enum class Save { Saved, TooLong, NoSuchLabel };
    // Gives the first row whose caption is `caption` the caption `newCaption`
    // (as typed, blanks included), unless it is longer than that row's key.
    Save save(const QString &caption, const QString &newCaption);

    // The length of a caption as the screen shows it: an "&" that marks the
    // access key takes no room ("&&" shows one "&"). Button captions carry
    // such a mark ("E&xit" for the key "Exit"), and must fit their key just
    // as well as when first delivered.
    static int shownLength(const QString &caption);

private:
    QSqlDatabase m_db;
};
