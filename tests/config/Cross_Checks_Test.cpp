/*
 * Feeds small hand-built rule tables to the configuration checks and compares the problems that
 * come out, mostly as finished text lines. Row builders fill in ordinary values, so a test states
 * just the cells it is about. Map_Data_Areas turns rules into byte spans and Check_Data_Areas
 * judges that map, while the register, function and disabled-row checks take the tables directly.
 * Messages count rows and functions from 1, the vectors from 0. Expected lists are ordered, so the
 * order of reporting is tested too. The last test covers sorting and output of a problem list
 * without running a check.
 */
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"
#include "language/UI_Texts.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <tuple>

using namespace Config;

namespace {

// Serves read and write tables alike; OnChange and OnCMD stay unset. The address is the register
// polled at the slave, the position is the byte where its data lies in the gateway's area. Tests
// about bytes leave the address at 0, so their rules share registers, which does not matter there
// because Check_Data_Areas sees just the byte map.
Modbus_Row Read_Rule(const char *type, const char *position, const char *npoint, const char *bit = "0",
                     const char *enable = "Y", const char *address = "0", const char *ip = "192.168.1.10")
{
    Modbus_Row row;
    row[Modbus_Attribute::Enable] = Text_Cell(enable);
    row[Modbus_Attribute::IP_Address] = Text_Cell(ip);
    row[Modbus_Attribute::Port] = Text_Cell("502");
    row[Modbus_Attribute::Slave_ID] = Text_Cell("1");
    row[Modbus_Attribute::Type] = Text_Cell(type);
    row[Modbus_Attribute::Address] = Text_Cell(address);
    row[Modbus_Attribute::NPoint] = Text_Cell(npoint);
    row[Modbus_Attribute::PollTime] = Text_Cell("1000");
    row[Modbus_Attribute::MaxError] = Text_Cell("3");
    row[Modbus_Attribute::Position] = Text_Cell(position);
    row[Modbus_Attribute::Bit] = Text_Cell(bit);
    row[Modbus_Attribute::Swap] = Text_Cell("N");
    row[Modbus_Attribute::Mnemonic] = Text_Cell("");
    return row;
}

// The number at the front of the function text names the function the rule starts, counted from 1;
// "0 - None" starts none. Num Bytes counts for a sensor but not for a device, so the first
// argument decides whether "2" fills one byte or two.
SetAccess_Row Rule(const char *device_sensor, const char *position, const char *num_bytes,
                   const char *function = "0 - None", const char *enable = "Y")
{
    SetAccess_Row row;
    row[SetAccess_Attribute::Enable] = Text_Cell(enable);
    row[SetAccess_Attribute::DeviceSensor] = Text_Cell(device_sensor);
    row[SetAccess_Attribute::Type] = Text_Cell("Push Button");
    row[SetAccess_Attribute::ChannelNumber] = Text_Cell("1");
    row[SetAccess_Attribute::Function] = Text_Cell(function);
    row[SetAccess_Attribute::Position] = Text_Cell(position);
    row[SetAccess_Attribute::NumBytes] = Text_Cell(num_bytes);
    return row;
}

// The next number is counted from 1 as well, and "0" ends the chain. Passing "" as the function
// gives what the check calls an empty function, although Condition, Value and Channel are still
// filled in.
Function_Row Function(const char *next, const char *val = "254", const char *function = "Set Out")
{
    Function_Row row;
    row[Function_Attribute::Function] = Text_Cell(function);
    row[Function_Attribute::Condition] = Text_Cell("No Condition");
    row[Function_Attribute::Value] = Text_Cell("1");
    row[Function_Attribute::Channel] = Text_Cell("DALI Channel 1");
    row[Function_Attribute::Val] = Text_Cell(val);
    row[Function_Attribute::Next_Function] = Text_Cell(next);
    return row;
}

// Comparing the rendered line tests file, row, column, level, table and message in one go, and a
// failing test shows the text a user would read.
QStringList Lines(const Problems &problems)
{
    QStringList lines;
    for (const Problem &problem : problems)
        lines << Problem_Line(problem);
    return lines;
}

} // namespace

