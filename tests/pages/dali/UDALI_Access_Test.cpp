/*
 * Tests the DALI Access dialog from outside: each test fills a temporary folder or leaves it
 * empty, shows the dialog, edits through its tables, views or buttons, and then compares cells,
 * message boxes and the bytes of the two XML files. Showing the dialog loads the tables from the
 * folder, and OK checks functions and rules before it writes, so a refused OK has to leave both
 * files as they were. Message boxes are scripted: answers are queued before the click that needs
 * them, and the texts shown are read afterwards. Several tests also compile the folder to an image
 * before and after saving, to prove that rewriting the files does not alter their meaning.
 */
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Table_Undo.h"
#include "common/Title_Panel.h"
#include "image/Image_Compiler.h"
#include "config/DALI2_Access_File.h"
#include "config/Configuration_Check.h"
#include "config/Cross_Checks.h"
#include "config/DALI_Access_File.h"
#include "language/Language_File.h"
#include "pages/dali/DALI_Tables.h"
#include "pages/dali/UDALI_Access.h"
#include "platform/Utf8_Check.h"

#include "Ordinary_Texts.h"
#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class UDALI_Access_Test : public ::testing::Test
{
protected:
    // The folder is made active before the dialog is built, but files may still be written later:
    // the tables are loaded by Open, not here.
    UDALI_Access_Test()
    {
        context.Activate(folder.Path());
        dialog = std::make_unique<TFDALI_Access>(context.Context);
    }

    ~UDALI_Access_Test() override { dialog->hide(); }

    // One real showing: FormShow, then the boxes it queued.
    void Open()
    {
        // show does nothing on a dialog that is already visible, so it is hidden first; that makes
        // a second Open in one test load the files again.
        dialog->hide();
        dialog->show();
        QApplication::processEvents();
    }
    void OK() { dialog->Btn_OK->click(); }

    QByteArray DALI() const { return folder.Read(u"DALI_Access.xml"_s); }
    QByteArray DALI2() const { return folder.Read(u"DALI2_Access.xml"_s); }
    // True only if neither file exists, so it suits tests that start from an empty folder; the
    // others compare bytes.
    bool Nothing_Written() const
    {
        return !QFile::exists(folder.File(u"DALI_Access.xml"_s)) && !QFile::exists(folder.File(u"DALI2_Access.xml"_s));
    }

    // Cells go in from column 1, because column 0 holds the row number. Columns past the end of
    // the list keep what they had.
    static void Put(Rule_Table &table, int row, const QStringList &cells)
    {
        for (int column = 1; column <= cells.size(); ++column)
            table.Set_Cell(column, row, cells[column - 1]);
    }
    // A rule that passes every check of OK by default: function 0 needs no function row, and
    // channel 5 lies within 0 to 63. A test spoils one value to provoke one message.
    void Put_Rule(int row, const QString &channel = u"5"_s)
    {
        Put(dialog->Rule_Table_Data(), row,
            {u"Y"_s, u"Sensor"_s, u"Push Button"_s, channel, u"0"_s, u"0"_s, u"1000"_s, u"5000"_s, u"0 - None"_s,
             u"0"_s, u"1"_s, u"Rule %1"_s.arg(row)});
    }
    // A function that passes the checks and ends its chain, as its next function is 0. Passing a
    // blank condition makes it fail.
    void Put_Function(int row, const QString &condition = u"When Equal to Value"_s)
    {
        Put(dialog->Function_Table(), row,
            {u"Set Out"_s, condition, u"Short Press"_s, u"DALI Group 1"_s, u"254"_s, u"0"_s,
             u"Function %1"_s.arg(row)});
    }

    Temp_Folder folder;
    Test_Context context;
    // A short name for the boxes inside context; it is declared after context, so it binds to a
    // member that already exists.
    Scripted_Message_Boxes &boxes = context.Boxes;
    std::unique_ptr<TFDALI_Access> dialog;
};

TEST_F(UDALI_Access_Test, Lays_Out_The_Title_Tabs_And_The_Button_Bar_Of_Each_Tab)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), u"DALI Access"_s);
    EXPECT_EQ(dialog->P_Title->Description(), u"Select the DALI Device Present in the  Network"_s);
    EXPECT_EQ(dialog->P_Title->Code_Label()->text(), u"KQ30417"_s);
    EXPECT_EQ(dialog->size(), QSize(1200, 496));
    ASSERT_EQ(dialog->PC_DALI->count(), 3);
    EXPECT_EQ(dialog->PC_DALI->tabText(0), u"Select Device"_s);
    EXPECT_EQ(dialog->PC_DALI->tabText(1), u"Set Access"_s);
    EXPECT_EQ(dialog->PC_DALI->tabText(2), u"Functions"_s);

    EXPECT_EQ(dialog->Btn_OK->x(), 16);
    EXPECT_EQ(dialog->Btn_Cancel->x(), 134);
    EXPECT_TRUE(dialog->Btn_SelectAll->isVisible());
    EXPECT_EQ(dialog->Btn_SelectAll->x(), 252);
    EXPECT_EQ(dialog->Btn_ClearAll->x(), 370);
    EXPECT_FALSE(dialog->Btn_Delete_Row->isVisible());

    for (QWidget *tab : {dialog->TS_Set_Access, dialog->TS_Functions}) {
        dialog->PC_DALI->setCurrentWidget(tab);
        EXPECT_FALSE(dialog->Btn_SelectAll->isVisible());
        EXPECT_FALSE(dialog->Btn_ClearAll->isVisible());
        const QPushButton *row_buttons[] = {dialog->Btn_Delete_Row, dialog->Btn_Insert_Row, dialog->Btn_Copy_Row,
                                            dialog->Btn_Paste_Row};
        // The buttons stand 118 pixels apart from x = 16: 16, 134, 252, 370, 488, 606. Delete Row
        // and Insert Row take the places that Select All and Clear All have on the first tab, so
        // the two sets must never show together.
        const int lefts[] = {252, 370, 488, 606};
        const char *captions[] = {"Delete Row", "Insert Row", "Copy Row", "Paste Row"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(row_buttons[i]->isVisible());
            EXPECT_EQ(row_buttons[i]->x(), lefts[i]);
            // The caption with its shortcut letter marked.
            EXPECT_EQ(QString(row_buttons[i]->text()).remove(u'&'), QString::fromLatin1(captions[i]));
        }
    }

    // The tab of the last showing stays active.
    dialog->reject();
    Open();
    EXPECT_EQ(dialog->PC_DALI->currentWidget(), dialog->TS_Functions);
    EXPECT_TRUE(dialog->Btn_Paste_Row->isVisible());

    const Rule_Table &rules = dialog->Rule_Table_Data();
    // Twelve shown columns after the numbers; the rule's own Event and its row in the file hidden.
    EXPECT_EQ(rules.Column_Count(), 15);
    EXPECT_TRUE(rules.Column_Hidden(Rule_Col::Event));
    EXPECT_TRUE(rules.Column_Hidden(Rule_Col::Origin));
    EXPECT_EQ(rules.Rule_Rows(), 256);
    EXPECT_EQ(rules.Column(Rule_Col::Num_Bytes).Title, u"Num Bytes"_s);
    EXPECT_EQ(rules.Column(Rule_Col::Command).Hint, u"Insert the DALI Commond, from 0 to 255"_s);
    EXPECT_EQ(rules.Cell_Colour(Rule_Col::Function, 9), 0xD5D5FF);
    EXPECT_EQ(dialog->ASG->columnWidth(Rule_Col::Mnemonic), 130);
    EXPECT_EQ(dialog->Function_Table().Rule_Rows(), 250);
    EXPECT_EQ(dialog->ACG->columnWidth(Function_Col::Mnemonic), 200);
    // Device numbers start at 0 and table rows at 1, so row 64 is device 63. The tests below rely
    // on the same shift.
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Name, 64), u"DALI ID Device 63"_s);
}

