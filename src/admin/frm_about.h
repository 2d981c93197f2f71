#pragma once
#include "widgets/screenbase.h"

class QLabel;
class QPushButton;

// "About Quellora": product, version and the firm it is kept for.
class Frm_About : public ScreenBase
{
    Q_OBJECT
public:
    explicit Frm_About(QWidget *parent = nullptr);

    QLabel *lblProductName;
    QLabel *lbl_about;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Image1;
    QPushButton *Command1;
};
