#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Rule_Table_Filter.h"
#include "common/Table_Filter_Bar.h"
#include "common/Table_Undo.h"
#include "language/Language_File.h"
#include "common/Title_Panel.h"
#include "common/Window_Runner.h"
#include "config/Configuration_Check.h"
#include "config/Data_Areas.h"
#include "image/Image_Compiler.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "Ordinary_Texts.h"
#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QClipboard>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace R = Modbus::Read;
namespace W = Modbus::Write;

namespace {

const QString File_Name = u"ModbusTCPM_SetAccess.xml"_s;

// The remainder keeps Position within the 128 input bytes, 0 to 127, so the rule passes the page's
// check; row 128 would get 0.
QByteArray Read_Row(int n, const QByteArray &extra = {})
{
    return "<row Enable=\"Y\" IP_Address=\"10.0.0." + QByteArray::number(n) +
           "\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"8\" PollTime=\"100\" "
           "MaxError=\"3\" Position=\"" +
           QByteArray::number(n % 128) + "\" Bit=\"0\" Swap=\"N\"" + extra + " Mnemonic=\"r" + QByteArray::number(n) +
           "\"/>";
}

// The number goes unchanged into the position and the mnemonic, which identify the row. The
// address takes the remainder to stay within one byte: 519 gives 10.0.1.19.
QByteArray Write_Row(int n)
{
    return "<row Enable=\"Y\" IP_Address=\"10.0.1." + QByteArray::number(n % 250) +
           "\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
           "OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"" +
           QByteArray::number(n) + "\" Bit=\"0\" Swap=\"Y\" Mnemonic=\"w" + QByteArray::number(n) + "\"/>";
}

// Also the form in which tests expect to find an untouched file again, byte for byte.
QByteArray Rule_File(const QByteArray &read_rows, const QByteArray &write_rows)
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" +
           write_rows + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
}

// The page with an active configuration in a temporary folder.
struct Page
{
    // Does not show the page, so a test can still write the rule file or change the configuration
    // before the first load.
    Page()
    {
        context.Activate(folder.Path(), u"Plant"_s);
        page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
    }

    void Write_File(const QByteArray &bytes) { folder.Write(File_Name, bytes); }
    QByteArray File() const { return folder.Read(File_Name); }
    // Each call loads the file again. The pending events are run so that what the page does on
    // being shown is done before the test goes on.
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
    // Refers into context and so has to follow it.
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
    EXPECT_EQ(QString(page.Btn_OK->text()).remove(u'&'), u"T1102"_s);
    EXPECT_EQ(QString(page.Btn_Cancel->text()).remove(u'&'), u"T1103"_s);
    EXPECT_EQ(QString(page.Btn_DelRow->text()).remove(u'&'), u"T1104"_s);
    EXPECT_EQ(QString(page.Btn_InsRow->text()).remove(u'&'), u"T1105"_s);
    EXPECT_EQ(QString(page.Btn_CopyRow->text()).remove(u'&'), u"Copy Row"_s);
    EXPECT_EQ(QString(page.Btn_PasteRow->text()).remove(u'&'), u"Paste Row"_s);
    EXPECT_EQ(page.PC_Modbus->tabText(0), u"T1106"_s);
    EXPECT_EQ(page.PC_Modbus->tabText(1), u"T1107"_s);

    // The views take their model when they are first shown or asked for their cells.
    page.ACG_Modbus_Read->Attach_Model();
    page.ACG_Modbus_Write->Attach_Model();
    const int read_widths[] = {40, 50, 101, 45, 55, 100, 55, 45, 60, 64, 60, 60, 40, 200};
    const int write_widths[] = {40, 50, 101, 45, 55, 100, 55, 45, 60, 66, 56, 62, 55, 55, 40, 212};
    ASSERT_EQ(page.ACG_Modbus_Read->Table_Model()->columnCount(), 14);
    ASSERT_EQ(page.ACG_Modbus_Write->Table_Model()->columnCount(), 16);
    // The designed widths, wider where a title or a usual value needs more.
    for (int c = 0; c < 14; ++c) {
        EXPECT_GE(page.ACG_Modbus_Read->columnWidth(c), read_widths[c]) << c;
        EXPECT_GE(page.ACG_Modbus_Read->columnWidth(c),
                  page.ACG_Modbus_Read->Title_Text_Width(p.Read().Column(c).Title))
            << c;
        EXPECT_FALSE(page.ACG_Modbus_Read->isColumnHidden(c)) << c;
        EXPECT_EQ(page.ACG_Modbus_Read->Table_Model()->headerData(c, Qt::Horizontal).toString(),
                  u"T%1"_s.arg(1108 + c));
    }
    for (int c = 0; c < 16; ++c) {
        EXPECT_GE(p.Write().Column(c).Width, write_widths[c]) << c;
        EXPECT_EQ(page.ACG_Modbus_Write->isColumnHidden(c), c == 9 || c == 10) << c;
        EXPECT_EQ(page.ACG_Modbus_Write->Table_Model()->headerData(c, Qt::Horizontal).toString(),
                  u"T%1"_s.arg(1122 + c));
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
    // Leaves the write tab in front so that the return to the first tab on the next showing can be
    // seen.
    p.page->PC_Modbus->setCurrentIndex(1);
    // What a previous showing may have left behind.
    p.Read().Set_Cell(R::Mnemonic, 400, u"left over"_s);
    p.Write().Set_Cell(W::OnChange, 300, u"Y"_s);
    p.Write().Set_Cell(W::Enable, 5, u"N"_s);
    // A read-only mark is one more thing that preparing has to clear, besides the cell texts and
    // the copy flags.
    p.Read().Set_Read_Only(R::Port, 7, true);
    p.page->Do_Copy_In_Read = true;
    p.page->Do_Copy_In_Write = true;
    p.page->hide();

    p.Show();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 0);
    EXPECT_EQ(p.page->NByte_IN, 128);
    EXPECT_EQ(p.page->NByte_OUT, 1540);
    // The choices count from 0, so 128 bytes end at "127" and 1540 at "1539".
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
            // Column 0 is left out: it holds the row number and is not for the user to edit.
            for (int c = 1; c < table->Column_Count(); ++c)
                ASSERT_FALSE(table->Read_Only(c, row)) << c << "," << row;
            // The file fills two read rows and one write row, so from row 3 on both tables must be
            // empty except for the number and Enable.
            if (row > 2) {
                for (int c = 2; c < table->Column_Count(); ++c)
                    ASSERT_TRUE(table->Cell(c, row).isEmpty()) << c << "," << row;
            }
        }
    }
}