TEST_F(UDALI_Access_Test, Ok_At_Once_Without_Files_Writes_Both_Files)
{
    Open();
    OK();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_EQ(DALI(), Config::DALI_Access_Bytes({}));
    // 64 devices with three elements each: the enable value, MIN_MAN_VALUE and RECALL_LEVEL. The
    // pattern starts with "<", so closing tags are not counted.
    EXPECT_EQ(DALI().count("<DALI_ID_DEVICE_"), 192);
    EXPECT_EQ(DALI2(),
              "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules/></DALI2_Access><!--SW_VERSION = 1.201-->");
}

// Rows typed in with every box and list left as it shows are written as texts that read as
// they look: the check has nothing to say of either file, and the next opening names nothing.
TEST_F(UDALI_Access_Test, New_Rows_With_Untouched_Boxes_Are_Written_As_They_Show)
{
    Open();
    Rule_Table &rules = dialog->Rule_Table_Data();
    // Enable, Mnemonic and the hidden Event are left out on purpose: they are the cells a user
    // would leave untouched. "1 - " is the list entry of function 1 while its mnemonic is empty.
    const std::pair<int, QString> rule_cells[] = {
        {Rule_Col::Dev_Sen, u"Sensor"_s}, {Rule_Col::Type, u"Push Button"_s}, {Rule_Col::Ch_Number, u"5"_s},
        {Rule_Col::Instance, u"0"_s},     {Rule_Col::Command, u"0"_s},        {Rule_Col::Time_Send, u"1000"_s},
        {Rule_Col::Time_Out, u"5000"_s},  {Rule_Col::Function, u"1 - "_s},    {Rule_Col::Position, u"0"_s},
        {Rule_Col::Num_Bytes, u"1"_s},
    };
    for (const auto &[column, text] : rule_cells)
        rules.Set_Cell(column, 1, text);
    Rule_Table &functions = dialog->Function_Table();
    // Only the Mnemonic is left untouched here. The row has to exist because the rule above names
    // function 1.
    const std::pair<int, QString> function_cells[] = {
        {Function_Col::Function, u"Set Out"_s}, {Function_Col::Condition, u"No Condition"_s},
        {Function_Col::Event_Value, u"0"_s},    {Function_Col::Channel, u"DALI Group 1"_s},
        {Function_Col::Brightness, u"254"_s},   {Function_Col::Next_Function, u"0"_s},
    };
    for (const auto &[column, text] : function_cells)
        functions.Set_Cell(column, 1, text);
    OK();
    ASSERT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();

    // Problems of other files are let through, since this test writes only the two DALI files.
    for (const Config::Problem &problem : Config::Check_Folder(folder.Path(), context.Texts, '.'))
        EXPECT_FALSE(problem.File.startsWith(u"DALI"_s)) << problem.Message.toStdString();

    // A new dialog, so that what it shows can only come from the files and not from state kept by
    // the first one.
    dialog = std::make_unique<TFDALI_Access>(context.Context);
    Open();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
}

// Fill Series of Position counts on by the bytes of each rule's value: the rules follow each
// other in the data array and share no byte.
TEST_F(UDALI_Access_Test, Fill_Series_Of_Position_Gives_Rules_Without_Overlap)
{
    Open();
    for (int row = 1; row <= 4; ++row)
        Put_Rule(row, QString::number(row));
    Rule_Table &rules = dialog->Rule_Table_Data();
    // Each position is the one before plus the bytes of the rule before: 10 + 2 = 12, 12 + 1 = 13,
    // 13 + 2 = 15. The byte count of the last row affects nothing here.
    const char *bytes[] = {"2", "1", "2", "1"};
    for (int row = 1; row <= 4; ++row) {
        // All four rules start at position 10 and so overlap; only the fill can pull them apart.
        rules.Set_Cell(Rule_Col::Position, row, u"10"_s);
        rules.Set_Cell(Rule_Col::Num_Bytes, row, QString::fromLatin1(bytes[row - 1]));
    }
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    Rule_Table_View *view = dialog->ASG;
    // The selection decides which rows are filled: its first cell gives the start value and the
    // three below it are overwritten.
    view->selectionModel()->select(
        QItemSelection(view->View_Index(Rule_Col::Position, 1), view->View_Index(Rule_Col::Position, 4)),
        QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(view->Fill_Series());
    EXPECT_EQ((QStringList{rules.Cell(Rule_Col::Position, 1), rules.Cell(Rule_Col::Position, 2),
                           rules.Cell(Rule_Col::Position, 3), rules.Cell(Rule_Col::Position, 4)}),
              (QStringList{u"10"_s, u"12"_s, u"13"_s, u"15"_s}));
    OK();
    ASSERT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    // Proves that the filled positions reached the file; otherwise the overlap check below could
    // pass on a file without them.
    ASSERT_TRUE(DALI2().contains("Position=\"15\""));
    for (const Config::Problem &problem : Config::Check_Folder(folder.Path(), context.Texts, '.'))
        EXPECT_NE(problem.Text_Number, Config::Check_Text::Overlap) << problem.Message.toStdString();
}

TEST_F(UDALI_Access_Test, Cancel_And_The_Close_Box_Write_Nothing)
{
    Open();
    dialog->Btn_SelectAllClick();
    Put_Rule(1);
    dialog->Btn_Cancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The second showing loads from the folder again, where no file exists, so the cancelled edits
    // must be gone.
    Open();
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Enable, 1), u"N"_s);
    EXPECT_EQ(dialog->Rule_Table_Data().Cell(Rule_Col::Dev_Sen, 1), QString());
    dialog->close();
    EXPECT_TRUE(Nothing_Written());
}

