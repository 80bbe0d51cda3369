#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Title_Panel.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace R = Modbus::Read;
namespace W = Modbus::Write;

namespace {

const QString File_Name = u"ModbusTCPM_SetAccess.xml"_s;

QByteArray Read_Row(int n, const QByteArray &extra = {})
{
    return "<row Enable=\"Y\" IP_Address=\"10.0.0." + QByteArray::number(n) +
           "\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"8\" PollTime=\"100\" "
           "MaxError=\"3\" Position=\"" + QByteArray::number(n % 128) + "\" Bit=\"0\" Swap=\"N\"" + extra +
           " Mnemonic=\"r" + QByteArray::number(n) + "\"/>";
}

QByteArray Write_Row(int n)
{
    return "<row Enable=\"Y\" IP_Address=\"10.0.1." + QByteArray::number(n % 250) +
           "\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
           "OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"" + QByteArray::number(n) +
           "\" Bit=\"0\" Swap=\"Y\" Mnemonic=\"w" + QByteArray::number(n) + "\"/>";
}

QByteArray Rule_File(const QByteArray &read_rows, const QByteArray &write_rows)
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" +
           write_rows + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
}

// The page with an active configuration in a temporary folder.
struct Page
{
    Page()
    {
        context.Activate(folder.Path(), u"Plant"_s);
        page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
    }

    void Write_File(const QByteArray &bytes) { folder.Write(File_Name, bytes); }
    QByteArray File() const { return folder.Read(File_Name); }
    void Show()
    {
        page->show();
        QApplication::processEvents();
    }
    void OK() { page->Btn_OK->click(); }
    Rule_Table &Read() { return page->Read_Table(); }
    Rule_Table &Write() { return page->Write_Table(); }

    Temp_Folder folder;
    Test_Context context;
    Scripted_Message_Boxes &boxes = context.Boxes;
    std::unique_ptr<TFModbus_TCP_Master_Set_Access> page;
};

TEST(Modbus_Page, Layout_Columns_And_Texts)
{
    Page p;
    for (int i = 1100; i <= 1161; ++i)
        p.context.Texts.Set(i, u"T%1"_s.arg(i));
    p.page->Set_Lang();
    TFModbus_TCP_Master_Set_Access &page = *p.page;
    EXPECT_EQ(page.width(), 1007);
    EXPECT_EQ(page.windowTitle(), u"T1100"_s);
    EXPECT_EQ(page.P_Title->Description(), u"T1101"_s);
    EXPECT_EQ(page.Btn_OK->text(), u"T1102"_s);
    EXPECT_EQ(page.Btn_Cancel->text(), u"T1103"_s);
    EXPECT_EQ(page.Btn_DelRow->text(), u"T1104"_s);
    EXPECT_EQ(page.Btn_InsRow->text(), u"T1105"_s);
    EXPECT_EQ(page.Btn_CopyRow->text(), u"Copy Row"_s);
    EXPECT_EQ(page.Btn_PasteRow->text(), u"Paste Row"_s);
    EXPECT_EQ(page.PC_Modbus->tabText(0), u"T1106"_s);
    EXPECT_EQ(page.PC_Modbus->tabText(1), u"T1107"_s);

    // The views take their model when they are first shown or asked for their cells.
    page.ACG_Modbus_Read->Attach_Model();
    page.ACG_Modbus_Write->Attach_Model();
    const int read_widths[] = {40, 50, 101, 45, 55, 100, 55, 45, 60, 64, 60, 60, 40, 200};
    const int write_widths[] = {40, 50, 101, 45, 55, 100, 55, 45, 60, 66, 56, 62, 55, 55, 40, 212};
    ASSERT_EQ(page.ACG_Modbus_Read->Table_Model()->columnCount(), 14);
    ASSERT_EQ(page.ACG_Modbus_Write->Table_Model()->columnCount(), 16);
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(page.ACG_Modbus_Read->columnWidth(c), read_widths[c]) << c;
        EXPECT_FALSE(page.ACG_Modbus_Read->isColumnHidden(c)) << c;
        EXPECT_EQ(page.ACG_Modbus_Read->Table_Model()->headerData(c, Qt::Horizontal).toString(), u"T%1"_s.arg(1108 + c));
    }
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(p.Write().Column(c).Width, write_widths[c]) << c;
        EXPECT_EQ(page.ACG_Modbus_Write->isColumnHidden(c), c == 9 || c == 10) << c;
        EXPECT_EQ(page.ACG_Modbus_Write->Table_Model()->headerData(c, Qt::Horizontal).toString(), u"T%1"_s.arg(1122 + c));
    }
    EXPECT_EQ(p.Read().Column(R::Type).Editor, Cell_Editor::List);
    EXPECT_EQ(p.Read().Column(R::Type).Entries.size(), 4);
    EXPECT_EQ(p.Write().Column(W::Type).Entries, (QStringList{u"Coil Status"_s, u"Holding Register"_s}));
    EXPECT_EQ(p.Write().Column(W::Bit).Entries.size(), 8);
    for (int c : {R::Enable, R::Swap})
        EXPECT_EQ(p.Read().Column(c).Editor, Cell_Editor::Check_Box);
    EXPECT_EQ(p.Read().Column(R::Enable).Colour, 0xFFD8B0);
    EXPECT_EQ(p.Write().Column(W::PollTime).Colour, 0xA8FFA8);
    EXPECT_EQ(p.Write().Column(W::Position).Colour, 0xFCD6F4);
    EXPECT_EQ(p.Write().Column(W::Swap).Colour, 0xFFFFA8);
}

