#pragma once
#include "widgets/screenbase.h"
#include "importing/importer.h"
#include "importing/importfile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ListView;

// "Import…": brings a list the firm keeps in a spreadsheet into the store.
// The user picks what the file holds and the file; "Check" reads it, shows
// its first rows under the columns they were matched to and every problem
// with its row and column; "Import" writes a file without problems, after
// asking, in one go.
class frm_import : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_import(QWidget *parent = nullptr);

    static constexpr int previewRows = 200;

    QLabel *Label1;
    QComboBox *cmb_kind;
    QLabel *Label2;
    QLineEdit *txt_file;
    QPushButton *cmd_browse;
    QPushButton *cmd_template;
    QCheckBox *chk_create;
    QPushButton *cmd_check;
    QPushButton *cmd_import;
    QLabel *lbl_status;
    QProgressBar *prog_import;
    QLabel *Label3;
    ListView *LV_preview;
    QLabel *Label4;
    ListView *LV_problems;

private:
    Importer::Kind kind() const;
    void forget();
    void browse();
    void saveTemplate();
    // Reads the file and checks it without writing; true when it can be imported.
    bool check();
    void import();
    void showResult(const Importer::Result &r);

    ImportFile m_file;
    bool m_checked = false; // the file was checked as the boxes stand now
};
