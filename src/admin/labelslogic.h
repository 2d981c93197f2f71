#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The label nomenclature table fmrp_lables as "Maintain Labels" edits it: the
// keys (old_label) never change, only the captions (new_label).
class LabelsLogic
{
public:
    explicit LabelsLogic(const QSqlDatabase &db);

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