// Bytes each rule fills, as the gateway counts them: registers two bytes each, bits from the
// start bit on; a sensor's two-byte value only where Num Bytes says 2.
TEST(Data_Areas, Bytes_Of_Each_Rule)
{
    Modbus_Rules_Data modbus;
    // Worked out by row: one register at 126 fills 126-127; 64 coils are 8 bytes, 120-127; 9 coils
    // from bit 7 take bits 7 to 15, so 10-11. Row 4 is disabled and fills nothing, yet row 5 keeps
    // its number. Its type in small letters is still known as coils, and its blank start bit
    // counts as 0, leaving the single byte 40.
    modbus.Read = {Read_Rule("Holding Register", "126", "1"), Read_Rule("Coil Status", "120", "64"),
                   Read_Rule("Coil Status", "10", "9", "7"), Read_Rule("Input Register", "5", "2", "0", "N"),
                   Read_Rule("coil status", "40", "1", "")};
    // 123 registers are 246 bytes, so the last one is 1294 + 246 - 1 = 1539, exactly the end of
    // the output area of 1540 bytes. One position higher is the error case tested further down.
    modbus.Write = {Read_Rule("Holding Register", "1294", "123")};
    DALI2_Access_Data dali2;
    dali2.Rules = {Rule("Sensor", "7", "2"), Rule("Device", "20", "2"), Rule("Sensor", "x", "1")};

    const Data_Map map = Map_Data_Areas(modbus, dali2);
    // Plain arrays of row, first and last byte can be compared with a braced list and are printed
    // by gtest on failure.
    const auto spans = [](const Data_Area &area) {
        std::vector<std::array<int, 3>> out;
        for (const Area_Span &span : area.Spans)
            out.push_back({span.Row, span.First, span.Last});
        return out;
    };
    using S = std::vector<std::array<int, 3>>;
    // The extra parentheses around each braced list are needed: the preprocessor does not treat
    // braces as grouping and would split the macro arguments at their commas.
    EXPECT_EQ(spans(map[Area_Kind::Input]), (S{{1, 126, 127}, {2, 120, 127}, {3, 10, 11}, {5, 40, 40}}));
    EXPECT_EQ(spans(map[Area_Kind::Output]), (S{{1, 1294, 1539}}));
    // A device rule fills one byte; a Position that is no number lies at 0, as the image stores it.
    EXPECT_EQ(spans(map[Area_Kind::DALI2]), (S{{1, 7, 8}, {2, 20, 20}, {3, 0, 0}}));
    // Rows 1 and 2 share bytes 126-127; the other two spans touch nobody.
    EXPECT_EQ(map[Area_Kind::Input].Overlaps.size(), 1u);
}

TEST(Cross_Checks, Overlap_Of_Two_Read_Rules_Names_Both)
{
    Modbus_Rules_Data modbus;
    // The spans are 0-7, 10-11 and 6-7, so rows 1 and 3 meet on 6-7 while row 2 stands between
    // them in the table but not in the bytes. The list is therefore written "1, 3" and not as a
    // range, and the warning sits on row 3, the second of the rows involved.
    modbus.Read = {Read_Rule("Holding Register", "0", "4"), Read_Rule("Input Register", "10", "1"),
                   Read_Rule("Holding Register", "6", "1", "0", "Y", "100")};
    const UI_Texts texts;
    EXPECT_EQ(Lines(Check_Data_Areas(Map_Data_Areas(modbus, {}), texts)),
              QStringList{QStringLiteral("ModbusTCPM_SetAccess.xml:3:Position: warning: [Modbus_Read] Rows 1, 3 "
                                         "fill the same bytes 6-7")});
}

