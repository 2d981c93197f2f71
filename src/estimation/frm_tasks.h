#pragma once
#include "estimation/cataloguescreen.h"

// "Maintain Tasks": the tasks of each phase of each project type.
class frm_tasks : public CatalogueScreen
{
    Q_OBJECT
public:
    explicit frm_tasks(QWidget *parent = nullptr);

    QComboBox *cmb_prjtype;
    QComboBox *cmb_phase;
    QLineEdit *txt_phase; // the task's name

protected:
    void fillScreen() override;
    void fillList() override;
    std::optional<Refusal> add(const QString &name) override;
    int removeExact(const QString &name) override;
    QStringList usersOf(const QString &name) override;

private:
    void fillPhases();
};
