#pragma once

#include "common/Modal_Page.h"
#include "common/Rule_Table.h"
#include "common/Table_Transfer.h"
#include "common/Xml_File.h"
#include "config/Modbus_Rules_Data.h"
#include "config/Table_Csv.h"
#include "modbus/Modbus_Read_Test.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;
class Row_Buttons;
class Rule_Table_Model;
class Rule_Table_View;
class TFModbus_Read_Test;
class Table_Undo;
class Table_Filter_Bar;

// "Set Modbus TCP Master Access": the read and write rules of the gateway as Modbus TCP master,
// on two tabs, loaded from ModbusTCPM_SetAccess.xml at every showing and saved on OK once every
// enabled rule has passed its checks.
class TFModbus_TCP_Master_Set_Access : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFModbus_TCP_Master_Set_Access(const Page_Context &context, QWidget *parent = nullptr);
    ~TFModbus_TCP_Master_Set_Access() override;

    void Set_Lang();

    // Checks every enabled rule; the first failure is shown and its cell made current.
    bool Controllo_dati();

    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // Reads the selected rows of the read table (every enabled read rule when no whole row is
    // selected) from their slaves and shows the result list; never sends a write rule.
    void Btn_Test_ReadClick();
    // The result list, once Test Read has opened it.
    TFModbus_Read_Test *Read_Test_Page() const { return read_test_; }
    // The time-outs of Test Read; when not set, the Modbus TCP time-out of the configuration's
    // communication settings, read when the test starts.
    std::optional<Modbus_Slaves::Test_Timeouts> Test_Read_Timeouts;

    Rule_Table &Read_Table() { return read_table_; }
    Rule_Table &Write_Table() { return write_table_; }
    // After a change to the tables from outside the views (tests, screenshots).
    void Tables_Changed();
    // False when the last loading left part of the file out.
    bool File_Read_Whole() const { return report_.Whole(); }
    // What OK without an edit would lose or change in the file or the image; empty when nothing.
    const QStringList &Losses_On_Save() const { return losses_; }

    int NByte_IN = 0;
    int NByte_OUT = 0;
    bool Do_Copy_In_Read = false;
    bool Do_Copy_In_Write = false;

    QTabWidget *PC_Modbus;
    QWidget *TS_Modbus_Read;
    QWidget *TS_Modbus_Write;
    Rule_Table_View *ACG_Modbus_Read;
    Rule_Table_View *ACG_Modbus_Write;
    // "Register numbers": Address shown and typed as the datasheets' register number.
    QCheckBox *CB_Register_Numbers;
    void Show_Register_Numbers(bool on);
    // "Find" above each table.
    Table_Filter_Bar *Find_Read;
    Table_Filter_Bar *Find_Write;
    QPushButton *Btn_DelRow;
    QPushButton *Btn_InsRow;
    QPushButton *Btn_CopyRow;
    QPushButton *Btn_PasteRow;
    QPushButton *Btn_Test_Read;

    // "Map of the Data Areas": the rules as the tables show them now, saved or not.
    QPushButton *Btn_Map;
    std::function<void(const Config::Modbus_Rules_Data &)> Open_Map;
    Config::Modbus_Rules_Data Shown_Rules() const;

    // "Export…" and "Import…": the table of the active tab to a spreadsheet file and back (through
    // the preview), with the file dialogs of Transfer.
    QPushButton *Btn_Export;
    QPushButton *Btn_Import;
    Table_Transfer_Hooks Transfer = Platform_Transfer_Hooks();
    void Btn_ExportClick();
    void Btn_ImportClick();
    Config::Csv_Table Active_Csv_Table() const;
    // Some cell or row changed since the loading (an import included) and is not undone.
    bool Edited() const;
    // The undo history of both tables.
    Table_Undo *Undo;

protected:
    void FormShow() override;
    void Show_At(const QString &table, int row, const QString &column) override;
    void Btn_OKClick() override;
    // After an edit, Cancel, Escape and the close box ask before the edits are dropped.
    bool Confirm_Cancel() override;

private:
    void Create_Transfer_Buttons();
    void Set_Transfer_Texts();
    void Put_Imported_Rows(Config::Csv_Table table, const Import_Choice &choice);
    // The questions before the file is replaced: rows below the end of content, and a file that
    // was not read whole or whose image saving would change. True when saving may go on.
    bool Confirm_Save();
    QString File_Path() const;

    Rule_Table read_table_;
    Rule_Table write_table_;
    Rule_Table_Model *read_model_;
    Rule_Table_Model *write_model_;
    Row_Buttons *row_buttons_;
    Xml_File xml_;
    File_Report report_; // what the last loading found
    QStringList losses_; // what saving the tables as loaded would lose or change
    TFModbus_Read_Test *read_test_ = nullptr;
};