TEST_F(UDALI_Access_Test, Device_Bulk_Buttons_And_Header_Menus_Set_Every_Row)
{
    Open();
    dialog->Btn_SelectAll->click();
    // Of the Min/Max menu, entry 0 sets every row and entry 1 clears it. In the Recall menu, entry
    // 2 is "Recall Old Value Level for Switch" and entry 0 is None.
    dialog->PM_MinMax->actions().at(0)->trigger();
    dialog->PM_Recall->actions().at(2)->trigger();
    OK();
    // The first and the last device stand for all 64: a loop that starts or ends one row off would
    // miss one of them.
    for (int n : {0, 63}) {
        // The closing ">" in each pattern ends the element name, so the search for the plain
        // enable element cannot match the longer names that begin with it.
        const QByteArray base = "DALI_ID_DEVICE_" + QByteArray::number(n);
        EXPECT_TRUE(DALI().contains(QByteArray("<" + base + ">1<"))) << n;
        EXPECT_TRUE(DALI().contains(QByteArray("<" + base + "_MIN_MAN_VALUE>1<"))) << n;
        EXPECT_TRUE(DALI().contains(QByteArray("<" + base + "_RECALL_LEVEL>Recall Old Value Level for Switch<"))) << n;
    }

    Open();
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Enable, 64), u"Y"_s);
    dialog->Btn_ClearAll->click();
    dialog->PM_MinMax->actions().at(1)->trigger();
    dialog->PM_Recall->actions().at(0)->trigger();
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Enable, 64), u"N"_s);
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Min_Max, 1), u"N"_s);
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Recall_Level, 30), u"None"_s);

    // Each menu opens on the title of the column it sets.
    const QPoint where = dialog->mapToGlobal(QPoint(100, 100));
    // The signal is emitted directly instead of clicking a header. The Enable column has neither
    // of the two menus.
    emit dialog->ACG_DALI_Device->Title_Menu_Requested(Device_Col::Enable, where);
    EXPECT_FALSE(dialog->PM_MinMax->isVisible() || dialog->PM_Recall->isVisible());
    emit dialog->ACG_DALI_Device->Title_Menu_Requested(Device_Col::Min_Max, where);
    EXPECT_TRUE(dialog->PM_MinMax->isVisible());
    // Each menu is hidden again before the next request, so that no open popup is left over from
    // the step before.
    dialog->PM_MinMax->hide();
    emit dialog->ACG_DALI_Device->Title_Menu_Requested(Device_Col::Recall_Level, where);
    EXPECT_TRUE(dialog->PM_Recall->isVisible());
    dialog->PM_Recall->hide();
}

TEST_F(UDALI_Access_Test, A_Failed_Check_Shows_One_Message_Writes_Nothing_And_Keeps_The_Dialog_Open)
{
    Open();
    // Channel 64 is one above the highest allowed. This fault stays in place while the functions
    // fail first, which shows the order of the checks.
    Put_Rule(1, u"64"_s);
    Put_Function(1);
    // A single blank counts as an empty condition, so this row fails although the cell holds a
    // character.
    Put_Function(2, u" "_s);
    OK();
    // The functions are checked first.
    EXPECT_EQ(boxes.Texts(), QStringList{u"Functions - Error Row 2!! Condition cannot be empty"_s});
    EXPECT_EQ(dialog->PC_DALI->currentWidget(), dialog->TS_Functions);
    EXPECT_EQ(dialog->ACG->Current_Row(), 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Nothing_Written());

    boxes.Clear();
    // With function 2 repaired, the same OK gets as far as the rules and stops at the channel. One
    // message at a time is the rule.
    Put_Function(2);
    OK();
    EXPECT_EQ(boxes.Texts(), QStringList{u"Set Access - Error Row 1!! Channel Number Must be Between 0 and 63"_s});
    EXPECT_EQ(dialog->PC_DALI->currentWidget(), dialog->TS_Set_Access);
    EXPECT_TRUE(Nothing_Written());

    boxes.Clear();
    Put_Rule(1);
    // The rule may name function 2 because row 2 of the function table is filled by now.
    dialog->Rule_Table_Data().Set_Cell(Rule_Col::Function, 1, u"2 - Function 2"_s);
    OK();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    EXPECT_TRUE(DALI2().contains("Function=\"2 - Function 2\""));
}

TEST_F(UDALI_Access_Test, An_Event_Chosen_From_The_List_Sets_The_Condition_Of_Its_Group)
{
    Open();
    Rule_Table &functions = dialog->Function_Table();
    const struct
    {
        const char *event;
        const char *condition;
    } cases[] = {{"Occupied", "AND Logic with Value"},
                 {"Vacant", "NAND Logic with Value"},
                 {"Double Press", "When Equal to Value"},
                 {"12", "No Condition"}}; // a value leaves the condition as it stands
    int row = 1;
    for (const auto &c : cases) {
        // Every row starts from No Condition, so any other text found afterwards was set by the
        // chosen event.
        functions.Set_Cell(Function_Col::Condition, row, u"No Condition"_s);
        functions.Set_Cell(Function_Col::Event_Value, row, QString::fromLatin1(c.event));
        // The cell is set first and the choice reported second, the order in which a list editor
        // would do it. Setting the cell alone is not reported as a choice.
        dialog->ACG->Notify_List_Entry_Chosen(Function_Col::Event_Value, row, QString::fromLatin1(c.event));
        EXPECT_EQ(functions.Cell(Function_Col::Condition, row), QString::fromLatin1(c.condition)) << c.event;
        ++row;
    }
    // A choice in another column changes nothing.
    dialog->ACG->Notify_List_Entry_Chosen(Function_Col::Channel, 4, u"Occupied"_s);
    // The text is an event name but the column is Channel, so the column has to be tested before
    // the text is looked up.
    EXPECT_EQ(functions.Cell(Function_Col::Condition, 4), u"No Condition"_s);
}

// The event chosen in the cell's own list and the condition it sets are one undo step.
TEST_F(UDALI_Access_Test, An_Event_Choice_And_The_Condition_It_Sets_Are_Undone_As_One_Step)
{
    Open();
    Put_Function(1, u"No Condition"_s);
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    Rule_Table &functions = dialog->Function_Table();
    // Kept to compare with after the undo; Put_Function sets it to "Short Press".
    const QString event = functions.Cell(Function_Col::Event_Value, 1);
    dialog->ACG->Set_Current_Cell(Function_Col::Event_Value, 1);
    dialog->ACG->edit(dialog->ACG->currentIndex());
    auto *combo = dialog->ACG->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    const int occupied = combo->findText(u"Occupied"_s);
    ASSERT_GE(occupied, 0);
    combo->setCurrentIndex(occupied);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test has to emit it itself.
    emit combo->activated(occupied);
    EXPECT_EQ(functions.Cell(Function_Col::Event_Value, 1), u"Occupied"_s);
    EXPECT_EQ(functions.Cell(Function_Col::Condition, 1), u"AND Logic with Value"_s);
    // Two cells changed, yet one step is on the stack; with two, a single Undo would leave an
    // event with the wrong condition.
    EXPECT_EQ(dialog->Undo->Stack->count(), 1);
    EXPECT_TRUE(dialog->Is_Change);

    dialog->Undo->Btn_Undo->click();
    EXPECT_EQ(functions.Cell(Function_Col::Event_Value, 1), event);
    EXPECT_EQ(functions.Cell(Function_Col::Condition, 1), u"No Condition"_s);
    // Everything undone: leaving asks nothing. Redone: it asks again.
    EXPECT_FALSE(dialog->Is_Change);
    dialog->Btn_Cancel->click();
    EXPECT_TRUE(boxes.Nothing_Shown());
    EXPECT_FALSE(dialog->isVisible());
    Open();
    EXPECT_FALSE(dialog->Undo->Stack->canUndo()); // the history ends with the dialog
    // This edit goes through the view's model and not straight into the table, so that there is a
    // step for Undo and Redo to move over.
    dialog->ACG->Table_Model()->Set_Cell(Function_Col::Mnemonic, 1, u"changed"_s);
    dialog->Undo->Btn_Undo->click();
    dialog->Undo->Btn_Redo->click();
    // The queued No keeps the dialog open, which shows that the question was asked and its answer
    // followed.
    boxes.Answer({false});
    dialog->Btn_Cancel->click();
    EXPECT_EQ(boxes.Texts(), QStringList{u"Do you want to exit without saving changes?"_s});
    EXPECT_TRUE(dialog->isVisible());
}

