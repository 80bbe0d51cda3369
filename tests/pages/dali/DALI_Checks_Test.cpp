/*
 * Pins down which rules and functions the two table checks accept, and which row, text number and
 * message they report for the first failure. Cases start from a row that passes every check and
 * replace a few of its cells, so the expected number can be traced to the changed texts.
 * Check_Functions counts the functions while checking them, and Check_SetAccess_Rules takes such a
 * count as the upper limit for the function a rule may name. The order of the checks is tested
 * too: some inputs are wrong in two places and the earlier check must win.
 */
#include "common/Rule_Table.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Checks.h"
#include "pages/dali/DALI_Tables.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using Cells = std::map<int, QString>;

// A rule that passes every check, with some cells replaced.
void Put_Rule(Rule_Table &rules, int row, const Cells &changes = {})
{
    // Keyed by column, so a change replaces the default text instead of being added to it.
    // Function 0 is within range for any function count, which lets this rule pass even when there
    // are no functions.
    Cells cells = {{Rule_Col::Enable, u"Y"_s},        {Rule_Col::Dev_Sen, u"Sensor"_s},
                   {Rule_Col::Type, u"Push Button"_s}, {Rule_Col::Ch_Number, u"5"_s},
                   {Rule_Col::Instance, u"0"_s},       {Rule_Col::Command, u"0"_s},
                   {Rule_Col::Time_Send, u"1000"_s},   {Rule_Col::Time_Out, u"5000"_s},
                   {Rule_Col::Function, u"0 - None"_s}, {Rule_Col::Position, u"0"_s},
                   {Rule_Col::Num_Bytes, u"1"_s}};
    for (const auto &[column, text] : changes)
        cells[column] = text;
    // Columns outside the map keep what the row held before; those in the map are all rewritten,
    // so calling this again without changes repairs a row spoilt earlier.
    for (const auto &[column, text] : cells)
        rules.Set_Cell(column, row, text);
}

void Put_Function(Rule_Table &functions, int row, const Cells &changes = {})
{
    // "Short Press" demands "When Equal to Value", so a case that changes one of the two often has
    // to change the other. Next_Function 0 passes whatever the number of functions.
    Cells cells = {{Function_Col::Function, u"Set Out"_s},
                   {Function_Col::Condition, u"When Equal to Value"_s},
                   {Function_Col::Event_Value, u"Short Press"_s},
                   {Function_Col::Channel, u"DALI Group 1"_s},
                   {Function_Col::Brightness, u"254"_s},
                   {Function_Col::Next_Function, u"0"_s}};
    for (const auto &[column, text] : changes)
        cells[column] = text;
    for (const auto &[column, text] : cells)
        functions.Set_Cell(column, row, text);
}

class DALI_Checks_Test : public ::testing::Test
{
protected:
    // Tests that loop over cases call the Prepare functions themselves, because the fixture is
    // built once per test and not once per case.
    DALI_Checks_Test()
    {
        Init_SetAccess_Table(rules);
        Init_Functions_Table(functions);
    }

    UI_Texts texts;
    Rule_Table rules;
    Rule_Table functions;
};

