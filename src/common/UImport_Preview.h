#pragma once

#include "common/Modal_Page.h"
#include "common/Table_Preview.h"

class QLabel;
class QListWidget;
class QRadioButton;
class QTableView;
class Preview_Model;

// "Import Preview": the rows of a spreadsheet file against the table they would go into, before
// anything changes. Added rows and changed cells are marked (the text before in the cell's tool
// tip), removed rows struck out, and every problem of the page's checks is marked on its cell and
// listed below the grid. The installer chooses "Replace the table" or "Append after the last
// row"; OK hands the table as it would be back to the page, Cancel leaves the table as it is.
class TFImport_Preview : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFImport_Preview(const Page_Context &context, QWidget *parent = nullptr);
    ~TFImport_Preview() override;

    void Set_Lang();
    // Shows the import with "Replace the table".
    void Set_Input(Preview_Input input);
    void Set_Mode(Import_Mode mode);

    Import_Mode Mode() const { return mode_; }
    // The table as it would be in the chosen mode.
    const QList<Preview_Row> &Result() const { return result_; }
    const QList<Preview_Line> &Lines() const { return lines_; }
    const QList<Preview_Problem> &Problems() const { return problems_; }
    bool Fits() const { return fits_; }

    // The tool tip of a preview cell (line from 0, column from 0): the text before, the problems.
    QString Cell_Tip(int line, int column) const;

    QRadioButton *RB_Replace;
    QRadioButton *RB_Append;
    QLabel *L_Summary;
    QTableView *Grid;
    QListWidget *LB_Problems;

protected:
    void Btn_OKClick() override;

private:
    void Refresh();
    void Show_Problem(int item);

    Preview_Input input_;
    Import_Mode mode_ = Import_Mode::Replace;
    QList<Preview_Row> result_;
    QList<Preview_Line> lines_;
    QList<Preview_Problem> problems_;
    bool fits_ = true;
    Preview_Model *model_;
};