// A closed list takes what is typed, spaces included: "When E" is "When Equal to Value".
TEST_F(UDALI_Access_Test, Typing_In_A_Closed_List_Selects_The_Entry_That_Begins_So)
{
    Open();
    Put_Function(1, u"No Condition"_s);
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    dialog->activateWindow();
    dialog->ACG->setFocus();
    dialog->ACG->Set_Current_Cell(Function_Col::Condition, 1);
    // The first key opens the editor and the rest must reach its search. The blank is the critical
    // one, as in a plain combo box it can open the list instead of extending the search.
    QTest::keyClicks(dialog->ACG, u"When E"_s);
    auto *combo = dialog->ACG->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentText(), u"When Equal to Value"_s);
    // Return goes to the editor and not to the dialog: it must store the entry without pressing
    // OK.
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Condition, 1), u"When Equal to Value"_s);
    EXPECT_TRUE(dialog->isVisible());
}

// In every language shipped each shown column holds its title whole and its longest list entry.
TEST_F(UDALI_Access_Test, Every_Title_Fits_In_English_And_German)
{
    // English has to come first: it is what the texts start with, and the German file is loaded
    // over them for the second round.
    for (const char *language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        if (QByteArray(language) == "Deutsch") {
            ASSERT_TRUE(Apply_Language_File(context.Texts, QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng")));
        }
        // The titles and list entries are set again from the current texts; without this the
        // German round would measure English ones.
        dialog->Set_Lang();
        for (Rule_Table_View *view : {dialog->ACG_DALI_Device, dialog->ASG, dialog->ACG}) {
            view->Attach_Model();
            const Rule_Table &table = view->Table_Model()->Table();
            for (int c = 0; c < table.Column_Count(); ++c) {
                if (table.Column(c).Hidden)
                    continue;
                EXPECT_GE(view->columnWidth(c), view->Title_Text_Width(table.Column(c).Title))
                    << table.Column(c).Title.toStdString();
                // An entry needs more than its bare text width, hence greater than here, while a
                // title may fill its column exactly.
                for (const QString &entry : table.Column(c).Entries)
                    EXPECT_GT(view->columnWidth(c), view->Cell_Text_Width(entry)) << entry.toStdString();
            }
        }
    }
}

TEST_F(UDALI_Access_Test, The_Set_Access_Editors_Follow_Dev_Sen_And_The_Mnemonics_Of_The_Last_Tab_Change)
{
    Open();
    Rule_Table &rules = dialog->Rule_Table_Data();
    rules.Set_Cell(Rule_Col::Dev_Sen, 1, u"Sensor"_s);
    rules.Set_Cell(Rule_Col::Dev_Sen, 2, u"Device"_s);
    // Lower case is deliberate: the list of types matches "Device" exactly, so this row gets an
    // empty list but still a list editor.
    rules.Set_Cell(Rule_Col::Dev_Sen, 3, u"device"_s);
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Type, 1).Entries, SenType_List());
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Type, 2).Entries, DevType_List());
    EXPECT_TRUE(dialog->ASG->Editor_For(Rule_Col::Type, 3).Entries.isEmpty());
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Type, 3).Editor, Cell_Editor::List);
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Dev_Sen, 3).Entries, DevSen_List());
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Num_Bytes, 3).Entries, NumBytes_List());
    EXPECT_EQ(dialog->ASG->Editor_For(Rule_Col::Mnemonic, 3).Editor, Cell_Editor::Text);

    dialog->Function_Table().Set_Cell(Function_Col::Mnemonic, 2, u"Hall"_s);
    QStringList functions = dialog->ASG->Editor_For(Rule_Col::Function, 1).Entries;
    // Entry 0 is "0 - None" and the 250 functions follow, so the index of an entry is also its
    // function number.
    ASSERT_EQ(functions.size(), 251);
    EXPECT_EQ(functions[0], u"0 - None"_s);
    // Function 2 already has the mnemonic Hall, but the list was built before that. It is built
    // again on a change of tab, which the next lines show.
    EXPECT_EQ(functions[2], u"2 - "_s);
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    functions = dialog->ASG->Editor_For(Rule_Col::Function, 1).Entries;
    EXPECT_EQ(functions[2], u"2 - Hall"_s);
    EXPECT_EQ(functions[250], u"250 - "_s);
}

TEST_F(UDALI_Access_Test, Row_Buttons_Act_On_The_Active_Tab_And_Trailing_Read_Only_Rows_Are_Reset_On_Showing)
{
    Open();
    for (int row = 1; row <= 3; ++row) {
        Put_Rule(row);
        Put_Function(row);
    }
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    dialog->ASG->Select_Row(2);
    boxes.Answer({true});
    dialog->Btn_Delete_Row->click();
    EXPECT_EQ(boxes.Texts(), QStringList{u"Are you sure to delete the Row number 2"_s});
    Rule_Table &rules = dialog->Rule_Table_Data();
    // Deleting row 2 moves the rows below it up by one, so Rule 3 now stands in row 2.
    EXPECT_EQ(rules.Cell(Rule_Col::Mnemonic, 2), u"Rule 3"_s);
    // The row that moves in at the end is a filler with Enable Y that cannot be edited. It must
    // not outlive this showing, or the table would stay one row short.
    EXPECT_EQ(rules.Cell(Rule_Col::Enable, 256), u"Y"_s);
    EXPECT_TRUE(rules.Read_Only(Rule_Col::Mnemonic, 256));
    // The other table has to be untouched, as the row buttons serve whichever tab is active.
    EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Mnemonic, 2), u"Function 2"_s);

    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    dialog->ACG->Select_Row(1);
    // Inserting at row 1 leaves an empty row there and pushes Function 1 down to row 2, from where
    // it is copied below.
    dialog->Btn_Insert_Row->click();
    EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Function, 1), QString());
    EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Mnemonic, 2), u"Function 1"_s);

    // Copy a function; a later showing still pastes it, while a copied rule is forgotten.
    dialog->ACG->Select_Row(2);
    dialog->Btn_Copy_Row->click();
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    dialog->ASG->Select_Row(1);
    dialog->Btn_Copy_Row->click();
    EXPECT_TRUE(dialog->ASG_Copied);
    dialog->reject();
    Open();
    EXPECT_FALSE(dialog->ASG_Copied);
    EXPECT_TRUE(dialog->ACG_Copied);
    EXPECT_FALSE(dialog->Rule_Table_Data().Read_Only(Rule_Col::Mnemonic, 256));
    boxes.Clear();
    // Set Access is still the active tab, and its copied row was forgotten on showing, so Paste
    // has nothing to take and says so.
    dialog->Btn_Paste_Row->click();
    EXPECT_EQ(boxes.Texts(), QStringList{u"Error!!! Copy a valid row before Paste it"_s});
}

