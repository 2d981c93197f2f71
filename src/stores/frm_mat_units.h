#pragma once
#include "stores/materiallookupscreen.h"

// "Maintain Material Units": the units of measure materials are counted in.
class frm_mat_units : public MaterialLookupScreen
{
    Q_OBJECT
public:
    explicit frm_mat_units(QWidget *parent = nullptr);
};