// Each ordinary mnemonic typed into a read rule and a write rule is saved by OK without a
// question, compiles, passes the check of the whole configuration, and shows again as typed.
TEST(Modbus_Page, Ordinary_Mnemonics_Typed_And_Saved_Compile_And_Show_Again_As_Typed)
{
    Page p;
    for (const QString &mnemonic : Ordinary_Mnemonics()) {
        SCOPED_TRACE(mnemonic.toStdString());
        p.Write_File(Rule_File(Read_Row(1), Write_Row(1)));
        p.boxes.Clear();
        p.Show();
        p.page->PC_Modbus->setCurrentWidget(p.page->TS_Modbus_Read);
        Type_Into_Cell(p.page->ACG_Modbus_Read, R::Mnemonic, 1, mnemonic);
        p.page->PC_Modbus->setCurrentWidget(p.page->TS_Modbus_Write);
        Type_Into_Cell(p.page->ACG_Modbus_Write, W::Mnemonic, 1, mnemonic);
        ASSERT_EQ(p.Read().Cell(R::Mnemonic, 1), mnemonic);
        ASSERT_EQ(p.Write().Cell(W::Mnemonic, 1), mnemonic);
        p.OK();
        EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
        ASSERT_FALSE(p.page->isVisible());
        Expect_Compiles_And_Checks(p.folder.Path(), mnemonic);
        p.Show();
        EXPECT_EQ(p.Read().Cell(R::Mnemonic, 1), mnemonic);
        EXPECT_EQ(p.Write().Cell(W::Mnemonic, 1), mnemonic);
        EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
        p.page->hide();
    }
}

TEST(Modbus_Page, Cancel_Escape_And_Close_Box_Write_Nothing_And_Reopen_Shows_The_File)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1));
    p.Write_File(file);
    for (int way = 0; way < 3; ++way) {
        p.Show();
        // Written past the model, so the page does not take it for an edit and leaves without a
        // question. Leaving_After_An_Edit_Asks_First covers the other case.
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
        // Showing again must bring back the file's cells and drop the unsaved ones.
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
    // One above the limit of 123 registers that Modbus allows in a single write.
    p.Write().Set_Cell(W::NPoint, 2, u"124"_s);
    p.page->Tables_Changed();
    p.OK();
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Error row 2!! [Modbus Write] NPoint must be between 1 and 123"_s});
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_EQ(p.File(), file);
    // The page was on the read tab. The failure brings the write tab to the front and puts the
    // cursor on the cell it names.
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 1);
    EXPECT_EQ(p.page->ACG_Modbus_Write->Current_Row(), 2);
    EXPECT_EQ(p.page->ACG_Modbus_Write->Current_Column(), W::NPoint);

    p.boxes.Clear();
    // The limit itself passes, and the same page can then be saved without reopening it.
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
    // Follows the change of folder so that the page's files are looked for in the folder that does
    // not exist.
    p.context.Configuration.Set_Files();
    p.Show();
    p.Read().Set_Cell(R::IP_Address, 1, u"10.0.0.1"_s);
    // The rule has an address and nothing else. Being disabled it gets through the checks, so OK
    // reaches the save, which is what has to fail here.
    p.Read().Set_Cell(R::Enable, 1, u"N"_s);
    p.OK();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_TRUE(p.boxes.Last().contains(u"ModbusTCPM_SetAccess.xml cannot be written: "_s))
        << p.boxes.Last().toStdString();
    EXPECT_TRUE(p.page->isVisible());
    // What was entered is still there, so the user can save once the cause is removed.
    EXPECT_EQ(p.Read().Cell(R::IP_Address, 1), u"10.0.0.1"_s);
}

// The opening of the question; a list of what changes follows it in the box.
const QString Not_Whole_Question =
    u"ModbusTCPM_SetAccess.xml was not read whole: saving replaces it with what this page shows. Save anyway?"_s;