TEST_F(UDALI_Access_Test, Filled_Rows_Below_The_End_Are_Only_Dropped_After_A_Yes)
{
    Open();
    Put_Rule(1);
    // Row 2 is left empty. The rules end at the first empty row, so rule 3 lies below the end and
    // would not be saved.
    Put_Rule(3);
    boxes.Answer({false});
    OK();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Question_Box);
    EXPECT_TRUE(boxes.Last().contains(u"row 2"_s)) << boxes.Last().toStdString();
    EXPECT_EQ(dialog->PC_DALI->currentWidget(), dialog->TS_Set_Access);
    // After a No the view goes to the first row that would be lost, row 3, while the message names
    // the empty row 2 that causes it.
    EXPECT_EQ(dialog->ASG->Current_Row(), 3);
    EXPECT_TRUE(Nothing_Written());
    EXPECT_TRUE(dialog->isVisible());

    boxes.Clear();
    boxes.Answer({true});
    OK();
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Only rule 1 is written; rule 3 was given up with the Yes.
    EXPECT_EQ(DALI2().count("<row "), 1);
}

TEST_F(UDALI_Access_Test, A_Bad_File_Is_Reported_And_Replaced_Only_After_A_Yes)
{
    folder.Write(u"DALI_Access.xml"_s, "<DALI_Access><DALI_ID_DEVICE_4>1</DALI_ID_DEVICE_4></DALI_Access>");
    // The row tag is never closed, so the parser fails with a line number. The other file is well
    // formed and must load in full in spite of it.
    const QByteArray broken = "<DALI2_Access>\n<DALI2_Functions_Rules>\n<row Function=\"Toggle\"\n</DALI2_Access>";
    folder.Write(u"DALI2_Access.xml"_s, broken);
    // DALI_Access.xml is read whole and could be written, but a No to the question about the other
    // file has to leave this one alone too.
    const QByteArray devices = DALI();
    Open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_TRUE(boxes.Last().startsWith(u"DALI2_Access.xml"_s)) << boxes.Last().toStdString();
    EXPECT_TRUE(boxes.Last().contains(u"line "_s)) << boxes.Last().toStdString();
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Enable, 5), u"Y"_s);
    // Nothing of the broken file is shown, which is why saving it later gives an empty function
    // section.
    EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Function, 1), QString());

    boxes.Clear();
    boxes.Answer({false});
    OK();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.Last().startsWith(
        u"DALI2_Access.xml was not read whole: saving replaces it with what this page shows. Save anyway?\n\n"_s));
    EXPECT_TRUE(boxes.Last().contains(u"line "_s)) << boxes.Last().toStdString();
    EXPECT_EQ(DALI(), devices);
    EXPECT_EQ(DALI2(), broken);
    EXPECT_TRUE(dialog->isVisible());

    boxes.Clear();
    boxes.Answer({true});
    OK();
    EXPECT_FALSE(dialog->isVisible());
    // After the Yes the file is replaced by what the page shows, here an empty list of functions.
    EXPECT_TRUE(DALI2().startsWith("<DALI2_Access><DALI2_Functions_Rules/>"));
}

TEST_F(UDALI_Access_Test, Rows_Left_Out_Of_A_File_Are_Told_And_Count_As_Not_Read_Whole)
{
    QByteArray bytes = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>";
    // Two rows more than the 256 the table holds, which gives the "2 rows" of the message.
    for (int i = 1; i <= 258; ++i)
        bytes += "<row Enable=\"N\" DeviceSensor=\"Device\"/>";
    bytes += "</DALI2_SetAccess_Rules></DALI2_Access>";
    folder.Write(u"DALI2_Access.xml"_s, bytes);
    Open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_EQ(
        boxes.Last(),
        u"DALI2_Access.xml, DALI2_SetAccess_Rules: 2 rows after row 256 do not fit the table and are dropped on saving"_s);
    boxes.Clear();
    // No answer is queued for this question, and the save does not go ahead.
    OK();
    EXPECT_TRUE(boxes.Last().startsWith(u"DALI2_Access.xml was not read whole"_s));
    EXPECT_EQ(DALI2(), bytes);
    // The refusal covers both files: the device file, which did not exist, is not created either.
    EXPECT_FALSE(QFile::exists(folder.File(u"DALI_Access.xml"_s)));
}

TEST_F(UDALI_Access_Test, A_Failed_Write_Names_The_File_And_Keeps_The_Dialog_Open)
{
    QDir(folder.Path()).mkdir(u"DALI2_Access.xml"_s); // a folder stands where the file goes
    Open();
    EXPECT_TRUE(boxes.Last().startsWith(u"DALI2_Access.xml cannot be read"_s)) << boxes.Last().toStdString();
    boxes.Clear();
    boxes.Answer({true}); // replace what could not be read
    OK();
    // First the question about the file that could not be read, then the error of the write that
    // the Yes allowed.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_TRUE(boxes.Last().contains(u"DALI2_Access.xml cannot be written: "_s)) << boxes.Last().toStdString();
    EXPECT_TRUE(dialog->isVisible());
}

// Project files that are links to files kept elsewhere: OK writes where the links point, through a
// temporary file there, and the links stay.
TEST_F(UDALI_Access_Test, Ok_Writes_Through_Links_And_Keeps_Them)
{
#ifdef _WIN32
    GTEST_SKIP() << "a symbolic link on Windows needs a right a test run lacks, and QFile::link makes a shortcut";
#else
    Temp_Folder shared;
    shared.Write(u"devices.xml"_s, Config::DALI_Access_Bytes({}));
    ASSERT_TRUE(QFile::link(shared.File(u"devices.xml"_s), folder.File(u"DALI_Access.xml"_s)));
    folder.Write(u"DALI2_Kept.xml"_s, "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules/></DALI2_Access>");
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory, so this target lies beside it.
    ASSERT_TRUE(QFile::link(u"DALI2_Kept.xml"_s, folder.File(u"DALI2_Access.xml"_s))); // relative
    Open();
    dialog->Btn_SelectAll->click();
    OK();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(folder.File(u"DALI_Access.xml"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.File(u"DALI2_Access.xml"_s)).isSymLink());
    // All 64 devices are on. The pattern would also match a Min/Max value of 1, so exactly 64
    // shows that those stayed off.
    EXPECT_EQ(shared.Read(u"devices.xml"_s).count(">1</DALI_ID_DEVICE_"), 64);
    // The file was written above without this version comment, so finding it proves that the
    // target of the link was rewritten.
    EXPECT_TRUE(folder.Read(u"DALI2_Kept.xml"_s).endsWith("<!--SW_VERSION = 1.201-->"));
    // Hidden files are listed too, so a temporary file left beside the target would be found.
    EXPECT_EQ(QDir(shared.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"devices.xml"_s});
#endif
}

