#pragma once
#include "estimation/cataloguescreen.h"

// "Maintain Development Phases": the phases of each project type.
class frm_phases : public CatalogueScreen
{
    Q_OBJECT
public:
    explicit frm_phases(QWidget *parent = nullptr);

    QComboBox *cmb_prjtype;
    QLineEdit *txt_phase;

protected:
    void fillScreen() override;
    void fillList() override;
    std::optional<Refusal> add(const QString &name) override;
    int removeExact(const QString &name) override;
    QStringList usersOf(const QString &name) override;
    // The phase stays in the box after a delete.
    bool clearsBoxAfterDelete() const override { return false; }
};
