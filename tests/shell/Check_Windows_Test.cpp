/*
 * Drives the program's windows through a check of the rules and follows the result to the problem
 * list, the rule page, the byte map and the Step 5 question. Project files go into a temporary
 * folder, a main window button is pressed, and the recording runner hands a shown dialog to the
 * test's Answer function, which plays the user. Files must be on disk before Program_Windows is
 * built, and Answer must be set before the press. Grid rows count from 1, while the map's owners
 * count from 0.
 */
#include "common/Rule_Table_View.h"
#include "common/UData_Map.h"
#include "common/UProblems_List.h"
#include "pages/dali/DALI_Tables.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "shell/Program_Windows.h"

#include "Fake_Clock.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"

#include <QFile>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A point takes two bytes here, so a rule fills Position to Position + 2 * NPoint - 1: position 0
// with 4 points gives bytes 0-7, position 6 with 2 points gives 6-9. The arguments enter the XML
// without escaping, so pass plain digits.
QByteArray Read_Row(const char *position, const char *npoint, const char *address)
{
    return QByteArray(
               "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
               "Address=\"") +
           address + "\" NPoint=\"" + npoint + "\" PollTime=\"1000\" MaxError=\"3\" Position=\"" + position +
           "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"\"/>";
}

// Two read rules that fill the same bytes 6 and 7: a warning, no error.
const QByteArray Overlap = "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row("0", "4", "0") +
                           Read_Row("6", "2", "100") +
                           "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>";

// NumBytes counts bytes, unlike NPoint in Read_Row: position 10 with 2 bytes fills 10-11 and
// position 11 with 1 byte fills 11, which leaves byte 11 shared.
QByteArray DALI2_Rule(const char *position, const char *num_bytes)
{
    return QByteArray("<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Light Sensor\" ChannelNumber=\"4\" "
                      "Instance=\"0\" Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"0 - None\" "
                      "Position=\"") +
           position + "\" NumBytes=\"" + num_bytes + "\" Mnemonic=\"\"/>";
}

// Two sensors on byte 11.
const QByteArray DALI2_Overlap = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>" +
                                 DALI2_Rule("10", "2") + DALI2_Rule("11", "1") +
                                 "</DALI2_SetAccess_Rules></DALI2_Access>";

// A program started on one project; an empty argument leaves that rule file out. The fakes are
// members so that a test can script them before a press and read them after it. windows is
// declared last and so destroyed first, before the objects it was built on.
struct Checked_Program
{
    explicit Checked_Program(const QByteArray &modbus_file, const QByteArray &dali2_file = {})
    {
        if (!dali2_file.isEmpty())
            folder.Write(u"PROJECTS/Plant A/DALI2_Access.xml"_s, dali2_file);
        folder.Write(u"Tessera.xml"_s, "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                                       "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>");
        // Writing this file is what makes the bin folder, where the compiled image goes.
        folder.Write(u"PROJECTS/Plant A/bin/.keep"_s, "");
        if (!modbus_file.isEmpty())
            folder.Write(u"PROJECTS/Plant A/ModbusTCPM_SetAccess.xml"_s, modbus_file);
        // Built last, because the start reads the settings and takes up Plant A when its folder is
        // there.
        windows = std::make_unique<Program_Windows>(state, boxes, runner, clock, folder.Path());
    }

    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    Recording_Runner runner;
    std::unique_ptr<Program_Windows> windows;
};

} // namespace