TEST(Cross_Checks, Overlap_Of_Two_DALI2_Rules_And_The_Last_Position)
{
    DALI2_Access_Data dali2;
    // The first rule fills 4-5 and the second 5, so they share one byte. The third is a disabled
    // copy and must not join the list. The last rule fills 1440-1441, and since an area of 1441
    // bytes ends at 1440, just byte 1441 is reported as outside. That warning comes before the
    // overlap although its row is later.
    dali2.Rules = {Rule("Sensor", "4", "2"), Rule("Sensor", "5", "1"), Rule("Sensor", "5", "1", "0 - None", "N"),
                   Rule("Sensor", "1440", "2")};
    const UI_Texts texts;
    EXPECT_EQ(Lines(Check_Data_Areas(Map_Data_Areas({}, dali2), texts)),
              (QStringList{QStringLiteral("DALI2_Access.xml:4:Position: warning: [DALI2_SetAccess_Rules] Row 4 fills "
                                          "bytes 1441, past the end of its area of 1441 bytes"),
                           QStringLiteral("DALI2_Access.xml:2:Position: warning: [DALI2_SetAccess_Rules] Rows 1-2 "
                                          "fill the same bytes 5")}));
}

// Bytes shared by two rules or more, each run taken whole: one byte shared is an overlap, rules
// side by side are not; runs that touch are one; a long rule under two short ones apart gives two.
TEST(Cross_Checks, Overlaps_Grouped_By_Run_Of_Shared_Bytes)
{
    // NPoint counts registers of two bytes, so {"2", "1"} fills bytes 2-3. Each expected warning
    // is placed on the second lowest row of its group, which is why the row in the prefix differs
    // from the first row named in the text.
    struct Case
    {
        const char *What;
        std::vector<std::pair<const char *, const char *>> Rules; // Position, NPoint of holding registers
        QStringList Expected;
    };
    // The markers are filled by two calls in a row: the number takes %1, the lowest one, and the
    // text then takes %2.
    const QString w = QStringLiteral("ModbusTCPM_SetAccess.xml:%1:Position: warning: [Modbus_Read] %2");
    // In the third case the spans are 0-3, 2-5 and 4-7. Rows 1 and 2 share 2-3, rows 2 and 3 share
    // 4-5, and as these two runs touch they become one, 2-5, naming all three rows even though
    // rows 1 and 3 have no byte in common. In the last case, 0-3, 3-4 and 3-6 share byte 3, and
    // rows 2 and 3 also byte 4, giving 3-4.
    const Case cases[] = {
        {"one byte shared", {{"0", "1"}, {"1", "1"}}, {w.arg(2).arg(u"Rows 1-2 fill the same bytes 1")}},
        {"side by side", {{"0", "1"}, {"2", "1"}}, {}},
        {"runs that touch", {{"0", "2"}, {"2", "2"}, {"4", "2"}}, {w.arg(2).arg(u"Rows 1-3 fill the same bytes 2-5")}},
        {"two runs apart under one long rule",
         {{"0", "10"}, {"2", "1"}, {"10", "1"}},
         {w.arg(2).arg(u"Rows 1-2 fill the same bytes 2-3"), w.arg(3).arg(u"Rows 1, 3 fill the same bytes 10-11")}},
        {"a rule that ends where the next starts, beside a third",
         {{"0", "2"}, {"3", "1"}, {"3", "2"}, {"8", "1"}},
         {w.arg(2).arg(u"Rows 1-3 fill the same bytes 3-4")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Modbus_Rules_Data modbus;
        for (const auto &[position, npoint] : c.Rules)
            modbus.Read.push_back(Read_Rule("Holding Register", position, npoint));
        EXPECT_EQ(Lines(Check_Data_Areas(Map_Data_Areas(modbus, {}), UI_Texts())), c.Expected);
    }
}

// Many rules on the same bytes: one warning naming them all, and text that grows with the rules.
TEST(Cross_Checks, Overlap_Of_Many_Rules_Is_One_Warning_Naming_Them_All)
{
    // With the flag set, odd indexes are disabled. Indexes count from 0, so the rows left enabled
    // are 1, 3, 5 and so on, and no two neighbours remain that a range such as "1-512" could
    // cover.
    const auto check = [](int rules, bool every_other_disabled) {
        Modbus_Rules_Data modbus;
        for (int i = 0; i < rules; ++i)
            modbus.Write.push_back(
                Read_Rule("Holding Register", "0", "1", "0", every_other_disabled && i % 2 ? "N" : "Y"));
        return Check_Data_Areas(Map_Data_Areas(modbus, {}), UI_Texts());
    };
    // A warning for each pair of rules would give 512 * 511 / 2 = 130816 problems here.
    const Problems all = check(512, false);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(Problem_Line(all[0]), QStringLiteral("ModbusTCPM_SetAccess.xml:2:Position: warning: [Modbus_Write] "
                                                   "Rows 1-512 fill the same bytes 0-1"));
    // Rows 1, 3, 5...: the list cannot be shortened, so its length shows the growth.
    const Problems half = check(512, true);
    // Twice the rows must give about twice the text: 256 enabled rows against 512, roughly 1250
    // characters against 2540. The factor 3 leaves room for the longer row numbers, while text
    // that grew with the square of the rules would reach a factor of 4 and fail.
    const Problems whole = check(1024, true);
    ASSERT_EQ(half.size(), 1);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_TRUE(half[0].Message.startsWith(QStringLiteral("Rows 1, 3, 5, 7,")));
    EXPECT_TRUE(half[0].Message.endsWith(QStringLiteral(", 511 fill the same bytes 0-1")));
    EXPECT_LT(whole[0].Message.size(), 3 * half[0].Message.size());
}

TEST(Data_Areas, Runs_Of_Free_Bytes_Single_Rules_And_Overlaps)
{
    Modbus_Rules_Data modbus;
    // The spans are 4-7, 6-7, 5-6 and 126-129. Byte 4 belongs to the first rule alone; 5, 6 and 7
    // are each held by two or three rules and become one shared run.
    modbus.Read = {Read_Rule("Holding Register", "4", "2"), Read_Rule("Holding Register", "6", "1"),
                   Read_Rule("Holding Register", "5", "1"), Read_Rule("Holding Register", "126", "2")};
    const Data_Map map = Map_Data_Areas(modbus, {});
    const Data_Area &input = map[Area_Kind::Input];
    // Items holds indexes counted from 0, unlike the Row of a span, which counts from 1. An empty
    // list marks a free run. Together the runs follow each other without a gap, from byte 0 to the
    // last byte described.
    std::vector<std::tuple<qint64, qint64, std::vector<std::size_t>>> runs;
    for (const Cover_Run &run : input.Runs)
        runs.emplace_back(run.First, run.Last, run.Items);
    using R = std::vector<std::tuple<qint64, qint64, std::vector<std::size_t>>>;
    EXPECT_EQ(runs, (R{{0, 3, {}}, {4, 4, {0}}, {5, 7, {0, 1, 2}}, {8, 125, {}}, {126, 129, {3}}}));
    // Single and free runs make no overlap; just the run 5-7 does, and it lists the same three
    // indexes as the run.
    ASSERT_EQ(input.Overlaps.size(), 1u);
    EXPECT_EQ(input.Overlaps[0].Spans, (std::vector<std::size_t>{0, 1, 2}));
    // The output area without rules is one free run.
    const Data_Area &output = map[Area_Kind::Output];
    ASSERT_EQ(output.Runs.size(), 1u);
    EXPECT_EQ(output.Runs[0].Last, 1539);
}

TEST(Cross_Checks, Write_Rule_Past_The_Output_Area_Is_An_Error)
{
    Modbus_Rules_Data modbus;
    // The span is 1295 to 1295 + 246 - 1 = 1540, one byte beyond the last valid byte 1539. In the
    // output area this is an error, whereas a DALI-2 rule past its own area gives a warning.
    modbus.Write = {Read_Rule("Holding Register", "1295", "123")};
    const Problems problems = Check_Data_Areas(Map_Data_Areas(modbus, {}), UI_Texts());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].Level, Severity::Error);
    EXPECT_EQ(problems[0].Message, QStringLiteral("Row 1 fills bytes 1540, past the end of its area of 1540 bytes"));
}