// Reads a sample file from the test data. It returns no bytes when the file cannot be opened,
// which the loop over the causes checks before using them.
QByteArray Cause(const QString &name)
{
    QFile file(QStringLiteral(TESSERA_TEST_DATA "/fuzz/modbus_rule_file/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The image of a folder holding only this Modbus file; empty when the compilation stops.
QByteArray Image_Of(const QByteArray &modbus_file)
{
    Temp_Folder folder;
    folder.Write(File_Name, modbus_file);
    Image_Compiler compiler;
    // The result is not looked at here: a caller compares images and has to rule out the empty one
    // itself.
    compiler.Compile_Image(Image_Sources::In_Folder(folder.Path()));
    return compiler.Image();
}

// Every file that once read otherwise on the page than in the image, or lost something on OK,
// opened and closed with OK and every question answered No: the page saves only what keeps the
// image, and where the image would change or the file was not read whole, it asks first and
// leaves the file byte for byte.
TEST(Modbus_Page, OK_Without_An_Edit_Keeps_The_Image_Or_Asks_For_Each_Cause)
{
    struct Case
    {
        const char *File;
        // Saves closes the page without a box and keeps the image. Asks shows the question,
        // Refuses an error box from the checks; both leave the page open and the file as it was.
        enum { Saves, Asks, Refuses } Outcome;
    };
    const Case cases[] = {
        {"enable_lower_y.xml", Case::Saves},
        {"enable_blanks_and_yes.xml", Case::Saves},
        {"enable_missing.xml", Case::Saves},
        {"type_other_case.xml", Case::Saves},
        {"type_with_blank.xml", Case::Refuses},
        {"write_input_register.xml", Case::Refuses},
        {"swap_blank_and_lower.xml", Case::Saves},
        {"coil_bit_x.xml", Case::Refuses},
        {"register_bit_empty.xml", Case::Saves},
        {"register_bit_missing.xml", Case::Asks},
        {"npoint_missing.xml", Case::Refuses},
        {"port_missing.xml", Case::Saves},
        {"root_after_comment.xml", Case::Asks},
        {"root_after_instruction.xml", Case::Asks},
        {"not_utf8.xml", Case::Asks},
        {"unknown_attribute.xml", Case::Asks},
        {"unknown_third_section.xml", Case::Asks},
        {"comment_between_rows.xml", Case::Asks},
        {"rule_in_place_of_row.xml", Case::Asks},
        {"write_section_missing.xml", Case::Asks},
        {"not_well_formed.xml", Case::Asks},
        {"rows_beyond_table.xml", Case::Asks},
        {"row_after_empty_address.xml", Case::Asks},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // A new page and folder for each file, so nothing carries over from the one before.
        Page p;
        const QByteArray file = Cause(QString::fromLatin1(c.File));
        ASSERT_FALSE(file.isEmpty());
        p.Write_File(file);
        p.Show();
        // Drops what was reported while loading, so that the boxes counted below come from OK
        // alone.
        p.boxes.Clear();
        p.OK();
        if (c.Outcome == Case::Saves) {
            EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
            EXPECT_FALSE(p.page->isVisible());
            EXPECT_EQ(Image_Of(p.File()), Image_Of(file));
            // Two compilations that both stopped would also give equal images, both empty; this
            // makes the comparison above mean something.
            EXPECT_FALSE(Image_Of(file).isEmpty());
            continue;
        }
        ASSERT_EQ(p.boxes.shown.size(), 1u);
        EXPECT_EQ(p.boxes.shown[0].kind, c.Outcome == Case::Asks ? Scripted_Message_Boxes::Shown::Question_Box
                                                                 : Scripted_Message_Boxes::Shown::Error_Box);
        EXPECT_TRUE(p.page->isVisible());
        EXPECT_EQ(p.File(), file);
    }
}

// The question names what OK would lose or change, the first few of it.
TEST(Modbus_Page, The_Save_Question_Names_What_Changes_And_Yes_Saves)
{
    Page p;
    // Adds an attribute that the page does not know to a file that already has too many rows, so
    // that one question has two causes to name.
    p.Write_File(Cause(u"rows_beyond_table.xml"_s)
                     .replace("<row Enable=\"N\" IP_Address=\"10.0.0.3\"/>",
                              "<row Enable=\"N\" IP_Address=\"10.0.0.3\" Note=\"x\"/>"));
    p.Show();
    p.boxes.Clear();
    p.boxes.Answer({true});
    p.OK();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    const QString question = p.boxes.Last();
    // Tested as a beginning and by two fragments, which leaves the wording and order of the single
    // reasons open.
    EXPECT_TRUE(question.startsWith(Not_Whole_Question + u"\n\nWhat will change or be lost:\n- "_s))
        << question.toStdString();
    EXPECT_TRUE(question.contains(u"attribute Note"_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"3 were not loaded"_s)) << question.toStdString();
    EXPECT_FALSE(p.page->isVisible());
    // The three rows beyond the table are gone after Yes, as the question said.
    EXPECT_EQ(p.File().count("<row "), 512);

    // The file now holds what the page showed: the next OK does not ask.
    p.Show();
    p.boxes.Clear();
    p.OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
}

// The tables show what the gateway does with the texts, and the page names each text that
// means other than it looks, once, in one box.
TEST(Modbus_Page, Shows_What_The_Gateway_Does_And_Names_What_Reads_Otherwise)
{
    Page p;
    p.Write_File(Cause(u"enable_blanks_and_yes.xml"_s));
    p.Show();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Warning_Box);
    // One box lists the three rows together, each with the text in quotes as it stands in the
    // file, blanks included. "yes" is not taken for Y, so that rule is skipped.
    EXPECT_EQ(
        p.boxes.Last(),
        p.context.Texts.Text(912) + u"\n\n"_s +
            u"ModbusTCPM_SetAccess.xml, Modbus_Read row 1: Enable \" Y \" reads as Y: the gateway takes the rule\n"
            "ModbusTCPM_SetAccess.xml, Modbus_Read row 2: Enable \"yes\" reads as N: the gateway skips the rule\n"
            "ModbusTCPM_SetAccess.xml, Modbus_Write row 1: Enable \" N \" reads as N: the gateway skips the rule"_s);
    EXPECT_EQ(p.Read().Cell(R::Enable, 1), u"Y"_s);
    EXPECT_EQ(p.Read().Cell(R::Enable, 2), u"N"_s);
    EXPECT_EQ(p.Write().Cell(W::Enable, 1), u"N"_s);

    // A page of its own, so that its cells come from this file alone.
    Page swap;
    swap.Write_File(Cause(u"swap_blank_and_lower.xml"_s));
    swap.Show();
    // Read rules swap on "Y" exactly, write rules on "y" too.
    EXPECT_EQ(swap.Read().Cell(R::Swap, 1), u"N"_s);
    EXPECT_EQ(swap.Read().Cell(R::Swap, 2), u"N"_s);
    EXPECT_EQ(swap.Write().Cell(W::Swap, 1), u"Y"_s);

    Page port;
    port.Write_File(Cause(u"port_missing.xml"_s));
    port.Show();
    // 502 is the standard port of Modbus TCP.
    EXPECT_EQ(port.Read().Cell(R::Port, 1), u"502"_s);
}

// A register rule entered as a user enters it leaves Start Bit empty; it is saved and compiles,
// its start bit 0.
TEST(Modbus_Page, A_Register_Rule_With_An_Empty_Start_Bit_Compiles)
{
    Page p;
    p.Show();
    Rule_Table_Model *model = p.page->ACG_Modbus_Read->Table_Model();
    // Bit and Swap are missing on purpose, and Enable already holds Y from the preparation.
    const std::pair<int, QString> cells[] = {
        {R::IP_Address, u"192.168.1.10"_s}, {R::Port, u"502"_s},    {R::Slave_ID, u"1"_s},
        {R::Type, u"Holding Register"_s},   {R::Address, u"100"_s}, {R::NPoint, u"2"_s},
        {R::PollTime, u"1000"_s},           {R::MaxError, u"3"_s},  {R::Position, u"4"_s},
    };
    for (const auto &[column, text] : cells)
        ASSERT_TRUE(model->setData(model->Cell_Index(column, 1), text, Qt::EditRole));
    p.OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    // The file keeps the cell empty; the 0 comes in when the image is compiled.
    EXPECT_TRUE(p.File().contains("Bit=\"\""));
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path())), QString());
    // Also shows that the empty rows below, whose Enable is Y, do not turn into rules.
    EXPECT_EQ(compiler.Tables().Par.U32(Image::Par::Modbus_Rule_Count), 1u);
    EXPECT_EQ(compiler.Tables().Modbus[0].Function_Code, 3);
    EXPECT_EQ(compiler.Tables().Modbus[0].Bit, 0);
    EXPECT_EQ(compiler.Tables().Modbus[0].Position, 4);
}