// Check lists the overlap; a double click on it opens the page at the later rule's Position cell.
TEST(Check_Windows, Double_Click_Opens_The_Page_At_The_Cell)
{
    struct Case
    {
        const char *name;
        QByteArray modbus, dali2;
        bool dali_page;
    };
    const Case cases[] = {{"two Modbus read rules", Overlap, {}, false},
                          {"two DALI-2 set access rules", {}, DALI2_Overlap, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Checked_Program p(c.modbus, c.dali2);
        TFProblems_List &list = p.windows->Problems_List();
        TFModbus_TCP_Master_Set_Access &modbus = p.windows->Modbus_Set_Access();
        TFDALI_Access &dali = p.windows->DALI_Access();
        // Filled in while the page is shown, since it is hidden again before the checks run. If
        // the page never opens, row stays 0 and the check for row 2 fails.
        QWidget *tab = nullptr;
        int row = 0;
        int column = 0;
        p.runner.Answer = [&](QDialog &dialog) {
            if (&dialog == &list) {
                list.show();
                // Forces the layout now; without it the view may not have placed its items yet,
                // and the rectangle to click could be empty.
                list.LV_Problems->doItemsLayout();
                QTreeWidgetItem *item = list.LV_Problems->topLevelItem(0);
                EXPECT_NE(item, nullptr);
                // ASSERT cannot be used here, as it returns nothing from a lambda that must return
                // int, so the null item is left by hand.
                if (!item)
                    return int(QDialog::Rejected);
                const QRect rect = list.LV_Problems->visualItemRect(item);
                // A double click as the system delivers it: a click, then the second press.
                QTest::mouseClick(list.LV_Problems->viewport(), Qt::LeftButton, {}, rect.center());
                QTest::mouseDClick(list.LV_Problems->viewport(), Qt::LeftButton, {}, rect.center());
                list.hide();
            } else if (&dialog == &modbus) {
                modbus.show();
                tab = modbus.PC_Modbus->currentWidget();
                row = modbus.ACG_Modbus_Read->Current_Row();
                column = modbus.ACG_Modbus_Read->Current_Column();
                modbus.hide();
            } else if (&dialog == &dali) {
                dali.show();
                tab = dali.PC_DALI->currentWidget();
                row = dali.ASG->Current_Row();
                column = dali.ASG->Current_Column();
                dali.hide();
            }
            return int(QDialog::Rejected);
        };
        p.windows->Main().Btn_Click(Main_Button::Check);

        ASSERT_EQ(list.Rows().size(), 1);
        EXPECT_EQ(list.Rows()[0].Severity, Problem_List_Row::Level::Warning);
        EXPECT_EQ(list.Rows()[0].Message,
                  c.dali_page ? u"Rows 1-2 fill the same bytes 11"_s : u"Rows 1-2 fill the same bytes 6-7"_s);
        ASSERT_EQ(p.runner.Shown.size(), 2u);
        if (c.dali_page) {
            EXPECT_EQ(p.runner.Shown[1], &dali);
            EXPECT_EQ(tab, dali.TS_Set_Access);
            EXPECT_EQ(column, int(Rule_Col::Position));
        } else {
            EXPECT_EQ(p.runner.Shown[1], &modbus);
            EXPECT_EQ(tab, modbus.TS_Modbus_Read);
            EXPECT_EQ(column, int(Modbus::Read::Position));
        }
        // Row 1 is the first rule, so 2 is the later one of the pair.
        EXPECT_EQ(row, 2);
    }
}

// The rule dialog's map shows its tables as they stand, before they are saved.
TEST(Check_Windows, Map_From_The_Rule_Dialog_Shows_Unsaved_Rules)
{
    Checked_Program p("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row("0", "4", "0") +
                      "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    TFModbus_TCP_Master_Set_Access &page = p.windows->Modbus_Set_Access();
    TFData_Map &map = p.windows->Data_Map();
    page.show();
    // The edit goes into the table and not into the file: position 20 with 4 points moves the rule
    // from bytes 0-7 to 20-27. Tables_Changed is called by hand because no editor took part.
    page.Read_Table().Set_Cell(Modbus::Read::Position, 1, u"20"_s);
    page.Tables_Changed();
    int opened = 0;
    p.runner.Answer = [&](QDialog &dialog) {
        EXPECT_EQ(&dialog, &map);
        ++opened;
        // Byte 0 belongs to the rule as saved and must be free now; byte 27 is the last byte of
        // the moved rule, whose owner index is 0.
        EXPECT_TRUE(map.Canvas->Owners(0, 0).empty());
        EXPECT_EQ(map.Canvas->Owners(0, 27), (std::vector<int>{0}));
        return int(QDialog::Rejected);
    };
    page.Btn_Map->click();
    page.hide();
    EXPECT_EQ(opened, 1);
}

// With warnings only, Step 5 asks, naming the warning; No stops before the image and shows the
// list, Yes compiles and opens the update dialog.
TEST(Check_Windows, Step_5_With_Warnings_Asks_Whether_To_Go_On)
{
    // Each answer gets a new program, so the image of one pass cannot be seen by the other.
    for (const bool go_on : {false, true}) {
        SCOPED_TRACE(go_on);
        Checked_Program p(Overlap);
        p.boxes.Answer({go_on});
        p.windows->Main().Btn_Click(Main_Button::Update_Device);
        ASSERT_EQ(p.boxes.shown.size(), 1u);
        EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Question_Box);
        const QString question = p.boxes.shown[0].text;
        EXPECT_TRUE(question.startsWith(p.state.Texts.Text(1522))) << question.toStdString();
        EXPECT_TRUE(question.contains(u"Rows 1-2 fill the same bytes 6-7"_s)) << question.toStdString();
        EXPECT_TRUE(question.endsWith(p.state.Texts.Text(1523)));
        EXPECT_EQ(QFileInfo::exists(p.state.Image_File()), go_on);
        ASSERT_EQ(p.runner.Shown.size(), 1u);
        // The comparison is true when the list was shown, which is expected after No; after Yes
        // the single dialog must be another one.
        EXPECT_EQ(p.runner.Shown[0] == &p.windows->Problems_List(), !go_on);
    }
}

// Stopped by errors, Step 5 says in the list that the update did not start, with the count.
TEST(Check_Windows, Step_5_Stopped_By_Errors_Says_The_Update_Did_Not_Start)
{
    // Position 126 with 4 points would run to byte 133. The check counts this as an error and not
    // a warning, so no question is asked.
    Checked_Program p("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row("126", "4", "0") +
                      "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    p.windows->Main().Btn_Click(Main_Button::Update_Device);
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.state.Image_File()));
    ASSERT_EQ(p.runner.Shown.size(), 1u);
    EXPECT_EQ(p.runner.Shown[0], &p.windows->Problems_List());
    EXPECT_TRUE(p.windows->Problems_List().L_Summary->text().startsWith(p.state.Texts.Text(1520)))
        << p.windows->Problems_List().L_Summary->text().toStdString();
}