// Functions: a loop of three, a chain past the table, an empty function started by a rule, the
// functions nothing reaches, and a brightness the byte cannot hold.
TEST(Cross_Checks, Function_Chains)
{
    DALI2_Access_Data dali2;
    // Next numbers count from 1. Function 4 points to 9 in a table of six; function 6 leads into
    // function 5, which is empty. Both bad brightness values are on functions that nothing starts,
    // so the values are checked whether a function is reached or not.
    dali2.Functions = {Function("2"),         Function("3"), Function("1"), // 1 -> 2 -> 3 -> 1
                       Function("9", "300"),                                // past the 6 functions
                       Function("0", "", ""),                               // empty
                       Function("5", "abc")};                               // into the empty one
    // The first rule starts function 2, and the chain reaches 3 and 1 from there, so none of the
    // three gets a note. The second starts the empty function 5. The third would start function 6
    // but is disabled and does not count, so 6 is still reported as started by nothing.
    dali2.Rules = {Rule("Sensor", "0", "1", "2 - b"), Rule("Sensor", "1", "1", "5 - "),
                   Rule("Sensor", "2", "1", "6 - x", "N")};
    const QStringList lines = Lines(Check_Functions(dali2, UI_Texts()));
    const QString f = QStringLiteral("DALI2_Access.xml:%1: %2: [DALI2_Functions_Rules] %3");
    const QString r = QStringLiteral("DALI2_Access.xml:%1: %2: [DALI2_SetAccess_Rules] %3");
    // The order is fixed: problems of the rules, then next functions that lead nowhere useful,
    // then loops, then notes and brightness warnings function by function. The loop is reported on
    // function 1 although the rule enters it at 2. Brightness 300 becomes 300 - 256 = 44 in a
    // byte, and a text without a number becomes 0.
    EXPECT_EQ(lines,
              (QStringList{
                  r.arg(QStringLiteral("2:Function"), QStringLiteral("warning"),
                        QStringLiteral("Function 5 is empty: nothing runs where it is started")),
                  f.arg(QStringLiteral("4:Next_Function"), QStringLiteral("error"),
                        QStringLiteral("Next Function 9 points past the last function (6): the gateway reads an "
                                       "empty record")),
                  f.arg(QStringLiteral("6:Next_Function"), QStringLiteral("warning"),
                        QStringLiteral("Function 5 is empty: nothing runs where it is started")),
                  f.arg(QStringLiteral("1:Next_Function"), QStringLiteral("error"),
                        QStringLiteral("Function 1 runs for ever: its chain 1 \u2192 2 \u2192 3 \u2192 1 comes "
                                       "back to it")),
                  f.arg(QStringLiteral("4:Function"), QStringLiteral("note"),
                        QStringLiteral("Function 4 is started by no rule and no chain")),
                  f.arg(QStringLiteral("4:Val"), QStringLiteral("warning"),
                        QStringLiteral("Brightness \"300\" is not a number from 0 to 255: the gateway takes 44")),
                  f.arg(QStringLiteral("6:Function"), QStringLiteral("note"),
                        QStringLiteral("Function 6 is started by no rule and no chain")),
                  f.arg(QStringLiteral("6:Val"), QStringLiteral("warning"),
                        QStringLiteral("Brightness \"abc\" is not a number from 0 to 255: the gateway takes 0")),
              }));
}