// A row typed in with every box left as it shows is written as texts that read as they look:
// the check has nothing to say of it, and the next opening names nothing.
TEST(Modbus_Page, A_New_Row_With_Untouched_Boxes_Is_Written_As_It_Shows)
{
    Page p;
    p.Show();
    const std::pair<int, QString> read_cells[] = {
        {R::IP_Address, u"127.0.0.1"_s}, {R::Port, u"502"_s},
        {R::Slave_ID, u"1"_s},           {R::Type, u"Holding Register"_s},
        {R::Address, u"100"_s},          {R::NPoint, u"2"_s},
        {R::PollTime, u"1000"_s},        {R::MaxError, u"3"_s},
        {R::Position, u"4"_s},           {R::Bit, u"0"_s},
    };
    const std::pair<int, QString> write_cells[] = {
        {W::IP_Address, u"127.0.0.1"_s},
        {W::Port, u"502"_s},
        {W::Slave_ID, u"2"_s},
        {W::Type, u"Coil Status"_s},
        {W::Address, u"7"_s},
        {W::NPoint, u"1"_s},
        {W::PollTime, u"0"_s},
        {W::MaxError, u"3"_s},
        {W::Position, u"9"_s},
        {W::Bit, u"3"_s},
    };
    Rule_Table_Model *read = p.page->ACG_Modbus_Read->Table_Model();
    for (const auto &[column, text] : read_cells)
        ASSERT_TRUE(read->setData(read->Cell_Index(column, 1), text, Qt::EditRole));
    Rule_Table_Model *write = p.page->ACG_Modbus_Write->Table_Model();
    for (const auto &[column, text] : write_cells)
        ASSERT_TRUE(write->setData(write->Cell_Index(column, 1), text, Qt::EditRole));
    p.OK();
    ASSERT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    EXPECT_FALSE(p.File().contains("Swap=\"\"")) << p.File().toStdString();

    for (const Config::Problem &problem : Config::Check_Folder(p.folder.Path(), p.context.Texts, '.'))
        EXPECT_NE(problem.File, File_Name) << problem.Message.toStdString();

    p.page = std::make_unique<TFModbus_TCP_Master_Set_Access>(p.context.Context);
    p.Show();
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    EXPECT_EQ(p.Read().Cell(R::Swap, 1), u"N"_s);
    EXPECT_EQ(p.Write().Cell(W::Swap, 1), u"N"_s);
}

// After an edit Cancel, Escape and the close box ask before dropping it; No keeps the page.
TEST(Modbus_Page, Leaving_After_An_Edit_Asks_First)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1));
    p.Write_File(file);
    const QString question = u"Do you want to exit without saving changes?"_s;
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        p.Show();
        Rule_Table_Model *model = p.page->ACG_Modbus_Write->Table_Model();
        // Set through the model, which makes the page count as edited.
        ASSERT_TRUE(model->setData(model->Cell_Index(W::Mnemonic, 1), u"edited"_s, Qt::EditRole));
        const auto leave = [&] {
            if (way == 0)
                p.page->Btn_Cancel->click();
            else if (way == 1)
                QTest::keyClick(p.page.get(), Qt::Key_Escape);
            else
                p.page->close();
        };
        p.boxes.Clear();
        // One answer for one attempt: the first is refused and the page stays with its edit, then
        // the second leaves.
        p.boxes.Answer({false});
        leave();
        EXPECT_EQ(p.boxes.Texts(), QStringList{question});
        EXPECT_TRUE(p.page->isVisible());
        p.boxes.Answer({true});
        leave();
        EXPECT_FALSE(p.page->isVisible());
        // Yes means leaving without saving, so the file is the same in each of the three rounds.
        EXPECT_EQ(p.File(), file);
    }
    // Without an edit nothing is asked.
    p.Show();
    // The round before ended with an edit that was dropped; showing the page again has to forget
    // that as well.
    p.boxes.Clear();
    p.page->Btn_Cancel->click();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_FALSE(p.page->isVisible());
}