TEST(Modbus_Page, Every_Showing_Prepares_Both_Tables_And_Loads_The_File)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1) + Read_Row(2), Write_Row(1)));
    p.Show();
    p.page->PC_Modbus->setCurrentIndex(1);
    // What a previous showing may have left behind.
    p.Read().Set_Cell(R::Mnemonic, 400, u"left over"_s);
    p.Write().Set_Cell(W::OnChange, 300, u"Y"_s);
    p.Write().Set_Cell(W::Enable, 5, u"N"_s);
    p.Read().Set_Read_Only(R::Port, 7, true);
    p.page->Do_Copy_In_Read = true;
    p.page->Do_Copy_In_Write = true;
    p.page->hide();

    p.Show();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 0);
    EXPECT_EQ(p.page->NByte_IN, 128);
    EXPECT_EQ(p.page->NByte_OUT, 1540);
    EXPECT_EQ(p.Read().Column(R::Position).Entries.size(), 128);
    EXPECT_EQ(p.Read().Column(R::Position).Entries.last(), u"127"_s);
    EXPECT_EQ(p.Write().Column(W::Position).Entries.size(), 1540);
    EXPECT_EQ(p.Write().Column(W::Position).Entries.last(), u"1539"_s);
    EXPECT_FALSE(p.page->Do_Copy_In_Read);
    EXPECT_FALSE(p.page->Do_Copy_In_Write);
    EXPECT_EQ(p.Read().Cell(R::IP_Address, 2), u"10.0.0.2"_s);
    EXPECT_EQ(p.Write().Cell(W::Mnemonic, 1), u"w1"_s);
    for (Rule_Table *table : {&p.Read(), &p.Write()}) {
        for (int row = 1; row <= 512; ++row) {
            ASSERT_EQ(table->Cell(0, row), QString::number(row));
            ASSERT_EQ(table->Cell(1, row), u"Y"_s);
            for (int c = 1; c < table->Column_Count(); ++c)
                ASSERT_FALSE(table->Read_Only(c, row)) << c << "," << row;
            if (row > 2) {
                for (int c = 2; c < table->Column_Count(); ++c)
                    ASSERT_TRUE(table->Cell(c, row).isEmpty()) << c << "," << row;
            }
        }
    }
}