TEST(Cross_Checks, Same_Registers_And_Disabled_Rows)
{
    Modbus_Rules_Data modbus;
    // Row 1 polls registers 100-109 and row 2 polls 105-109, so 105-109 is read twice. The other
    // rows differ from row 2 in exactly what should keep them apart: register type, slave address
    // or being disabled. The small "n" in the last row disables it just like "N".
    modbus.Read = {Read_Rule("Holding Register", "0", "10", "0", "Y", "100"),
                   Read_Rule("Holding Register", "20", "5", "0", "Y", "105"),
                   Read_Rule("Input Register", "40", "5", "0", "Y", "105"),                   // other registers
                   Read_Rule("Holding Register", "50", "5", "0", "Y", "105", "192.168.1.11"), // other slave
                   Read_Rule("Holding Register", "60", "1", "0", "N", "105"),                 // disabled
                   Read_Rule("Holding Register", "60", "1", "0", "n")};
    DALI2_Access_Data dali2;
    // The default-built row has no cells filled, so it holds no data worth a note, and the count
    // stays at one row.
    dali2.Rules = {Rule("Sensor", "0", "1", "0 - None", "N"), Rule("Sensor", "1", "1"), SetAccess_Row{}};
    const UI_Texts texts;
    EXPECT_EQ(Lines(Check_Same_Registers(modbus, texts)),
              QStringList{QStringLiteral("ModbusTCPM_SetAccess.xml:2:Address: note: [Modbus_Read] Rows 1-2 poll the "
                                         "same Holding Register 105-109 of slave 192.168.1.10, ID 1")});
    // All disabled rows of a table share one note, placed on the first of them, not on the second
    // as for overlaps and shared registers.
    EXPECT_EQ(Lines(Check_Disabled_Rows(modbus, dali2, texts)),
              (QStringList{QStringLiteral("ModbusTCPM_SetAccess.xml:5:Enable: note: [Modbus_Read] 2 disabled rows "
                                          "hold data the gateway never takes: rows 5-6"),
                           QStringLiteral("DALI2_Access.xml:1:Enable: note: [DALI2_SetAccess_Rules] 1 disabled row "
                                          "holds data the gateway never takes: row 1")}));
}