TEST_F(DALI_Checks_Test, Rule_Checks_Find_The_First_Failing_Row_And_Step_With_Its_Numbers)
{
    // Only the exact text "Device" selects the device types; other filled texts are checked as a
    // sensor, so "device" with "Dimmer" gives 2530. The Type itself is found after trimming and
    // without regard to case.
    const struct
    {
        const char *name;
        int row;          // the varied rule stands here, valid rules above it
        // Numbers may be decimal or hexadecimal: "$3F" is 63 and passes, "0x40" is 64 and fails. A
        // blank is accepted before a number but not after it, so " 5" passes and "5 " gives 2531.
        Cells changes;
        // The highest function the rule may name; with 0, only function 0 or an empty cell passes.
        int function_count;
        int expected;     // 0: passes
        // With nullptr the wording is not compared; an empty string is compared and stands for no
        // message.
        const char *message;
    } cases[] = {
        {"disabled rule is not checked", 1, {{Rule_Col::Enable, u"N"_s}, {Rule_Col::Ch_Number, u"99"_s}}, 0, 0, ""},
        {"sensor with a device type", 1, {{Rule_Col::Type, u"Dimmer"_s}}, 0, 2530,
         "Set Access - Error Row 1!! The Type selected is not compatible with the Sensor"},
        {"device with a sensor type", 2, {{Rule_Col::Dev_Sen, u"Device"_s}}, 0, 2529,
         "Set Access - Error Row 2!! The Type selected is not compatible with the Device"},
        {"device in lower case is checked as a sensor", 1, {{Rule_Col::Dev_Sen, u"device"_s}, {Rule_Col::Type, u"Dimmer"_s}}, 0, 2530, nullptr},
        {"device in lower case with a sensor type", 1, {{Rule_Col::Dev_Sen, u"device"_s}}, 0, 0, nullptr},
        {"type found without regard to case", 1, {{Rule_Col::Dev_Sen, u"Device"_s}, {Rule_Col::Type, u" dimmer "_s}}, 0, 0, nullptr},
        {"type checked before channel", 1, {{Rule_Col::Type, u""_s}, {Rule_Col::Ch_Number, u"64"_s}}, 0, 2530, nullptr},
        {"channel 63", 1, {{Rule_Col::Ch_Number, u"63"_s}}, 0, 0, nullptr},
        {"channel in hexadecimal", 1, {{Rule_Col::Ch_Number, u"$3F"_s}}, 0, 0, nullptr},
        {"channel 0x40", 1, {{Rule_Col::Ch_Number, u"0x40"_s}}, 0, 2531, nullptr},
        {"channel after a leading blank", 1, {{Rule_Col::Ch_Number, u" 5"_s}}, 0, 0, nullptr},
        {"channel followed by a blank", 1, {{Rule_Col::Ch_Number, u"5 "_s}}, 0, 2531,
         "Set Access - Error Row 1!! Channel Number Must be Between 0 and 63"},
        {"empty channel", 1, {{Rule_Col::Ch_Number, u""_s}}, 0, 2531, nullptr},
        {"instance 31", 1, {{Rule_Col::Instance, u"31"_s}}, 0, 0, nullptr},
        {"instance 32", 1, {{Rule_Col::Instance, u"32"_s}}, 0, 2532, nullptr},
        {"command 255", 1, {{Rule_Col::Command, u"255"_s}}, 0, 0, nullptr},
        {"command 256", 1, {{Rule_Col::Command, u"256"_s}}, 0, 2536, "Set Access - Error Row 1!! Command Must be Between 0 and 255"},
        {"time send 100000000", 1, {{Rule_Col::Time_Send, u"100000000"_s}}, 0, 0, nullptr},
        {"time send 100000001", 1, {{Rule_Col::Time_Send, u"100000001"_s}}, 0, 2533, nullptr},
        {"negative timeout", 1, {{Rule_Col::Time_Out, u"-1"_s}}, 0, 2534, nullptr},
        {"function 4 of 4", 1, {{Rule_Col::Function, u"4 - Lights"_s}}, 4, 0, nullptr},
        {"function 5 of 4", 2, {{Rule_Col::Function, u"5 - Spare"_s}}, 4, 2553,
         "Set Access - Error Row 2!! Function Must be between 0 and 4"},
        {"bare function number", 1, {{Rule_Col::Function, u"4"_s}}, 4, 0, nullptr},
        {"empty function", 1, {{Rule_Col::Function, u" "_s}}, 0, 0, nullptr},
        {"function text that names no number", 1, {{Rule_Col::Function, u"None"_s}}, 4, 2553, nullptr},
        {"with no functions only 0 passes", 1, {{Rule_Col::Function, u"1 - "_s}}, 0, 2553, nullptr},
        {"function checked before position", 1, {{Rule_Col::Function, u"9 - x"_s}, {Rule_Col::Position, u"2000"_s}}, 0, 2553, nullptr},
        {"position 1440", 1, {{Rule_Col::Position, u"1440"_s}}, 0, 0, nullptr},
        {"position 1441", 3, {{Rule_Col::Position, u"1441"_s}}, 0, 2535, "Set Access - Error Row 3!! Position Must be Between 0 and 1440"},
    };
    for (const auto &c : cases) {
        // Clears the rows of the case before. The third case leaves a faulty row 2, which would
        // otherwise fail later cases that vary only row 1 and expect to pass.
        Prepare_SetAccess_Table(rules);
        // The rows above must be filled, since checking ends at the first empty one, and valid,
        // since the first failure is the one reported.
        for (int row = 1; row < c.row; ++row)
            Put_Rule(rules, row);
        Put_Rule(rules, c.row, c.changes);
        const DALI_Check_Result result = Check_SetAccess_Rules(rules, c.function_count, texts);
        EXPECT_EQ(result.Passed, c.expected == 0) << c.name;
        EXPECT_EQ(result.Text_Index, c.expected) << c.name;
        // Row has a meaning only for a failure, so it is not compared when the rules pass.
        if (c.expected) {
            EXPECT_EQ(result.Row, c.row) << c.name;
        }
        if (c.message) {
            EXPECT_EQ(result.Message, QString::fromLatin1(c.message)) << c.name;
        }
    }
}