// Insert Row asks before it pushes a last row that holds data off the table.
TEST(Modbus_Page, Insert_Row_Asks_Before_Losing_The_Last_Row)
{
    Page p;
    p.Show();
    // A mnemonic without an address is enough for the last row to count as holding data.
    p.Read().Set_Cell(R::Mnemonic, 512, u"last"_s);
    p.page->ACG_Modbus_Read->Select_Row(5);
    p.boxes.Answer({false});
    p.page->Btn_InsRow->click();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Row 512, the last row, holds data: Insert Row pushes it off the end of "
                                           "the table. Insert anyway?"_s});
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 512), u"last"_s);
    // Enable tells whether a row was inserted: a prepared row has Y there, an inserted one is
    // empty. Y in row 5 after No means that nothing moved.
    EXPECT_EQ(p.Read().Cell(R::Enable, 5), u"Y"_s);
    p.boxes.Answer({true});
    p.page->Btn_InsRow->click();
    // Row 512 now has what was in row 511, which is empty but for its number and Enable.
    EXPECT_TRUE(p.Read().Cell(R::Mnemonic, 512).isEmpty());
    EXPECT_TRUE(p.Read().Cell(R::Enable, 5).isEmpty());
    // An empty last row, its Enable check box aside, goes without a question.
    p.boxes.Clear();
    p.page->Btn_InsRow->click();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Modbus_Page, Rows_Beyond_The_Table_Are_Counted_And_Saving_Asks)
{
    Page p;
    QByteArray write_rows;
    // Numbers 0 to 519 make 520 rows, 8 more than fit. Counting from 0, table row 512 holds w511.
    for (int n = 0; n < 520; ++n)
        write_rows += Write_Row(n);
    const QByteArray file = Rule_File(Read_Row(1), write_rows);
    p.Write_File(file);
    p.Show();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Modbus_Write of ModbusTCPM_SetAccess.xml holds more rows than the table: "
                                           "8 were not loaded."_s});
    EXPECT_EQ(p.Write().Cell(W::Mnemonic, 512), u"w511"_s);
    p.boxes.Clear();
    // The count shown while loading does not settle it: OK would cut the file down to 512 rows, so
    // it asks again.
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
    // Fills row 1 with values that pass the checks, so that the box under test is the question
    // about the end and not an error.
    for (int c : {W::Port, W::Slave_ID, W::Address, W::NPoint, W::PollTime, W::MaxError, W::Position, W::Bit})
        p.Write().Set_Cell(c, 1, u"1"_s);
    p.Write().Set_Cell(W::Type, 1, u"Coil Status"_s);
    // Row 2 has no address and ends the table, so this text in row 3 would be lost on saving.
    p.Write().Set_Cell(W::Mnemonic, 3, u"lost below the end"_s);
    p.boxes.Answer({false});
    p.OK();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"The table ends at row 2, whose key field is empty: the rows below it "
                                           "will not be saved. Save anyway?"_s});
    EXPECT_EQ(p.page->PC_Modbus->currentIndex(), 1);
    EXPECT_TRUE(p.page->isVisible());
    // There was no file before, and after No there must still be none.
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
    // Sets the hidden cells to something other than N, so that a copy or a move that forgot them
    // would show.
    write.Set_Cell(W::OnChange, 2, u"Y"_s);
    write.Set_Cell(W::OnCMD, 2, u"Y"_s);

    // Copy in the read table, paste in the write table: nothing copied there.
    p.page->ACG_Modbus_Read->Select_Row(1);
    p.page->Btn_CopyRow->click();
    EXPECT_TRUE(p.page->Do_Copy_In_Read);
    p.page->PC_Modbus->setCurrentIndex(1);
    p.page->ACG_Modbus_Write->Select_Row(5);
    p.page->Btn_PasteRow->click();
    // Each table has its own copy flag; the row copied on the read tab is no row for this one.
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Error!!! Copy a valid row before Paste it"_s});
    EXPECT_TRUE(write.Cell(W::IP_Address, 5).isEmpty());

    // Copy in the write table clears the read table's flag; the paste carries the hidden cells.
    p.page->ACG_Modbus_Write->Select_Row(2);
    p.page->Btn_CopyRowClick();
    EXPECT_TRUE(p.page->Do_Copy_In_Write);
    EXPECT_FALSE(p.page->Do_Copy_In_Read);
    p.page->ACG_Modbus_Write->Select_Row(6);
    p.page->Btn_PasteRowClick();
    // Starts at 1 because column 0, the row number, belongs to the place and is not copied.
    for (int c = 1; c < W::Column_Count; ++c)
        EXPECT_EQ(write.Cell(c, 6), write.Cell(c, 2)) << c;

    // Insert at row 2 moves every cell, hidden ones included, and leaves an empty row.
    p.page->ACG_Modbus_Write->Select_Row(2);
    p.page->Btn_InsRow->click();
    EXPECT_EQ(write.Cell(W::Mnemonic, 3), u"w2"_s);
    EXPECT_EQ(write.Cell(W::Swap, 3), u"Y"_s);
    EXPECT_EQ(write.Cell(W::OnChange, 3), u"Y"_s);
    EXPECT_EQ(write.Cell(W::Mnemonic, 4), u"w3"_s);
    // Enable is empty as well, so an inserted row differs from a prepared one. Its number is still
    // 2, as the rows are numbered by place.
    for (int c = 1; c < W::Column_Count; ++c)
        EXPECT_TRUE(write.Cell(c, 2).isEmpty()) << c;
    EXPECT_EQ(write.Cell(W::N, 2), u"2"_s);
    // The model counts rows from 0 and the table from 1, so index 2 is row 3. The view must show
    // the move, not just the table.
    EXPECT_EQ(
        p.page->ACG_Modbus_Write->Table_Model()->data(p.page->ACG_Modbus_Write->Table_Model()->index(2, W::Mnemonic)),
        u"w2"_s);

    // Delete asks with the row number; No keeps the table, Yes moves the rows up.
    p.boxes.Clear();
    // The answers are used in order, No for the first click and Yes for the second. Both act on
    // row 2, which is still selected since the insert.
    p.boxes.Answer({false, true});
    p.page->Btn_DelRow->click();
    EXPECT_EQ(write.Cell(W::Mnemonic, 3), u"w2"_s);
    p.page->Btn_DelRow->click();
    EXPECT_EQ(p.boxes.Texts(), (QStringList{u"Are you sure to delete the Row number 2"_s,
                                            u"Are you sure to delete the Row number 2"_s}));
    // Deleting the inserted row undoes the shift: w2 is back in row 2 together with its hidden Y.
    EXPECT_EQ(write.Cell(W::Mnemonic, 2), u"w2"_s);
    EXPECT_EQ(write.Cell(W::OnCMD, 2), u"Y"_s);
    // The read table was never touched.
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 2), u"r2"_s);
    EXPECT_TRUE(p.Read().Cell(R::IP_Address, 3).isEmpty());
}

} // namespace

