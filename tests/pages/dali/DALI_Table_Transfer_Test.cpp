/*
 * Drives the page's Export and Import buttons without a real file dialog or modal preview, and
 * checks what reaches the tables and the two XML files. The fixture replaces three transfer hooks
 * with lambdas: both file hooks return the same CSV path, and the preview hook hands the preview
 * to answer_, whose result stands for OK or Cancel. A test picks a tab first, since the transfer
 * works on the active one, then exports or writes the CSV, sets answer_ if a preview is expected,
 * and clicks Import. Afterwards shown_ tells whether a preview came up, and Is_Change whether the
 * table took the rows.
 */
#include "common/UImport_Preview.h"
#include "pages/dali/UDALI_Access.h"

#include "Maximal_Configuration.h"
#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class DALI_Table_Transfer_Test : public ::testing::Test
{
protected:
    // The configuration must be on disk and active before the dialog is shown, because showing
    // reads the files. Running the event loop once lets whatever the showing queued finish before
    // the test starts.
    DALI_Table_Transfer_Test()
    {
        Maximal_Configuration().Write(folder.Path());
        context.Activate(folder.Path());
        dialog = std::make_unique<TFDALI_Access>(context.Context);
        dialog->Transfer.Save_File_Name = [this](QWidget *, const QString &, const QString &suggested) {
            suggested_ = suggested;
            return csv_;
        };
        dialog->Transfer.Open_File_Name = [this](QWidget *, const QString &, const QString &) { return csv_; };
        dialog->Transfer.Run_Preview = [this](QDialog &preview) {
            shown_ = static_cast<TFImport_Preview *>(&preview);
            // Without an answer_ the preview counts as cancelled, so a test that sets none cannot
            // take rows into a table by accident.
            return answer_ ? answer_(*shown_) : int(QDialog::Rejected);
        };
        dialog->show();
        QApplication::processEvents();
    }
    // Hides the dialog while the members its hooks reach through this are still alive: those
    // declared after dialog are destroyed before it.
    ~DALI_Table_Transfer_Test() override { dialog->hide(); }

    QByteArray Files() const { return folder.Read(u"DALI_Access.xml"_s) + folder.Read(u"DALI2_Access.xml"_s); }

    Temp_Folder folder;
    Test_Context context;
    std::unique_ptr<TFDALI_Access> dialog;
    QString csv_ = folder.File(u"table.csv"_s);
    QString suggested_;
    std::function<int(TFImport_Preview &)> answer_;
    // Outside the hook it is only compared with null. Where a second preview has to be proven, the
    // test sets it back to null first.
    TFImport_Preview *shown_ = nullptr;
};

// Export, import with "Replace the table", OK: each table of the maximal configuration, and the
// page's files are byte for byte what they were.
TEST_F(DALI_Table_Transfer_Test, Every_Table_Comes_Back_To_The_Same_Files)
{
    const QByteArray before = Files();
    for (QWidget *tab : {dialog->TS_Select_Device, dialog->TS_Set_Access, dialog->TS_Functions}) {
        dialog->PC_DALI->setCurrentWidget(tab);
        dialog->Btn_Export->click();
        ASSERT_TRUE(QFile::exists(csv_));
        // No changed and no removed lines means that the CSV just exported reads back as the table
        // it came from.
        answer_ = [](TFImport_Preview &preview) {
            EXPECT_EQ(Count_Lines(preview.Lines()).Changed, 0);
            EXPECT_EQ(Count_Lines(preview.Lines()).Removed, 0);
            return int(QDialog::Accepted);
        };
        dialog->Btn_Import->click();
        ASSERT_NE(shown_, nullptr);
        EXPECT_TRUE(dialog->Is_Change);
        shown_ = nullptr;
        // With the CSV gone, the exists check of the next round proves a new export and not the
        // old file.
        QFile::remove(csv_);
    }
    // suggested_ keeps the name of the latest export, and the loop ends on the Functions tab.
    EXPECT_TRUE(suggested_.endsWith(u"/dali2-functions.csv"_s)) << suggested_.toStdString();
    dialog->Btn_OK->click();
    EXPECT_TRUE(context.Boxes.Texts().isEmpty()) << context.Boxes.Texts().join(u'\n').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Files(), before);
}

