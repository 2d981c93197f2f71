#pragma once
#include <QObject>
#include <QString>

// Short notes after work that went well ("Report exported: ...", "Saved: ..."),
// shown in the main window's status bar for a few seconds instead of a box
// the user has to click away. Whoever shows the notes connects to posted();
// without a main window (tests, the set-up tool) the note is only kept.
class StatusNote : public QObject
{
    Q_OBJECT
public:
    static StatusNote *instance();

    static void show(const QString &text);
    // The last note shown, empty before the first (tests).
    static QString last();
    static void clearLast();

    // How long the main window keeps a note in view.
    static constexpr int kShowMs = 10000;

signals:
    void posted(const QString &text);

private:
    StatusNote() = default;
    QString m_last;
};