TEST(Modbus_Page, Cancel_Escape_And_Close_Box_Write_Nothing_And_Reopen_Shows_The_File)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1));
    p.Write_File(file);
    for (int way = 0; way < 3; ++way) {
        p.Show();
        p.Read().Set_Cell(R::Mnemonic, 1, u"edited"_s);
        p.Write().Set_Cell(W::IP_Address, 2, u"10.9.9.9"_s);
        if (way == 0)
            p.page->Btn_Cancel->click();
        else if (way == 1)
            QTest::keyClick(p.page.get(), Qt::Key_Escape);
        else
            p.page->close();
        EXPECT_FALSE(p.page->isVisible()) << way;
        EXPECT_EQ(p.page->result(), QDialog::Rejected) << way;
        EXPECT_EQ(p.File(), file) << way;
        p.Show();
        EXPECT_EQ(p.Read().Cell(R::Mnemonic, 1), u"r1"_s) << way;
        EXPECT_TRUE(p.Write().Cell(W::IP_Address, 2).isEmpty()) << way;
        p.page->hide();
    }
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Modbus_Page, OK_Shows_The_First_Failure_On_Its_Cell_And_Saves_Only_When_All_Pass)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1) + Write_Row(2));
    p.Write_File(file);
    p.Show();
    p.Write().Set_Cell(W::NPoint, 2, u"124"_s);
    p.page->Tables_Changed();
    p.OK();
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Error row 2!! [Modbus Write] NPoint must be between 1 and 123"_s});
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_EQ(p.File(), file);
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 1);
    EXPECT_EQ(p.page->ACG_Modbus_Write->Current_Row(), 2);
    EXPECT_EQ(p.page->ACG_Modbus_Write->Current_Column(), W::NPoint);

    p.boxes.Clear();
    p.Write().Set_Cell(W::NPoint, 2, u"123"_s);
    p.OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_EQ(p.page->result(), QDialog::Accepted);
    EXPECT_TRUE(p.File().contains("NPoint=\"123\""));
    EXPECT_TRUE(p.File().contains("Mnemonic=\"w2\""));
}

TEST(Modbus_Page, A_Failed_Save_Is_Reported_And_The_Page_Stays_Open)
{
    Page p;
    // The configuration's folder is gone: the file cannot be written.
    p.context.Configuration.Project_Folder = p.folder.File(u"gone"_s);
    p.context.Configuration.Set_Files();
    p.Show();
    p.Read().Set_Cell(R::IP_Address, 1, u"10.0.0.1"_s);
    p.Read().Set_Cell(R::Enable, 1, u"N"_s);
    p.OK();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_TRUE(p.boxes.Last().contains(u"ModbusTCPM_SetAccess.xml cannot be written: "_s)) << p.boxes.Last().toStdString();
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.Read().Cell(R::IP_Address, 1), u"10.0.0.1"_s);
}

// A file that stops loading at row 3 keeps rows 1 and 2; saving would lose every rule after it, so
// OK asks first, and No leaves both the dialog and the file as they are.
TEST(Modbus_Page, File_Not_Read_Whole_Is_Replaced_Only_After_Asking)
{
    Page p;
    const QByteArray file =
        Rule_File(Read_Row(1) + Read_Row(2) + Read_Row(3).replace(" Slave_ID=\"1\"", "") + Read_Row(4), Write_Row(1));
    p.Write_File(file);
    p.Show();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_EQ(p.boxes.Last(), u"ModbusTCPM_SetAccess.xml: row 3 of the Modbus Read table has no attribute Slave_ID; "
                              "the rules from there on were not loaded."_s);
    EXPECT_FALSE(p.page->File_Read_Whole());
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 2), u"r2"_s);
    EXPECT_TRUE(p.Read().Cell(R::IP_Address, 3).isEmpty());
    EXPECT_TRUE(p.Write().Cell(W::IP_Address, 1).isEmpty());

    const QString question =
        u"ModbusTCPM_SetAccess.xml was not read whole: saving replaces it with what this page shows. Save anyway?"_s;
    p.boxes.Clear();
    p.boxes.Answer({false});
    p.OK();
    EXPECT_EQ(p.boxes.Texts(), QStringList{question});
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.File(), file);

    p.boxes.Clear();
    p.boxes.Answer({true});
    p.OK();
    EXPECT_EQ(p.boxes.Texts(), QStringList{question});
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_EQ(p.File(), Rule_File(Read_Row(1) + Read_Row(2), QByteArray()).replace("<Modbus_Write></Modbus_Write>",
                                                                                    "<Modbus_Write/>"));

    // The file now holds what the page showed: the next OK does not ask.
    p.Show();
    p.boxes.Clear();
    p.OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Modbus_Page, Rows_Beyond_The_Table_Are_Counted_And_Saving_Asks)
{
    Page p;
    QByteArray write_rows;
    for (int n = 0; n < 520; ++n)
        write_rows += Write_Row(n);
    const QByteArray file = Rule_File(Read_Row(1), write_rows);
    p.Write_File(file);
    p.Show();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Modbus_Write of ModbusTCPM_SetAccess.xml holds more rows than the table: "
                                           "8 were not loaded."_s});
    EXPECT_EQ(p.Write().Cell(W::Mnemonic, 512), u"w511"_s);
    p.boxes.Clear();
    p.OK();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Question_Box);
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.File(), file);
}