// One register shared gives the note, registers side by side none; many rules on the same
// registers are one note naming them all.
TEST(Cross_Checks, Same_Registers_Limits_And_Grouping)
{
    const auto lines = [](std::initializer_list<std::pair<const char *, const char *>> polls) {
        Modbus_Rules_Data modbus;
        int position = 0;
        for (const auto &[address, npoint] : polls) {
            // The string needs a name of its own so that the pointer from c_str stays valid while
            // the row is built. Positions lie ten bytes apart, which is room for the five
            // registers of the largest poll used here.
            const std::string at = std::to_string(position);
            position += 10;
            modbus.Read.push_back(Read_Rule("Holding Register", at.c_str(), npoint, "0", "Y", address));
        }
        return Lines(Check_Same_Registers(modbus, UI_Texts()));
    };
    // The row number fills %1 first; the call with two strings then fills %2 and %3, the lowest
    // markers left.
    const QString note = QStringLiteral("ModbusTCPM_SetAccess.xml:%1:Address: note: [Modbus_Read] Rows %2 poll the "
                                        "same Holding Register %3 of slave 192.168.1.10, ID 1");
    // Five registers from 100 end at 104, so a poll of 104 shares one register and a poll of 105
    // none.
    EXPECT_EQ(lines({{"100", "5"}, {"104", "1"}}), QStringList{note.arg(2).arg(u"1-2", u"104")});
    EXPECT_EQ(lines({{"100", "5"}, {"105", "1"}}), QStringList{});
    // The polls are out of address order here. Rows are still named by their place in the table,
    // lower number first.
    EXPECT_EQ(lines({{"104", "2"}, {"100", "5"}, {"50", "3"}}), QStringList{note.arg(2).arg(u"1-2", u"104")});
    // Rows 1 to 3 poll 100-101, 101-102 and 102-103. Register 101 is shared by the first two and
    // 102 by the last two, and the neighbouring registers join into one note. Register 110 lies
    // apart and gets its own.
    EXPECT_EQ(lines({{"100", "2"}, {"101", "2"}, {"102", "2"}, {"110", "1"}, {"110", "1"}}),
              (QStringList{note.arg(2).arg(u"1-3", u"101-102"), note.arg(5).arg(u"4-5", u"110")}));

    Modbus_Rules_Data modbus;
    for (int i = 0; i < 600; ++i)
        modbus.Write.push_back(Read_Rule("Holding Register", "0", "1", "0", "Y", "7"));
    const QStringList many = Lines(Check_Same_Registers(modbus, UI_Texts()));
    EXPECT_EQ(many, QStringList{QStringLiteral("ModbusTCPM_SetAccess.xml:2:Address: note: [Modbus_Write] Rows 1-600 "
                                               "poll the same Holding Register 7 of slave 192.168.1.10, ID 1")});
}