TEST_F(UDALI_Access_Test, The_Sample_Configuration_Rewritten_By_The_Dialog_Compiles_To_The_Same_Image)
{
    // The dialog rewrites only the first two files; the other two give the compiler the same input
    // before and after.
    for (const char *name : {"DALI_Access.xml", "DALI2_Access.xml", "ParGen.xml", "ModbusTCPM_SetAccess.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                                folder.File(QLatin1String(name))));
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
    // Held as a separate value, because the same compiler object builds its second image below.
    const QByteArray before = compiler.Image();

    Open();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    // Makes sure that the sample really filled the table; an empty page would make the comparison
    // say little.
    EXPECT_NE(dialog->Rule_Table_Data().Cell(Rule_Col::Dev_Sen, 1), QString());
    OK();
    EXPECT_TRUE(boxes.Nothing_Shown()) << boxes.Last().toStdString();
    // A closed dialog means that OK went through. If it had been refused, the files would be the
    // old ones and the images equal for the wrong reason.
    ASSERT_FALSE(dialog->isVisible());
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
    EXPECT_EQ(compiler.Image(), before);
}

TEST_F(UDALI_Access_Test, Enter_In_A_Grid_Does_Not_Press_Ok)
{
    Open();
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    dialog->ASG->setFocus();
    dialog->ASG->Set_Current_Cell(Rule_Col::Mnemonic, 1);
    QTest::keyClick(dialog->ASG, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // Typing into a cell and ending it with Enter keeps the dialog open as well.
    QTest::keyClick(dialog->ASG, Qt::Key_H); // starts the editor
    QWidget *editor = QApplication::focusWidget();
    // Focus has to have moved to the cell's editor, otherwise the keys that follow would be sent
    // to the grid.
    ASSERT_NE(editor, dialog->ASG);
    QTest::keyClicks(editor, u"all"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    // Key_H arrives as a small h, which opens the editor and is kept as its first letter; "all"
    // follows.
    EXPECT_EQ(dialog->Rule_Table_Data().Cell(Rule_Col::Mnemonic, 1), u"hall"_s);
    EXPECT_TRUE(Nothing_Written());
}
} // namespace

// Files of each kind the dialog used to lose or change: opened and confirmed with OK at once.
// Either OK keeps the image as it was, or it asks question 904 first (No leaves both files byte
// for byte), or a check stops it and names the row.
TEST_F(UDALI_Access_Test, Ok_Without_An_Edit_Keeps_The_Image_Or_Asks_First)
{
    // What the OK may lead to: a save with an equal image, a question answered with No, or an
    // error from the check. The switch below tests each outcome in its own way.
    enum Outcome { Same_Image, Asks, Check_Stops };
    struct Case
    {
        const char *Name;
        QByteArray DALI;
        QByteArray Rules;     // the rows of DALI2_SetAccess_Rules
        QByteArray Functions; // the rows of DALI2_Functions_Rules
        Outcome Expected;
    };
    const QByteArray devices = "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0></DALI_Access>";
    // A valid rule that the cases change in one place. It names function 1, so the function row
    // below has to be there for it to pass.
    const QByteArray rule =
        "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" "
        "Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"1 - x\" Position=\"3\" NumBytes=\"1\" "
        "Mnemonic=\"\"/>";
    const QByteArray function = "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
                                "Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"0\" Mnemonic=\"x\"/>";
    // Each case departs from the valid files in one respect. Texts the image can read go through
    // unchanged, content the page cannot hold leads to the question, and values the checks reject
    // stop the save.
    const Case cases[] = {
        {"a dimming mode",
         "<DALI_Access><DALI_ID_DEVICE_2_DIMMING_MODE>Start Break</DALI_ID_DEVICE_2_DIMMING_MODE></DALI_Access>", rule,
         function, Same_Image},
        {"an Enable that is not 1", "<DALI_Access><DALI_ID_DEVICE_2>Y</DALI_ID_DEVICE_2></DALI_Access>", rule, function,
         Same_Image},
        {"a comment before the root", "<!--x--><DALI_Access><DALI_ID_DEVICE_2>1</DALI_ID_DEVICE_2></DALI_Access>", rule,
         function, Asks},
        {"an unknown element", "<DALI_Access><Device_2>1</Device_2></DALI_Access>", rule, function, Asks},
        {"a rule's event", devices, QByteArray(rule).replace("Command=", "Event=\"Short Press\" Command="), function,
         Same_Image},
        {"a rule without Enable", devices, QByteArray(rule).replace("Enable=\"Y\" ", ""), function, Same_Image},
        {"Enable y, \" N \" and yes", devices,
         QByteArray(rule).replace("\"Y\"", "\"y\"") + QByteArray(rule).replace("\"Y\"", "\" N \"") +
             QByteArray(rule).replace("\"Y\"", "\"yes\""),
         function, Same_Image},
        {"a row element of another name", devices, QByteArray(rule).replace("<row", "<rule"), function, Same_Image},
        {"an enabled rule with empty Dev/Sen and Function", devices,
         rule + "<row Enable=\"Y\" DeviceSensor=\"\" Function=\"\"/>", function, Check_Stops},
        {"a trailing empty function row", devices, rule, function + "<row Function=\"\"/>", Check_Stops},
        {"Dev/Sen sensor in lower case", devices, QByteArray(rule).replace("\"Device\"", "\"sensor\""), function,
         Same_Image},
        {"a Type with a blank", devices, QByteArray(rule).replace("\"Dimmer\"", "\" Dimmer\""), function, Check_Stops},
        {"a bare function number", devices, QByteArray(rule).replace("\"1 - x\"", "\"1\""), function, Check_Stops},
        {"a Val over 255", devices, rule, QByteArray(function).replace("\"254\"", "\"300\""), Check_Stops},
        {"an unknown attribute", devices, QByteArray(rule).replace("<row", "<row Colour=\"red\""), function, Asks},
        {"bytes that are not UTF-8", devices, QByteArray(rule).replace("Mnemonic=\"\"", "Mnemonic=\"B\xFCro\""),
         function, Asks},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray dali2 = "<DALI2_Access><DALI2_Functions_Rules>" + c.Functions +
                                 "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + c.Rules +
                                 "</DALI2_SetAccess_Rules><Third/></DALI2_Access>";
        // The third section only in the cases that ask anyway, so the others are read whole.
        const QByteArray dali2_file = c.Expected == Asks ? dali2 : QByteArray(dali2).replace("<Third/>", "");
        folder.Write(u"DALI_Access.xml"_s, c.DALI);
        folder.Write(u"DALI2_Access.xml"_s, dali2_file);
        Image_Compiler compiler;
        const QString before_error = compiler.Compile_Image(Image_Sources::In_Folder(folder.Path()));
        const QByteArray before = compiler.Image();

        boxes.Clear();
        Open();
        // Some cases already show a box on opening, so the boxes of OK are counted from here.
        const std::size_t at_open = boxes.shown.size();
        // Queued for every case but used only where a question comes. In the other cases it is
        // left over and cleared at the end of the round.
        boxes.Answer({false});
        OK();
        switch (c.Expected) {
        case Same_Image:
            EXPECT_EQ(boxes.shown.size(), at_open) << boxes.Last().toStdString();
            ASSERT_FALSE(dialog->isVisible());
            // Equal images prove something only if the files compiled before the save as well.
            EXPECT_EQ(before_error, QString());
            EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
            EXPECT_EQ(compiler.Image(), before);
            break;
        case Asks:
            ASSERT_EQ(boxes.shown.size(), at_open + 1);
            EXPECT_EQ(boxes.shown.back().kind, Scripted_Message_Boxes::Shown::Question_Box);
            EXPECT_TRUE(boxes.Last().contains(u" was not read whole"_s)) << boxes.Last().toStdString();
            EXPECT_TRUE(dialog->isVisible());
            // After the No both files must hold the exact bytes put there for this case, the
            // device file included.
            EXPECT_EQ(DALI(), c.DALI);
            EXPECT_EQ(DALI2(), dali2_file);
            break;
        case Check_Stops:
            ASSERT_EQ(boxes.shown.size(), at_open + 1);
            EXPECT_EQ(boxes.shown.back().kind, Scripted_Message_Boxes::Shown::Error_Box);
            EXPECT_TRUE(boxes.Last().contains(u"Row 2"_s) || boxes.Last().contains(u"Row 1"_s))
                << boxes.Last().toStdString();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(DALI(), c.DALI);
            EXPECT_EQ(DALI2(), dali2_file);
            break;
        }
        dialog->hide();
        // Removes an answer nobody asked for, which would otherwise be given to a question in a
        // later case.
        boxes.answers.clear();
    }
}

// Each ordinary mnemonic typed into a rule and a function is saved by OK without a question,
// compiles, passes the check of the whole configuration, and shows again as typed.
TEST_F(UDALI_Access_Test, Ordinary_Mnemonics_Typed_And_Saved_Compile_And_Show_Again_As_Typed)
{
    for (const QString &mnemonic : Ordinary_Mnemonics()) {
        SCOPED_TRACE(mnemonic.toStdString());
        // Each mnemonic starts without a rules file, so the single rule and function read back
        // below can only be its own.
        QFile::remove(folder.File(u"DALI2_Access.xml"_s));
        boxes.Clear();
        Open();
        Put_Rule(1);
        Put_Function(1);
        dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
        // Typed through the cell editor and not set in the table, so that the editor too is shown
        // to pass the characters on unchanged.
        Type_Into_Cell(dialog->ASG, Rule_Col::Mnemonic, 1, mnemonic);
        dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
        Type_Into_Cell(dialog->ACG, Function_Col::Mnemonic, 1, mnemonic);
        ASSERT_EQ(dialog->Rule_Table_Data().Cell(Rule_Col::Mnemonic, 1), mnemonic);
        OK();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Last().toStdString();
        ASSERT_FALSE(dialog->isVisible());
        Expect_Compiles_And_Checks(folder.Path(), mnemonic);

        Config::DALI2_Access_Data data;
        // The file is read back without the dialog, so a change made in writing cannot be hidden
        // by the reverse change in showing.
        Xml_File xml;
        Config::Read_DALI2_Access(xml, folder.File(u"DALI2_Access.xml"_s), data);
        ASSERT_EQ(data.Rules.size(), 1u);
        EXPECT_EQ(data.Rules[0][Config::SetAccess_Attribute::Mnemonic].Text, mnemonic.toStdString());
        ASSERT_EQ(data.Functions.size(), 1u);
        EXPECT_EQ(data.Functions[0][Config::Function_Attribute::Mnemonic].Text, mnemonic.toStdString());
        Open();
        EXPECT_EQ(dialog->Rule_Table_Data().Cell(Rule_Col::Mnemonic, 1), mnemonic);
        EXPECT_EQ(dialog->Function_Table().Cell(Function_Col::Mnemonic, 1), mnemonic);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.Last().toStdString();
        dialog->hide();
    }
}

// The tables show what the file holds, character for character: a leading U+FEFF stays, so a
// Recall Level that starts with one shows as the None the image holds, and a Time Send that
// starts with one is no number to the check either. A long text is not cut by a cell's editor.
TEST_F(UDALI_Access_Test, Cells_Show_Each_Text_Character_For_Character)
{
    // 40000 characters, more than the 32767 a QLineEdit takes by default, so an editor with the
    // default limit would cut the text. The ampersands also have to be escaped in the file.
    const QString long_text = QString(20000, u'\u00FC') + QString(20000, u'&');
    folder.Write(
        u"DALI_Access.xml"_s,
        "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0><DALI_ID_DEVICE_0_RECALL_LEVEL>\xEF\xBB\xBF"
        "Recall Min-Max Level for Switch</DALI_ID_DEVICE_0_RECALL_LEVEL><DALI_ID_DEVICE_1_RECALL_LEVEL>Recall Min-Max Level for Switch"
        "</DALI_ID_DEVICE_1_RECALL_LEVEL></DALI_Access>");
    const QByteArray rule =
        "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"5\" Instance=\"0\" "
        "Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"0 - None\" Position=\"0\" NumBytes=\"1\" "
        "Mnemonic=\"\xEF\xBB\xBFHalle\"/>";
    // Three rows from one template: a mnemonic with a leading U+FEFF, the long mnemonic, and a
    // Time Send with a leading U+FEFF. That last literal is split because a hex escape would
    // otherwise take in the digits of 1000.
    const QByteArray file = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>" + rule +
                            QByteArray(rule).replace("\xEF\xBB\xBFHalle", long_text.toUtf8().replace("&", "&amp;")) +
                            QByteArray(rule).replace("\"1000\"", "\"\xEF\xBB\xBF"
                                                                 "1000\"") +
                            "</DALI2_SetAccess_Rules></DALI2_Access>";
    folder.Write(u"DALI2_Access.xml"_s, file);
    Open();
    // Device 0 has the invisible character before its text, so it matches no recall level; device
    // 1 has the same text without it and is recognised.
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Recall_Level, 1), Recall_None());
    EXPECT_EQ(dialog->Device_Table().Cell(Device_Col::Recall_Level, 2), u"Recall Min-Max Level for Switch"_s);
    const Rule_Table &rules = dialog->Rule_Table_Data();
    EXPECT_EQ(rules.Cell(Rule_Col::Mnemonic, 1), u"\uFEFFHalle"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Mnemonic, 2), long_text);
    EXPECT_EQ(rules.Cell(Rule_Col::Time_Send, 3), u"\uFEFF"
                                                  "1000"_s);

    // The editor takes the long text whole and gives it back whole.
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    dialog->ASG->setFocus();
    dialog->ASG->Set_Current_Cell(Rule_Col::Mnemonic, 2);
    dialog->ASG->edit(dialog->ASG->currentIndex());
    // Item views create their editors as children of the viewport, so the search starts there.
    QLineEdit *editor = dialog->ASG->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), long_text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(rules.Cell(Rule_Col::Mnemonic, 2), long_text);

    // The check reads the Time Send as the image does: no number.
    boxes.Clear();
    OK();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.Last().contains(u"Row 3"_s)) << boxes.Last().toStdString();
    // The check stops before anything is written, so the file still has its original bytes.
    EXPECT_EQ(DALI2(), file);
    // Without it, OK keeps both texts as they stand.
    dialog->Rule_Table_Data().Set_Cell(Rule_Col::Time_Send, 3, u"1000"_s);
    OK();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(DALI2().contains("Mnemonic=\"\xEF\xBB\xBFHalle\""));
    EXPECT_TRUE(DALI2().contains(long_text.toUtf8().replace("&", "&amp;")));
    EXPECT_TRUE(DALI().contains("\xEF\xBB\xBFRecall Min-Max Level for Switch<"));
}

