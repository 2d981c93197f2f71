#pragma once
#include "stores/materiallookupscreen.h"

// "Maintain Material Categories": the categories materials are filed under.
class frm_mat_cats : public MaterialLookupScreen
{
    Q_OBJECT
public:
    explicit frm_mat_cats(QWidget *parent = nullptr);
};