TEST_F(DALI_Checks_Test, Rules_After_The_First_Empty_Dev_Sen_Are_Not_Checked)
{
    Put_Rule(rules, 1);
    Put_Rule(rules, 2);
    // Channel 99 would fail, but row 3 is empty and ends the rules before row 4 is reached.
    Put_Rule(rules, 4, {{Rule_Col::Ch_Number, u"99"_s}});
    EXPECT_TRUE(Check_SetAccess_Rules(rules, 0, texts).Passed);
    // A Dev_Sen of blanks only counts as empty, even though the rest of the row is filled.
    Put_Rule(rules, 3, {{Rule_Col::Dev_Sen, u"  "_s}});
    EXPECT_TRUE(Check_SetAccess_Rules(rules, 0, texts).Passed);
    // With the gap closed, row 4 is reached and its channel is refused.
    Put_Rule(rules, 3);
    EXPECT_EQ(Check_SetAccess_Rules(rules, 0, texts).Row, 4);
}

TEST_F(DALI_Checks_Test, Function_Checks_Run_Pass_One_Over_Every_Row_Before_Pass_Two)
{
    for (int row = 1; row <= 9; ++row)
        Put_Function(functions, row);
    // Next_Function may go up to the number of functions, 9 here, so 12 fails, but only in pass
    // two. The fault in row 9 belongs to pass one and is therefore reported first, although row 2
    // stands above it.
    Put_Function(functions, 2, {{Function_Col::Next_Function, u"12"_s}});
    Put_Function(functions, 9, {{Function_Col::Condition, u"No Condition"_s}});
    int count = -1;
    DALI_Check_Result result = Check_Functions(functions, texts, u'.', count);
    EXPECT_EQ(result.Text_Index, 2564);
    // This text begins with "Function" and the one for Next_Function with "Functions"; both are
    // compared literally.
    EXPECT_EQ(result.Message,
              u"Function - Error Row 9!! Condition for this Event / Value must be \"When Equal to Value\""_s);

    // Row 9 is valid again, so pass one gets through and the fault in row 2 comes to light.
    Put_Function(functions, 9);
    result = Check_Functions(functions, texts, u'.', count);
    EXPECT_EQ(result.Text_Index, 2552);
    EXPECT_EQ(result.Message, u"Functions - Error Row 2!! Next Function must be between 0 and 9"_s);
}