// After a Yes to the question, every cell written is UTF-8: what could not be read is written as
// the page showed it, check boxes by their state and lists by their entry; the box says so.
TEST_F(UDALI_Access_Test, After_A_Yes_Every_Cell_Written_Is_Utf8)
{
    // Device 0 has bytes that are not UTF-8 in all four of its elements. Device 1 is valid and
    // shows that its neighbour does not affect it.
    folder.Write(u"DALI_Access.xml"_s,
                 "<DALI_Access><DALI_ID_DEVICE_0>1\xFF</DALI_ID_DEVICE_0><DALI_ID_DEVICE_0_MIN_MAN_VALUE>\xC3"
                 "</DALI_ID_DEVICE_0_MIN_MAN_VALUE><DALI_ID_DEVICE_0_RECALL_LEVEL>Recall \xFF"
                 "</DALI_ID_DEVICE_0_RECALL_LEVEL><DALI_ID_DEVICE_0_DIMMING_MODE>Start \xFE"
                 "</DALI_ID_DEVICE_0_DIMMING_MODE><DALI_ID_DEVICE_1>1</DALI_ID_DEVICE_1></DALI_Access>");
    folder.Write(
        u"DALI2_Access.xml"_s,
        "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>"
        "<row Enable=\"Y\xFF\" DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"5\" Instance=\"0\" "
        "Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"0 - None\" Position=\"0\" "
        "NumBytes=\"1\" Event=\"Short \xE9\" Mnemonic=\"B\xFCro\"/></DALI2_SetAccess_Rules></DALI2_Access>");
    Open();
    QString opened;
    // The messages may be spread over several boxes, so their texts are joined before the search.
    for (const auto &shown : boxes.shown)
        opened += shown.text;
    for (const char *cell : {"DALI_ID_DEVICE_0 is not UTF-8", "DALI_ID_DEVICE_0_RECALL_LEVEL is not UTF-8",
                             "DALI2_SetAccess_Rules row 1: Enable is not UTF-8", "row 1: Mnemonic is not UTF-8"})
        EXPECT_TRUE(opened.contains(QLatin1String(cell))) << cell << "\n" << opened.toStdString();
    boxes.Clear();
    // Two Yes answers are ready, as neither file could be read whole.
    boxes.Answer({true, true});
    OK();
    EXPECT_FALSE(dialog->isVisible()) << boxes.Last().toStdString();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_TRUE(boxes.shown.front().text.contains(u"saving writes what the page shows"_s));
    for (const QByteArray &written : {DALI(), DALI2()})
        EXPECT_TRUE(Is_Utf8(std::string_view(written.constData(), std::size_t(written.size()))))
            << written.toStdString();
    // "1" followed by a bad byte is not "1", so the box showed off and 0 is written. The Min/Max
    // value goes the same way, and the recall level becomes the entry None.
    EXPECT_TRUE(DALI().contains("<DALI_ID_DEVICE_0>0</DALI_ID_DEVICE_0>"));
    EXPECT_TRUE(DALI().contains("<DALI_ID_DEVICE_0_MIN_MAN_VALUE>0</DALI_ID_DEVICE_0_MIN_MAN_VALUE>"));
    EXPECT_TRUE(DALI().contains("<DALI_ID_DEVICE_0_RECALL_LEVEL>None</DALI_ID_DEVICE_0_RECALL_LEVEL>"));
    // The dimming mode keeps its readable part, and the bad byte becomes U+FFFD, which is EF BF BD
    // in UTF-8. The Event and the Mnemonic below are treated alike.
    EXPECT_TRUE(DALI().contains("<DALI_ID_DEVICE_0_DIMMING_MODE>Start \xEF\xBF\xBD</DALI_ID_DEVICE_0_DIMMING_MODE>"));
    EXPECT_TRUE(DALI().contains("<DALI_ID_DEVICE_1>1</DALI_ID_DEVICE_1>"));
    EXPECT_TRUE(DALI2().contains("Enable=\"N\""));
    EXPECT_TRUE(DALI2().contains("Event=\"Short \xEF\xBF\xBD\""));
    EXPECT_TRUE(DALI2().contains("Mnemonic=\"B\xEF\xBF\xBDro\""));
    Expect_Compiles_And_Checks(folder.Path(), u"rewritten"_s);
}