namespace {

std::vector<std::vector<Rule_Cell>> Cells_Of(const Rule_Table &table)
{
    std::vector<std::vector<Rule_Cell>> rows;
    for (int row = 1; row <= table.Rule_Rows(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < table.Column_Count(); ++column)
            rows.back().push_back(table.Cell_At(column, row));
    }
    return rows;
}

// A Delete Row answered Yes by mistake: Ctrl+Z gives the row back with its hidden cells, Ctrl+Y
// and Ctrl+Shift+Z delete it again; only an edit not undone makes leaving ask.
TEST(Modbus_Page, A_Wrong_Delete_Row_Undone_Gives_Back_Data_And_Hidden_Cells)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1) + Write_Row(2) + Write_Row(3));
    p.Write_File(file);
    p.Show();
    p.page->activateWindow();
    Rule_Table &write = p.Write();
    write.Set_Cell(W::OnChange, 2, u"Y"_s);
    write.Set_Cell(W::OnCMD, 2, u"Y"_s);
    const auto before = Cells_Of(write);
    p.page->PC_Modbus->setCurrentIndex(1);
    p.page->ACG_Modbus_Write->Select_Row(2);
    p.boxes.Answer({true});
    p.page->Btn_DelRow->click();
    ASSERT_EQ(write.Cell(W::Mnemonic, 2), u"w3"_s);
    const auto after = Cells_Of(write);
    EXPECT_EQ(p.page->Undo->Btn_Undo->toolTip(), u"Undo: Delete Row"_s);

    QTest::keyClick(p.page->ACG_Modbus_Write, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Cells_Of(write) == before);
    EXPECT_EQ(write.Cell(W::OnChange, 2), u"Y"_s);
    EXPECT_EQ(p.page->Undo->Btn_Redo->toolTip(), u"Redo: Delete Row"_s);
    EXPECT_FALSE(p.page->Edited());
    QTest::keyClick(p.page->ACG_Modbus_Write, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Cells_Of(write) == after);
    EXPECT_TRUE(p.page->Edited());
    p.page->Undo->Btn_Undo->click();
    QTest::keyClick(p.page->ACG_Modbus_Write, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Cells_Of(write) == after);

    // Undone to where the page was loaded: Cancel asks nothing and the file stays.
    p.page->Undo->Btn_Undo->click();
    p.boxes.Clear();
    p.page->Btn_Cancel->click();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_EQ(p.File(), file);
}

// A block from a spreadsheet, pasted with Ctrl+V at a cell: undone, OK leaves the file as before;
// redone, as after. Text in a number column is flagged as the import flags it; No changes nothing.
TEST(Modbus_Page, A_Pasted_Block_Undone_And_Redone_Leaves_The_File_As_Before_And_After)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1) + Read_Row(2), Write_Row(1)));
    p.Show();
    p.OK();
    const QByteArray before = p.File();
    const QString block = u"Y\t10.0.0.7\t502\t1\tCoil Status\t0\t8\t100\t3\t40\t0\tN\tseven\r\n"
                          u"Y\t10.0.0.8\t503\t1\tCoil Status\t0\t8\t100\t3\t41\t0\tN\t'=eight\r\n"_s;
    const auto paste = [&](const QString &text) {
        QApplication::clipboard()->setText(text);
        p.page->ACG_Modbus_Read->Set_Current_Cell(R::Enable, 3);
        QTest::keyClick(p.page->ACG_Modbus_Read, Qt::Key_V, Qt::ControlModifier);
    };

    p.Show();
    paste(block);
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 4), u"=eight"_s);
    EXPECT_EQ(p.page->Undo->Stack->count(), 1);
    p.OK();
    const QByteArray after = p.File();
    EXPECT_TRUE(after.contains("Mnemonic=\"seven\"") && after.contains("Port=\"503\""));

    p.Write_File(before);
    p.Show();
    paste(block);
    p.page->Undo->Btn_Undo->click();
    p.OK();
    EXPECT_EQ(p.File(), before);
    p.Show();
    paste(block);
    p.page->Undo->Btn_Undo->click();
    p.page->Undo->Btn_Redo->click();
    p.OK();
    EXPECT_EQ(p.File(), after);

    // Onto the pasted rows again with a text in Port: flagged, asked, and No leaves all as it was.
    p.Show();
    const std::vector<std::vector<Rule_Cell>> shown = Cells_Of(p.Read());
    p.boxes.Clear();
    p.boxes.Answer({false});
    paste(QString(block).replace(u"503"_s, u"abc"_s));
    ASSERT_EQ(p.boxes.Texts().size(), 1);
    EXPECT_TRUE(
        p.boxes.Texts()[0].startsWith(u"The pasted block has the problems listed below. Paste it anyway?\n\n"_s));
    EXPECT_TRUE(p.boxes.Texts()[0].contains(u"Port"_s)) << p.boxes.Texts()[0].toStdString();
    EXPECT_TRUE(Cells_Of(p.Read()) == shown);
    EXPECT_FALSE(p.page->Edited());
    // Yes to the problems, then No to overwriting: still nothing.
    p.boxes.Clear();
    p.boxes.Answer({true, false});
    paste(QString(block).replace(u"503"_s, u"abc"_s));
    EXPECT_EQ(p.boxes.Texts().size(), 2);
    EXPECT_EQ(p.boxes.Texts().value(1),
              u"The pasted block overwrites cells that already hold values. Do you want to overwrite them?"_s);
    EXPECT_TRUE(Cells_Of(p.Read()) == shown);

    // Ctrl+C of the two rows gives the block back as it was pasted, the apostrophe included.
    p.page->ACG_Modbus_Read->Select_Row(3);
    p.page->ACG_Modbus_Read->selectionModel()->select(
        p.page->ACG_Modbus_Read->Table_Model()->Cell_Index(R::Mnemonic, 4), QItemSelectionModel::Select);
    QTest::keyClick(p.page->ACG_Modbus_Read, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), block);
}

