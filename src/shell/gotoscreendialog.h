#pragma once
#include <QDialog>

class QLineEdit;
class QListWidget;

// "Go to Screen…": every screen by caption, hidden ones included, limited to
// what the signed-in role may open; typing filters the list.
class GoToScreenDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoToScreenDialog(const QString &role, QWidget *parent = nullptr);

    QString chosenScreen() const { return m_chosen; }
    QLineEdit *txt_find = nullptr;
    QListWidget *lst_screens = nullptr;

public slots:
    void filter(const QString &text);
    void choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_chosen;
};