// A brightness is a byte: 0 and 255 are fine, -1 and 256 warn with what the byte holds.
TEST(Cross_Checks, Brightness_Limits)
{
    struct Case
    {
        const char *Val;
        const char *Takes; // nullptr: no warning
    };
    // 256 wraps to 0 and -1 to 255, the value modulo 256. An empty brightness is accepted without
    // a warning.
    const Case cases[] = {{"0", nullptr}, {"255", nullptr}, {"256", "0"}, {"-1", "255"}, {"", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Val);
        DALI2_Access_Data dali2;
        dali2.Functions = {Function("0", c.Val)};
        // The rule starts function 1; without it the check would add a note that nothing starts
        // the function, and the cases expecting no lines would fail.
        dali2.Rules = {Rule("Sensor", "0", "1", "1 - a")};
        const QStringList lines = Lines(Check_Functions(dali2, UI_Texts()));
        if (!c.Takes)
            EXPECT_EQ(lines, QStringList{});
        else
            EXPECT_EQ(lines, QStringList{QStringLiteral("DALI2_Access.xml:1:Val: warning: [DALI2_Functions_Rules] "
                                                        "Brightness \"%1\" is not a number from 0 to 255: the gateway "
                                                        "takes %2")
                                             .arg(QLatin1String(c.Val), QLatin1String(c.Takes))});
    }
}

// A loop is reported once, on its lowest function, whichever function the walk meets first.
TEST(Cross_Checks, Function_Loop_Reported_On_Its_Lowest_Member)
{
    DALI2_Access_Data dali2;
    // 1 -> 4 -> 3 -> 4: the walk from 1 meets 4 first; 2 -> 6 -> 5 -> 6 likewise.
    dali2.Functions = {Function("4"), Function("6"), Function("4"), Function("3"), Function("6"), Function("5")};
    dali2.Rules = {Rule("Sensor", "0", "1", "1 - a"), Rule("Sensor", "1", "1", "2 - b")};
    QStringList loops;
    // Other kinds of problems are filtered out by their text number, so this test depends on loops
    // alone.
    for (const Problem &problem : Check_Functions(dali2, UI_Texts()))
        if (problem.Text_Number == Check_Text::Chain_Loop)
            loops << Problem_Line(problem);
    // Functions 1 and 2 lead into a loop without being part of it: nothing returns to them, so
    // they are not reported. Each chain text starts and ends with the lowest member, 3 or 5, even
    // though the walk enters at 4 or 6.
    EXPECT_EQ(loops, (QStringList{QStringLiteral("DALI2_Access.xml:3:Next_Function: error: [DALI2_Functions_Rules] "
                                                 "Function 3 runs for ever: its chain 3 \u2192 4 \u2192 3 comes back "
                                                 "to it"),
                                  QStringLiteral("DALI2_Access.xml:5:Next_Function: error: [DALI2_Functions_Rules] "
                                                 "Function 5 runs for ever: its chain 5 \u2192 6 \u2192 5 comes back "
                                                 "to it")}));
}