TEST_F(UDALI_Access_Test, Texts_That_Read_Otherwise_Are_Named_In_One_Box_When_The_Dialog_Opens)
{
    // Device 4 is row 5 of the table. Its "Y" is a valid text but not the "1" that means on.
    folder.Write(u"DALI_Access.xml"_s, "<DALI_Access><DALI_ID_DEVICE_4>Y</DALI_ID_DEVICE_4></DALI_Access>");
    folder.Write(u"DALI2_Access.xml"_s,
                 "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>"
                 "<row Enable=\"y\"/><row DeviceSensor=\"Sensor\"/></DALI2_SetAccess_Rules></DALI2_Access>");
    Open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Warning_Box);
    const QStringList lines = boxes.Last().split(u'\n');
    // The heading, the line after it and one line for each of the three findings: one device and
    // two rules.
    ASSERT_EQ(lines.size(), 5) << boxes.Last().toStdString();
    EXPECT_EQ(lines[0], context.Texts.Text(912));
    EXPECT_EQ(lines[2], u"DALI_Access.xml, DALI_ID_DEVICE_4: \"Y\" is not \"1\": it reads as off"_s);
    EXPECT_TRUE(lines[3].startsWith(u"DALI2_Access.xml, DALI2_SetAccess_Rules row 1: Enable \"y\""_s));
    EXPECT_TRUE(lines[4].startsWith(u"DALI2_Access.xml, DALI2_SetAccess_Rules row 2: without Enable"_s));
    // Shown as the image reads them, and kept as they stand.
    EXPECT_FALSE(dialog->Device_Table().Is_Checked(Device_Col::Enable, 5));
    EXPECT_FALSE(dialog->Rule_Table_Data().Is_Checked(Rule_Col::Enable, 1));
    EXPECT_FALSE(dialog->Rule_Table_Data().Is_Checked(Rule_Col::Enable, 2));
}

TEST_F(UDALI_Access_Test, Cancel_Escape_And_The_Close_Box_Ask_After_An_Edit)
{
    Open();
    // Nothing was edited, so leaving asks nothing; this is the counterpart to the loop below.
    dialog->reject();
    EXPECT_TRUE(boxes.Nothing_Shown());
    // 0 is the Cancel button, 1 the Escape key and 2 the close box; all three have to lead to the
    // same question.
    for (int way = 0; way < 3; ++way) {
        Open();
        Put_Rule(1);
        // The edit is made anew in every round, because Open loads the tables again and with that
        // drops the one before.
        dialog->Btn_SelectAll->click();
        boxes.Clear();
        boxes.Answer({false});
        if (way == 0)
            dialog->Btn_Cancel->click();
        else if (way == 1)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        ASSERT_EQ(boxes.shown.size(), 1u) << way;
        EXPECT_EQ(boxes.Last(), u"Do you want to exit without saving changes?"_s);
        EXPECT_TRUE(dialog->isVisible());
        // The No above kept the dialog open with its edits, so the second attempt asks again and
        // this Yes lets it close.
        boxes.Answer({true});
        dialog->reject();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(Nothing_Written());
    }
}