// The keyboard: Tab from the first cell of a table reaches the next button, Return in a table
// never presses OK, and every button has a shortcut letter of its own, in English and German.
TEST(Modbus_Page, Tab_Leaves_The_Table_Return_Stays_And_Every_Button_Has_Its_Own_Letter)
{
    Page p;
    const QByteArray file = Rule_File(Read_Row(1), Write_Row(1));
    p.Write_File(file);
    p.Show();
    p.page->activateWindow();
    Rule_Table_View *view = p.page->ACG_Modbus_Read;
    view->setFocus();
    view->Set_Current_Cell(R::Enable, 1);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.page->Btn_DelRow);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(p.page->isVisible());
    view->Set_Current_Cell(R::Mnemonic, 1);
    view->edit(view->currentIndex());
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(p.page->isVisible());

    for (const char *language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        if (QByteArray(language) == "Deutsch") {
            ASSERT_TRUE(Apply_Language_File(p.context.Texts, QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng")));
        }
        p.page->Set_Lang();
        QString letters;
        for (QPushButton *button : p.page->findChildren<QPushButton *>()) {
            const qsizetype mark = button->text().indexOf(u'&');
            ASSERT_GE(mark, 0) << button->text().toStdString();
            const QChar letter = button->text()[mark + 1].toLower();
            EXPECT_FALSE(letters.contains(letter)) << button->text().toStdString();
            letters += letter;
        }
        EXPECT_GE(letters.size(), 12);
    }
}

// Find: typed into the bar, the table shows the matching rules with their numbers; Delete Row on
// the row the user clicked deletes that rule; "With problems only" shows the failing rule; a cell
// opened from the problems list that the filter hides is shown again.
TEST(Modbus_Page, A_Filter_Then_Delete_Row_Deletes_The_Row_The_User_Saw)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1) + Read_Row(2) + Read_Row(3) + Read_Row(4) + Read_Row(5), Write_Row(1)));
    p.Show();
    p.page->activateWindow();
    Rule_Table_View *view = p.page->ACG_Modbus_Read;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.page->Find_Read->E_Find);
    QTest::keyClicks(p.page->Find_Read->E_Find, u"R4"_s);
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->data(view->model()->index(0, R::N)).toString(), u"4"_s);

    const QPoint number = view->visualRect(view->model()->index(0, R::N)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, number);
    EXPECT_EQ(view->Current_Row(), 4);
    p.boxes.Answer({true});
    p.page->Btn_DelRow->click();
    EXPECT_EQ(p.boxes.Texts(), QStringList{u"Are you sure to delete the Row number 4"_s});
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 3), u"r3"_s);
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 4), u"r5"_s);
    p.page->Undo->Btn_Undo->click();
    EXPECT_EQ(p.Read().Cell(R::Mnemonic, 4), u"r4"_s);

    // A rule whose port is no number: the only row with problems.
    p.page->Find_Read->E_Find->clear();
    EXPECT_EQ(view->model()->rowCount(), 512);
    view->Table_Model()->Set_Cell(R::Port, 2, u"abc"_s);
    p.page->Find_Read->CB_Problems_Only->setChecked(true);
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->Row_Of(view->model()->index(0, 0)), 2);

    // Opened at a cell the filter hides: every row back, the cell current, the bar cleared.
    p.page->Open_At(u"Modbus_Read"_s, 5, u"Mnemonic"_s);
    EXPECT_EQ(view->Current_Row(), 5);
    EXPECT_EQ(view->Current_Column(), R::Mnemonic);
    EXPECT_FALSE(view->Filter()->Active());
    EXPECT_FALSE(p.page->Find_Read->CB_Problems_Only->isChecked());
}