TEST(Modbus_Page, Filled_Rows_Below_The_End_Are_Asked_About_On_Their_Tab)
{
    Page p;
    p.Show();
    p.Write().Set_Cell(W::IP_Address, 1, u"10.0.0.1"_s);
    for (int c : {W::Port, W::Slave_ID, W::Address, W::NPoint, W::PollTime, W::MaxError, W::Position, W::Bit})
        p.Write().Set_Cell(c, 1, u"1"_s);
    p.Write().Set_Cell(W::Type, 1, u"Coil Status"_s);
    p.Write().Set_Cell(W::Mnemonic, 3, u"lost below the end"_s);
    p.boxes.Answer({false});
    p.OK();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"The table ends at row 2, whose key field is empty: the rows below it "
                                           "will not be saved. Save anyway?"_s});
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 1);
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_TRUE(p.File().isEmpty());

    p.boxes.Answer({true});
    p.OK();
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_TRUE(p.File().contains("IP_Address=\"10.0.0.1\""));
    EXPECT_FALSE(p.File().contains("lost below the end"));
}

TEST(Modbus_Page, Row_Buttons_Act_On_The_Active_Tab)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1) + Read_Row(2), Write_Row(1) + Write_Row(2) + Write_Row(3)));
    p.Show();
    Rule_Table &write = p.Write();
    write.Set_Cell(W::OnChange, 2, u"Y"_s);
    write.Set_Cell(W::OnCMD, 2, u"Y"_s);

    // Copy in the read table, paste in the write table: nothing copied there.
    p.page->ACG_Modbus_Read->Select_Row(1);
    p.page->Btn_CopyRow->click();
    EXPECT_TRUE(p.page->Do_Copy_In_Read);
    p.page->PC_Modbus->setCurrentIndex(1);
    p.page->ACG_Modbus_Write->Select_Row(5);
    p.page->Btn_PasteRow->click();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Error!!! Copy a valid row before Paste it"_s});
    EXPECT_TRUE(write.Cell(W::IP_Address, 5).isEmpty());

    // Copy in the write table clears the read table's flag; the paste carries the hidden cells.
    p.page->ACG_Modbus_Write->Select_Row(2);
    p.page->Btn_CopyRowClick();
    EXPECT_TRUE(p.page->Do_Copy_In_Write);
    EXPECT_FALSE(p.page->Do_Copy_In_Read);
    p.page->ACG_Modbus_Write->Select_Row(6);
    p.page->Btn_PasteRowClick();
    for (int c = 1; c < W::Column_Count; ++c)
        EXPECT_EQ(write.Cell(c, 6), write.Cell(c, 2)) << c;

    // Insert at row 2 moves every cell, hidden ones included, and leaves an empty row.
    p.page->ACG_Modbus_Write->Select_Row(2);
    p.page->Btn_InsRow->click();
    EXPECT_EQ(write.Cell(W::Mnemonic, 3), u"w2"_s);
    EXPECT_EQ(write.Cell(W::Swap, 3), u"Y"_s);
    EXPECT_EQ(write.Cell(W::OnChange, 3), u"Y"_s);
    EXPECT_EQ(write.Cell(W::Mnemonic, 4), u"w3"_s);
    for (int c = 1; c < W::Column_Count; ++c)
        EXPECT_TRUE(write.Cell(c, 2).isEmpty()) << c;
    EXPECT_EQ(write.Cell(W::N, 2), u"2"_s);
    EXPECT_EQ(p.page->ACG_Modbus_Write->Table_Model()->data(p.page->ACG_Modbus_Write->Table_Model()->index(2, W::Mnemonic)),
              u"w2"_s);

    // Delete asks with the row number; No keeps the table, Yes moves the rows up.
    p.boxes.Clear();
    p.boxes.Answer({false, true});
    p.page->Btn_DelRow->click();
    EXPECT_EQ(write.Cell(W::Mnemonic, 3), u"w2"_s);
    p.page->Btn_DelRow->click();
    EXPECT_EQ(p.boxes.Texts(),
              (QStringList{u"Are you sure to delete the Row number 2"_s, u"Are you sure to delete the Row number 2"_s}));
    EXPECT_EQ(write.Cell(W::Mnemonic, 2), u"w2"_s);
    EXPECT_EQ(write.Cell(W::OnCMD, 2), u"Y"_s);
    // The read table was never touched.
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 2), u"r2"_s);
    EXPECT_TRUE(p.Read().Cell(R::IP_Address, 3).isEmpty());
}

} // namespace
