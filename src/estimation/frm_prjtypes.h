#pragma once
#include "estimation/cataloguescreen.h"

// "Maintain Project Types": the project types of the estimation catalogue.
class frm_prjtypes : public CatalogueScreen
{
    Q_OBJECT
public:
    explicit frm_prjtypes(QWidget *parent = nullptr);

    QLineEdit *txt_prjtype;

protected:
    void fillScreen() override { fillList(); }
    void fillList() override;
    std::optional<Refusal> add(const QString &name) override;
    int removeExact(const QString &name) override;
    QStringList usersOf(const QString &name) override;
};