// A mnemonic edited in the spreadsheet: the preview marks it; Cancel there leaves the table, and
// Cancel of the page then leaves the files.
TEST_F(DALI_Table_Transfer_Test, The_Preview_Marks_A_Changed_Cell_And_Cancel_Changes_Nothing)
{
    const QByteArray before = Files();
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    dialog->Btn_Export->click();
    QByteArray csv = folder.Read(u"table.csv"_s);
    const qsizetype at = csv.indexOf("Hall A");
    // indexOf returns -1 when the text is not there, and the replacement below would then have no
    // place to go.
    ASSERT_GT(at, 0);
    csv.replace(at, 6, "Hall B");
    folder.Write(u"table.csv"_s, csv);

    // A copy and not a reference, so that it still holds the cells from before the import when the
    // rows are compared below.
    const Rule_Table functions = dialog->Function_Table();
    answer_ = [](TFImport_Preview &preview) {
        const Preview_Count count = Count_Lines(preview.Lines());
        EXPECT_EQ(count.Changed, 1);
        for (const Preview_Line &line : preview.Lines())
            if (line.State == Line_State::Changed) {
                EXPECT_TRUE(line.Changed.back()); // the Mnemonic column
                // Cell_Tip counts rows and columns from 0, while line.Row counts from 1: table row
                // 1 is asked for as row 0, and the last column as the size less one.
                EXPECT_TRUE(preview.Cell_Tip(line.Row - 1, int(line.Changed.size()) - 1).startsWith(u"Before: Hall A"));
            }
        return int(QDialog::Rejected);
    };
    dialog->Btn_Import->click();
    ASSERT_NE(shown_, nullptr);
    EXPECT_FALSE(dialog->Is_Change);
    for (int row = 1; row <= functions.Rule_Rows(); ++row)
        ASSERT_EQ(dialog->Function_Table().Cell(7, row), functions.Cell(7, row)) << row;

    // Now taken into the table: the page's Cancel asks, and its Yes throws the import away.
    answer_ = [](TFImport_Preview &) { return int(QDialog::Accepted); };
    dialog->Btn_Import->click();
    EXPECT_TRUE(dialog->Is_Change);
    context.Boxes.Answer({true});
    dialog->Btn_Cancel->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Files(), before);
}

TEST_F(DALI_Table_Transfer_Test, A_Refused_File_Is_Named_And_Changes_Nothing)
{
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Set_Access);
    folder.Write(u"table.csv"_s, "Enable;Colour\nY;red\n");
    dialog->Btn_Import->click();
    // The header alone refuses the file, so no preview opens. Colour is the second field, hence
    // "column 2" in the message.
    EXPECT_EQ(shown_, nullptr);
    ASSERT_EQ(context.Boxes.Texts().size(), 1);
    EXPECT_EQ(context.Boxes.Texts()[0], u"table.csv, column 2: the table has no column \"Colour\""_s);
    EXPECT_FALSE(dialog->Is_Change);
}

// Appending functions: the rows come after the last one, and the rules' checks see them.
TEST_F(DALI_Table_Transfer_Test, Append_Is_Checked_Against_The_Whole_File)
{
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    folder.Write(u"table.csv"_s, "Function,Condition,Value\nSet Out,,1\n");
    answer_ = [](TFImport_Preview &preview) {
        preview.RB_Append->click();
        EXPECT_FALSE(preview.Fits()); // 250 functions and one more
        preview.RB_Replace->click();
        EXPECT_TRUE(preview.Fits());
        // One function left: the condition is missing, and rules naming functions up to 250 fail.
        bool condition = false;
        bool rule = false;
        // Row counts from 1 and Column from 0: in "Set Out,,1" the empty Condition is row 1,
        // column 1. Row 0 marks a problem outside the imported lines, here a Set Access rule.
        for (const Preview_Problem &problem : preview.Problems()) {
            condition = condition || (problem.Row == 1 && problem.Column == 1);
            rule = rule || (problem.Row == 0 && problem.Message.startsWith(u"Set Access"));
        }
        EXPECT_TRUE(condition);
        EXPECT_TRUE(rule);
        return int(QDialog::Rejected);
    };
    dialog->Btn_Import->click();
    ASSERT_NE(shown_, nullptr);
}

// The preview shows what the whole check would say of the configuration after the import: a
// chain the imported functions close, and device texts that the gateway reads otherwise.
TEST_F(DALI_Table_Transfer_Test, The_Preview_Names_What_The_Whole_Check_Would_Say)
{
    const auto messages = [](const TFImport_Preview &preview) {
        QStringList all;
        for (const Preview_Problem &problem : preview.Problems())
            all << problem.Message;
        return all.join(u'\n');
    };
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Functions);
    // Row 1 names function 2 as its next and row 2 names function 1, so the chain closes on
    // itself.
    folder.Write(u"table.csv"_s, "Function,Condition,Value,Channel,Val,Next_Function,Mnemonic\n"
                                 "Set Out,No Condition,0,DALI Group 1,254,2,a\n"
                                 "Set Out,No Condition,0,DALI Group 1,254,1,b\n");
    QString said;
    // This answer serves both imports of the test; each preview overwrites said with its own
    // messages.
    answer_ = [&](TFImport_Preview &preview) {
        said = messages(preview);
        return int(QDialog::Rejected);
    };
    dialog->Btn_Import->click();
    ASSERT_NE(shown_, nullptr);
    EXPECT_TRUE(said.contains(u"Function 1 runs for ever"_s)) << said.toStdString();

    // Set back to null so that the check after the second import proves a second preview.
    shown_ = nullptr;
    dialog->PC_DALI->setCurrentWidget(dialog->TS_Select_Device);
    folder.Write(u"table.csv"_s, "DALI_ID_DEVICE;DALI_ID_DEVICE_MIN_MAN_VALUE;DALI_ID_DEVICE_RECALL_LEVEL\n"
                                 "yes;0;Maximum Level\n");
    dialog->Btn_Import->click();
    ASSERT_NE(shown_, nullptr);
    EXPECT_TRUE(said.contains(u"\"yes\" is not \"1\": it reads as off"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"\"Maximum Level\" is none of the recall levels: it reads as None"_s))
        << said.toStdString();
}

} // namespace