// Register numbers: 40001 typed in a holding register row gives address 0, kept as 0 in the file;
// the cell shows the number and its hint both forms; the option off shows the address again.
TEST(Modbus_Page, A_Register_Number_40001_Typed_Gives_Address_0)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1), Write_Row(1)));
    p.Show();
    p.page->CB_Register_Numbers->setChecked(true);
    Rule_Table_View *view = p.page->ACG_Modbus_Write;
    p.page->PC_Modbus->setCurrentIndex(1);
    const QModelIndex address = view->View_Index(W::Address, 1);
    EXPECT_EQ(address.data().toString(), u"40001"_s); // the file's address 0
    p.Write().Set_Cell(W::Address, 1, u"7"_s);
    EXPECT_EQ(address.data().toString(), u"40008"_s);
    ASSERT_TRUE(view->model()->setData(address, u"40001"_s));
    EXPECT_EQ(p.Write().Cell(W::Address, 1), u"0"_s);
    EXPECT_EQ(address.data(Qt::ToolTipRole).toString(), u"Register 40001 = address 0"_s);
    // A protocol address typed as such stays one.
    ASSERT_TRUE(view->model()->setData(address, u"12"_s));
    EXPECT_EQ(p.Write().Cell(W::Address, 1), u"12"_s);
    ASSERT_TRUE(view->model()->setData(address, u"40001"_s));
    p.page->CB_Register_Numbers->setChecked(false);
    EXPECT_EQ(address.data().toString(), u"0"_s);
    p.OK();
    EXPECT_TRUE(p.File().contains("Address=\"0\"")) << p.File().toStdString();
}

// Fill: Ctrl+D copies the first selected row down, Ctrl+Shift+D counts on; Position by the bytes
// each rule fills, so the map of the data areas finds no overlap, Address by the points. Each fill
// is one undo step.
TEST(Modbus_Page, Fill_Series_Of_Position_Gives_Rules_Without_Overlap)
{
    Page p;
    p.Write_File(Rule_File(Read_Row(1) + Read_Row(2) + Read_Row(3) + Read_Row(4), Write_Row(1)));
    p.Show();
    Rule_Table &read = p.Read();
    const struct
    {
        const char *type;
        const char *npoint;
        const char *bit;
    } rules[] = {{"Holding Register", "16", "0"},
                 {"Input Status", "12", "4"},
                 {"Coil Status", "8", "0"},
                 {"Input Register", "4", "0"}};
    for (int row = 1; row <= 4; ++row) {
        read.Set_Cell(R::Type, row, QString::fromLatin1(rules[row - 1].type));
        read.Set_Cell(R::NPoint, row, QString::fromLatin1(rules[row - 1].npoint));
        read.Set_Cell(R::Bit, row, QString::fromLatin1(rules[row - 1].bit));
        read.Set_Cell(R::Position, row, u"0"_s);
        read.Set_Cell(R::Address, row, u"100"_s);
    }
    ASSERT_FALSE(Config::Map_Data_Areas(p.page->Shown_Rules(), {})[Config::Area_Kind::Input].Overlaps.empty());

    Rule_Table_View *view = p.page->ACG_Modbus_Read;
    const auto select = [&](int column, int first, int last) {
        view->selectionModel()->select(QItemSelection(view->View_Index(column, first), view->View_Index(column, last)),
                                       QItemSelectionModel::ClearAndSelect);
    };
    select(R::Position, 1, 4);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ((QStringList{read.Cell(R::Position, 1), read.Cell(R::Position, 2), read.Cell(R::Position, 3),
                           read.Cell(R::Position, 4)}),
              (QStringList{u"0"_s, u"32"_s, u"34"_s, u"35"_s}));
    EXPECT_TRUE(Config::Map_Data_Areas(p.page->Shown_Rules(), {})[Config::Area_Kind::Input].Overlaps.empty());
    EXPECT_EQ(p.page->Undo->Stack->count(), 1);

    select(R::Address, 1, 2);
    view->Fill_Series();
    EXPECT_EQ(read.Cell(R::Address, 2), u"116"_s);
    select(R::Mnemonic, 2, 4);
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(read.Cell(R::Mnemonic, 4), u"r2"_s);
    EXPECT_EQ(read.Cell(R::Mnemonic, 1), u"r1"_s); // above the selection: untouched
    p.page->Undo->Btn_Undo->click();
    EXPECT_EQ(read.Cell(R::Mnemonic, 4), u"r4"_s);
    EXPECT_EQ(read.Cell(R::Address, 2), u"116"_s);
    // One row selected fills nothing.
    select(R::Mnemonic, 3, 3);
    EXPECT_FALSE(view->Fill_Down());
    p.OK();
    EXPECT_TRUE(p.File().contains("Position=\"35\"")) << p.File().toStdString();
}

// In every language shipped, each shown column of both tables holds its title whole, Port five
// digits and Type its longest entry.
TEST(Modbus_Page, Every_Title_And_Usual_Value_Fits_In_English_And_German)
{
    Page p;
    for (const char *language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        if (QByteArray(language) == "Deutsch") {
            ASSERT_TRUE(Apply_Language_File(p.context.Texts, QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng")));
        }
        p.page->Set_Lang();
        for (Rule_Table_View *view : {p.page->ACG_Modbus_Read, p.page->ACG_Modbus_Write}) {
            view->Attach_Model();
            const Rule_Table &table = view->Table_Model()->Table();
            for (int c = 0; c < table.Column_Count(); ++c) {
                if (!table.Column(c).Hidden) {
                    EXPECT_GE(view->columnWidth(c), view->Title_Text_Width(table.Column(c).Title))
                        << table.Column(c).Title.toStdString();
                }
            }
        }
        Rule_Table_View *read = p.page->ACG_Modbus_Read;
        EXPECT_GE(read->columnWidth(R::Port), read->Cell_Text_Width(u"65535"_s));
        EXPECT_GT(read->columnWidth(R::Type), read->Cell_Text_Width(u"Holding Register"_s));
        // The cut-text hint, the view's own measure, finds Port whole at five digits.
        p.Show();
        p.Read().Set_Cell(R::Port, 1, u"25517"_s);
        EXPECT_EQ(read->Cut_Cell_Text(R::Port, 1), QString());
        p.page->hide();
    }
}

} // namespace