// The map from the list draws the overlap hatched, names both rules in the hint, and a click
// opens the page at the rule.
TEST(Check_Windows, Map_Shows_The_Overlap_And_Opens_The_Rule)
{
    Checked_Program p(Overlap);
    TFData_Map &map = p.windows->Data_Map();
    TFModbus_TCP_Master_Set_Access &page = p.windows->Modbus_Set_Access();
    int page_row = 0;
    // Called along a chain: the list presses its map button, the map gets a click, and the page
    // reports its current row.
    p.runner.Answer = [&](QDialog &dialog) {
        if (&dialog == &p.windows->Problems_List()) {
            p.windows->Problems_List().Btn_Map->click();
        } else if (&dialog == &map) {
            map.show();
            EXPECT_EQ(map.Canvas->Owners(0, 6), (std::vector<int>{0, 1}));
            EXPECT_EQ(
                map.Canvas->Hint_At(0, 7),
                u"7\nRows 1-2 fill the same bytes 6-7\nModbus_Read row 1: bytes 0-7\nModbus_Read row 2: bytes 6-9"_s);
            // Byte 9 belongs to the second rule alone (6-9), so the click has one possible target;
            // bytes 6 and 7 have two.
            QTest::mouseClick(map.Canvas, Qt::LeftButton, {}, map.Canvas->Cell_Rect(0, 9).center());
            map.hide();
        } else if (&dialog == &page) {
            page.show();
            page_row = page.ACG_Modbus_Read->Current_Row();
            page.hide();
        }
        return int(QDialog::Rejected);
    };
    p.windows->Main().Btn_Click(Main_Button::Check);
    EXPECT_EQ(page_row, 2);
}

// Each cell shows the first rule in row order that fills it, however the rules lie over one
// another; the overlaps are hatched, and the hint gives the check's warning and the first ten rules.
TEST(Check_Windows, Map_Cells_Show_The_First_Rule_And_The_Overlap_Warning)
{
    Map_Area area;
    area.Size = 16;
    const auto span = [](int first, int last) {
        Map_Span s;
        s.First = first;
        s.Last = last;
        s.Hint = u"bytes %1-%2"_s.arg(first).arg(last);
        return s;
    };
    // Row order differs from position order: byte 4 lies in spans 0 and 1, byte 6 in spans 0 and
    // 2, and span 0 must win both. The span 14-40 runs past the 16 bytes of the area, so it shows
    // at 14 and 15 alone.
    area.Spans = {span(4, 7), span(0, 5), span(6, 9), span(14, 40)};
    // Eleven equal spans at indices 4 to 14, which are rows 5-15: one more than the hint lists.
    for (int i = 0; i < 11; ++i)
        area.Spans << span(12, 12);
    area.Overlaps = {{4, 7, u"Rows 1-3 fill the same bytes 4-7"_s}, {12, 12, u"Rows 5-15 fill the same bytes 12"_s}};
    Data_Map_Canvas canvas;
    canvas.Set_Areas({area});
    std::vector<int> first;
    std::vector<int> hatched;
    for (int b = 0; b < 16; ++b) {
        first.push_back(canvas.First_Owner(0, b));
        hatched.push_back(canvas.Overlapped(0, b));
    }
    // -1 marks a byte that no span fills. Byte 8 shows span 2, since span 0 ends at 7, and byte 12
    // shows index 4, the first of the eleven.
    EXPECT_EQ(first, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 2, 2, -1, -1, 4, -1, 3, 3}));
    EXPECT_EQ(hatched, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(canvas.Hint_At(0, 9), u"9\nbytes 6-9"_s);
    const QStringList hint = canvas.Hint_At(0, 12).split(u'\n');
    // One line for the byte, one for the warning and ten for rules make 12; the eleventh rule on
    // this byte is left out.
    ASSERT_EQ(hint.size(), 12);
    EXPECT_EQ(hint[1], u"Rows 5-15 fill the same bytes 12"_s);
    EXPECT_EQ(hint[2], u"bytes 12-12"_s);
}
