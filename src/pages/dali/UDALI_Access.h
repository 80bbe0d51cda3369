#pragma once

#include "common/Modal_Page.h"
#include "common/Rule_Table.h"
#include "common/Xml_File.h"
#include "common/File_Report.h"
#include "common/Table_Transfer.h"
#include "config/DALI2_Access_Data.h"
#include "config/DALI_Access_Data.h"
#include "config/Table_Csv.h"

#include <QStringList>

class QMenu;
class QPushButton;
class QTabWidget;
class Row_Buttons;
class Rule_Table_Model;
class Rule_Table_View;
class Table_Undo;
class Table_Filter_Bar;

// The "DALI Access" dialog: the 64 DALI devices, the DALI-2 set access rules and the DALI-2
// functions, saved to DALI_Access.xml and DALI2_Access.xml on OK.
class TFDALI_Access : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFDALI_Access(const Page_Context &context, QWidget *parent = nullptr);
    ~TFDALI_Access() override;

    void Set_Lang();

    // The button bar of the active tab and a fresh function selection list.
    void PC_DALIChange();
    void Compile_Function();

    void Btn_SelectAllClick();
    void Btn_ClearAllClick();
    // The two header menus: Min-Max Value for every device, Recall Level (0..2) for every device.
    void MinMaxValueClick(bool select);
    void RecallLevelClick(int level);

    // A list choice in a function cell: an event sets the condition its group requires.
    void SetConditionOnEvent(int column, int row, const QString &text);
    Editor_Choice ASGGetEditorType(int column, int row) const;

    Rule_Table &Device_Table() { return devices_; }
    Rule_Table &Rule_Table_Data() { return rules_; }
    Rule_Table &Function_Table() { return functions_; }

    QTabWidget *PC_DALI;
    QWidget *TS_Select_Device;
    QWidget *TS_Set_Access;
    QWidget *TS_Functions;
    Rule_Table_View *ACG_DALI_Device;
    Rule_Table_View *ASG;
    Rule_Table_View *ACG;
    // "Find" above each of the three tables.
    Table_Filter_Bar *Find_Devices;
    Table_Filter_Bar *Find_Rules;
    Table_Filter_Bar *Find_Functions;
    QPushButton *Btn_SelectAll;
    QPushButton *Btn_ClearAll;
    QPushButton *Btn_Delete_Row;
    QPushButton *Btn_Insert_Row;
    QPushButton *Btn_Copy_Row;
    QPushButton *Btn_Paste_Row;
    QMenu *PM_MinMax;
    QMenu *PM_Recall;

    // The selection lists of the set access table; SelFunct follows the function mnemonics.
    QStringList DevSen, DevType, SenType, NumBytes, SelFunct;

    // Whether Copy Row ran on the set access or the function table.
    bool ASG_Copied = false;
    bool ACG_Copied = false;
    // Some cell was edited since the dialog was loaded, and the edit is not undone.
    bool Is_Change = false;
    // The undo history of the three tables.
    Table_Undo *Undo;

    // "Export…" and "Import…": the table of the active tab to a spreadsheet file and back (through
    // the preview), with the file dialogs of Transfer.
    QPushButton *Btn_Export;
    QPushButton *Btn_Import;
    Table_Transfer_Hooks Transfer = Platform_Transfer_Hooks();
    void Btn_ExportClick();
    void Btn_ImportClick();
    Config::Csv_Table Active_Csv_Table() const;

    // The two files' data as OK would write them, from the tables and the files as read.
    Config::DALI_Access_Data DALI_Access_Values() const;
    Config::DALI2_Access_Data DALI2_Access_Values() const;

protected:
    void FormShow() override;
    void Show_At(const QString &table, int row, const QString &column) override;
    void Btn_OKClick() override;
    bool Confirm_Cancel() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Create_Transfer_Buttons();
    void Place_Transfer_Buttons(bool devices);
    void Set_Transfer_Texts();
    void Put_Imported_Rows(Config::Csv_Table table, const Import_Choice &choice);
    void Show_Title_Menu(int column, const QPoint &global_position);
    void Set_All_Devices(int column, const QString &text, const QString &step);
    bool Confirm_Table_End(const Rule_Table &table, int used, QWidget *tab, Rule_Table_View *view);

    Rule_Table devices_;
    Rule_Table rules_;
    Rule_Table functions_;
    Rule_Table_Model *device_model_;
    Rule_Table_Model *rule_model_;
    Rule_Table_Model *function_model_;
    Row_Buttons *row_buttons_;
    Xml_File xml_;
    Config::DALI_Access_Data dali_read_;
    Config::DALI2_Access_Data dali2_read_;
    File_Report dali_report_;
    File_Report dali2_report_;
};