// A disabled row holds data when a cell other than Enable holds a text: Enable="N" alone, or
// with blank cells, is an empty row.
TEST(Cross_Checks, Disabled_Row_With_Only_Enable_Holds_No_Data)
{
    Modbus_Row only_enable;
    only_enable[Modbus_Attribute::Enable] = Text_Cell("N");
    // Spaces alone count as no text, so this row is as empty as the one it is copied from.
    Modbus_Row blank = only_enable;
    blank[Modbus_Attribute::Mnemonic] = Text_Cell("  ");
    Modbus_Row mnemonic = only_enable;
    mnemonic[Modbus_Attribute::Mnemonic] = Text_Cell("Spare");
    SetAccess_Row rule_enable;
    rule_enable[SetAccess_Attribute::Enable] = Text_Cell("N");
    SetAccess_Row rule_position = rule_enable;
    rule_position[SetAccess_Attribute::Position] = Text_Cell("3");

    Modbus_Rules_Data modbus;
    modbus.Read = {only_enable, blank, mnemonic};
    // Both write rows are empty, so this table must give no note at all, not one that counts 0
    // rows.
    modbus.Write = {only_enable, blank};
    DALI2_Access_Data dali2;
    dali2.Rules = {rule_enable, rule_position};
    EXPECT_EQ(Lines(Check_Disabled_Rows(modbus, dali2, UI_Texts())),
              (QStringList{QStringLiteral("ModbusTCPM_SetAccess.xml:3:Enable: note: [Modbus_Read] 1 disabled row "
                                          "holds data the gateway never takes: row 3"),
                           QStringLiteral("DALI2_Access.xml:2:Enable: note: [DALI2_SetAccess_Rules] 1 disabled row "
                                          "holds data the gateway never takes: row 2")}));
}

TEST(Problem_Output, Sorted_Counted_And_As_Json)
{
    // The values are given by position: level, file, table, row, column, line in the file, text
    // number and message. The problems are added from note to error, the reverse of the order
    // expected after sorting.
    Problems problems;
    problems << Problem{Severity::Note,
                        QStringLiteral("ModbusTCPM_SetAccess.xml"),
                        QStringLiteral("Modbus_Write"),
                        2,
                        QStringLiteral("Enable"),
                        0,
                        936,
                        QStringLiteral("b")};
    problems << Problem{Severity::Warning,
                        QStringLiteral("ModbusTCPM_SetAccess.xml"),
                        QStringLiteral("Modbus_Read"),
                        9,
                        QStringLiteral("Position"),
                        4,
                        928,
                        QStringLiteral("a")};
    problems << Problem{
        Severity::Error, QStringLiteral("ParGen.xml"), QString(), 0, QString(), 0, 0, QStringLiteral("two\nlines")};
    Sort_Problems(problems);
    // A problem of a whole file shows row 0, an empty column and no table in brackets. The line
    // break in its message becomes a space, so that each problem stays on one line of output.
    EXPECT_EQ(Lines(problems),
              (QStringList{QStringLiteral("ParGen.xml:0:: error: two lines"),
                           QStringLiteral("ModbusTCPM_SetAccess.xml:9:Position: warning: "
                                          "[Modbus_Read] a"),
                           QStringLiteral("ModbusTCPM_SetAccess.xml:2:Enable: note: [Modbus_Write] b")}));
    // The JSON is written to text and parsed again, so the test sees what a program reading the
    // output gets. The problems keep their sorted order, which puts the warning at index 1.
    const QJsonObject json = QJsonDocument::fromJson(QJsonDocument(Problems_Json(problems)).toJson()).object();
    EXPECT_EQ(json[QStringLiteral("errors")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("warnings")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("notes")].toInt(), 1);
    const QJsonObject second = json[QStringLiteral("problems")].toArray()[1].toObject();
    EXPECT_EQ(second[QStringLiteral("table")].toString(), QStringLiteral("Modbus_Read"));
    EXPECT_EQ(second[QStringLiteral("row")].toInt(), 9);
    EXPECT_EQ(second[QStringLiteral("line")].toInt(), 4);
    EXPECT_EQ(second[QStringLiteral("text")].toInt(), 928);
}