TEST_F(DALI_Checks_Test, Function_Conditions_Values_And_Next_Functions)
{
    // The event decides the condition: button events need "When Equal to Value", "Vacant" and
    // "Presence Sensor" need NAND, "Occupied" and "Movement" need AND. A text that is no known
    // event must be a number, which goes with other conditions too. Event names heed case, so
    // "short press" is neither and gives 2551.
    const struct
    {
        const char *name;
        // When condition and value are both empty, the condition is reported, with 2550 and not
        // 2551.
        Cells changes;
        int expected;
    } cases[] = {
        {"button event", {}, 0},
        {"button event with another condition", {{Function_Col::Condition, u"No Condition"_s}}, 2564},
        {"empty condition with an empty value", {{Function_Col::Condition, u" "_s}, {Function_Col::Event_Value, u""_s}}, 2550},
        {"NAND event", {{Function_Col::Event_Value, u"Vacant"_s}, {Function_Col::Condition, u"NAND Logic with Value"_s}}, 0},
        {"NAND event with AND", {{Function_Col::Event_Value, u"Presence Sensor"_s}, {Function_Col::Condition, u"AND Logic with Value"_s}}, 2565},
        {"AND event", {{Function_Col::Event_Value, u"Occupied"_s}, {Function_Col::Condition, u"AND Logic with Value"_s}}, 0},
        {"AND event with NAND", {{Function_Col::Event_Value, u"Movement"_s}, {Function_Col::Condition, u"NAND Logic with Value"_s}}, 2566},
        {"event names are case-sensitive", {{Function_Col::Event_Value, u"short press"_s}}, 2551},
        {"a value with any condition", {{Function_Col::Event_Value, u"12.5"_s}, {Function_Col::Condition, u"When Greater to Value"_s}}, 0},
        {"a value with a comma", {{Function_Col::Event_Value, u"12,5"_s}, {Function_Col::Condition, u"When Greater to Value"_s}}, 0},
        {"a value of letters", {{Function_Col::Event_Value, u"abc"_s}, {Function_Col::Condition, u"When Greater to Value"_s}}, 2551},
        {"an empty value", {{Function_Col::Event_Value, u""_s}}, 2551},
        {"next function 3 of 3", {{Function_Col::Next_Function, u"3"_s}}, 0},
        {"next function 4 of 3", {{Function_Col::Next_Function, u"4"_s}}, 2552},
        {"empty next function", {{Function_Col::Next_Function, u"  "_s}}, 0},
        {"next function after a blank", {{Function_Col::Next_Function, u" 2"_s}}, 0},
        {"next function followed by a blank", {{Function_Col::Next_Function, u"2 "_s}}, 2552},
        {"negative next function", {{Function_Col::Next_Function, u"-1"_s}}, 2552},
    };
    // Point and comma are both accepted as the decimal sign whichever separator is passed in, so
    // "12.5" and "12,5" must pass in both rounds.
    for (const QChar separator : {u'.', u','}) {
        for (const auto &c : cases) {
            Prepare_Functions_Table(functions);
            Put_Function(functions, 1);
            // The varied row stands between two valid ones. This makes three functions, so a
            // Next_Function of 3 passes and 4 fails.
            Put_Function(functions, 2, c.changes);
            Put_Function(functions, 3);
            // A value no count can have, which shows whether the check really stored one.
            int count = -1;
            const DALI_Check_Result result = Check_Functions(functions, texts, separator, count);
            EXPECT_EQ(result.Text_Index, c.expected) << c.name << " with " << char(separator.unicode());
            if (c.expected) {
                // On failure the row is compared and the count is not; on success it is the other
                // way round.
                EXPECT_EQ(result.Row, 2) << c.name;
            } else {
                EXPECT_EQ(count, 3) << c.name;
            }
        }
    }
}

TEST_F(DALI_Checks_Test, An_Empty_First_Function_Row_Leaves_No_Functions_Whatever_Stands_Below)
{
    // An empty condition would give 2550 if row 2 were looked at. Row 1 is empty, so the functions
    // end before it.
    Put_Function(functions, 2, {{Function_Col::Condition, u""_s}});
    int count = -1;
    EXPECT_TRUE(Check_Functions(functions, texts, u'.', count).Passed);
    // The count is set to 0 and not left at -1; passed on to the rule check, it lets rules name no
    // function but 0.
    EXPECT_EQ(count, 0);
}

TEST_F(DALI_Checks_Test, Function_Number_Takes_The_Text_Before_The_First_Blank)
{
    // Text without a blank is taken whole, as "7" shows. What is not a number gives -1, which lies
    // below every valid range and cannot be mistaken for function 0.
    EXPECT_EQ(Function_Number(u"0 - None"_s), 0);
    EXPECT_EQ(Function_Number(u"12 - Lights"_s), 12);
    EXPECT_EQ(Function_Number(u"7"_s), 7);
    EXPECT_EQ(Function_Number(u" 7 - x"_s), -1); // the text before the first blank is empty
    EXPECT_EQ(Function_Number(u"x - y"_s), -1);
}

} // namespace
