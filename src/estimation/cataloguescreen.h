#pragma once
#include "widgets/screenbase.h"

#include <optional>

#include "base/refusal.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ListView;

// What the three catalogue screens share: a name box with its length limit,
// the save and delete buttons and the list of names. Each screen says where
// its names come from and how a save and a delete go.
class CatalogueScreen : public ScreenBase
{
    Q_OBJECT
public:
    QGroupBox *Frame1;
    QLabel *Label1; // the name box's label
    QToolButton *savematl;
    QToolButton *matlcancel;
    QLabel *Label3; // above the list
    ListView *matlist1;

    // How one screen differs from the others.
    struct Design
    {
        const char *name, *caption, *frameCaption;
        const char *boxName, *boxLabel;
        int limit;
        const char *listHeader, *listLabel, *listTip;
        const char *saveTip, *deleteTip;
    };

protected:
    CatalogueScreen(const Design &d, QWidget *parent);

    QLineEdit *nameBox() const { return m_box; }
    // Adds a labelled drop-down list above the name box.
    QComboBox *addChoice(const char *name, const char *label);
    // Opens the connection and fills the screen; call at the end of the
    // subclass's constructor.
    void start();

    virtual void fillScreen() = 0;
    virtual void fillList() = 0;
    virtual std::optional<Refusal> add(const QString &name) = 0;
    virtual int removeExact(const QString &name) = 0;
    // The projects that still use the name: its delete is refused.
    virtual QStringList usersOf(const QString &name) = 0;
    // Whether the name box is emptied after a delete (or its Cancel).
    virtual bool clearsBoxAfterDelete() const { return true; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void remove();
    void editRow(const QStringList &texts);
    void boxEdited();

    QLineEdit *m_box;
    QGridLayout *m_grid;
    int m_limit;
    int m_rows = 0;
};
