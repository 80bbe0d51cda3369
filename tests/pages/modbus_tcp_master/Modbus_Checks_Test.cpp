/*
 * Drives Modbus::Controllo_dati with small read and write tables and compares the one failure it
 * returns with an expected message. Named cases cover single rules and the order of checking, a
 * second table walks numeric ranges at their limits and one past them, and two last tests look at
 * the failure's cell and at Check_IP_Address. Each check starts from a fresh Modbus_Tables, enters
 * rows through Rule(), then passes the read table, the write table and the texts to the check. The
 * expected byte limits follow from 128 input bytes and 1540 output bytes, with two bytes to a
 * register and eight bits to a byte.
 */
#include "common/IP_Address.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"

#include "Modbus_Test_Rules.h"

#include <gtest/gtest.h>

#include <vector>

using Modbus::Table_Kind;
namespace R = Modbus::Read;
namespace W = Modbus::Write;

namespace {

// One call of Modbus_Tables::Rule: which table, which row counted from 1, and the cells that
// differ from the row the helper fills in by itself.
struct Row_Rule
{
    Table_Kind table;
    int row;
    // Pairs of column and text. An empty list keeps the helper's row, which the cases rely on to
    // pass every check.
    Modbus_Tables::Cells cells;
};

// The rules are entered in the order listed, which need not be row order: one case enters a write
// row first, then read row 2, then read row 1, and still expects the failure of read row 2.
struct Check_Case
{
    // Also becomes the test's name once other characters are turned into underscores, so two names
    // must differ in more than blanks and punctuation; GoogleTest refuses duplicates.
    const char *name;
    std::vector<Row_Rule> rules;
    // Compared as a whole, so table name, row number and wording all have to match.
    const char *message; // empty: every rule passes
};

// Cases on the data area come in pairs around the last byte. 64 coils from Position 120 fill 8
// bytes, 120 to 127, and pass; a 65th needs byte 128. Start bit 7 with 2 points spans 9 bits, so
// from byte 127 it runs over. 123 registers take 246 bytes: 1294 + 246 = 1540 just fits, and 1295
// does not.
const Check_Case Cases[] = {
    {"port 70000 in row 3",
     {{Table_Kind::Read, 1, {}}, {Table_Kind::Read, 2, {}}, {Table_Kind::Read, 3, {{R::Port, "70000"}}}},
     "Error row 3!! [Modbus Read] Port must be between 0 and 65535"},
    {"holding-register write of 124 points",
     {{Table_Kind::Write, 1, {{W::NPoint, "124"}}}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
    {"read coils up to the last input byte",
     {{Table_Kind::Read, 1, {{R::Type, "Coil Status"}, {R::Position, "120"}, {R::NPoint, "64"}}}},
     ""},
    {"read coils one past the last input byte",
     {{Table_Kind::Read, 1, {{R::Type, "Coil Status"}, {R::Position, "120"}, {R::NPoint, "65"}}}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"start bit counts towards the last byte",
     {{Table_Kind::Read, 1, {{R::Type, "Input Status"}, {R::Position, "127"}, {R::NPoint, "2"}, {R::Bit, "7"}}}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"one register in the last two input bytes", {{Table_Kind::Read, 1, {{R::Position, "126"}, {R::NPoint, "1"}}}}, ""},
    {"two registers past the input area",
     {{Table_Kind::Read, 1, {{R::Position, "126"}, {R::NPoint, "2"}}}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"123 registers written up to the last output byte",
     {{Table_Kind::Write, 1, {{W::NPoint, "123"}, {W::Position, "1294"}}}},
     ""},
    {"123 registers written one byte past",
     {{Table_Kind::Write, 1, {{W::NPoint, "123"}, {W::Position, "1295"}}}},
     "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
    {"bit type without start bit",
     {{Table_Kind::Read, 1, {{R::Type, "Coil Status"}, {R::Bit, " "}}}},
     "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
    {"register type without start bit",
     {{Table_Kind::Read, 1, {{R::Bit, ""}}}, {Table_Kind::Write, 1, {{W::Bit, ""}}}},
     ""},
    {"write coil without start bit",
     {{Table_Kind::Write, 2, {{W::Type, "coil status"}, {W::Bit, ""}}}, {Table_Kind::Write, 1, {}}},
     "Error row 2!! [Modbus Write] Bit must be between 0 and 7"},
    // The image compares the Type in upper case without trimming: a blank makes it no type at
    // all (function code 0), another letter case is the type.
    {"type with a blank is none of the list",
     {{Table_Kind::Read, 1, {{R::Type, " Coil Status"}, {R::NPoint, "144"}}}},
     "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
    {"type in other letter case",
     {{Table_Kind::Read, 1, {{R::Type, "HOLDING register"}}}, {Table_Kind::Write, 1, {{W::Type, "coil STATUS"}}}},
     ""},
    {"input register is no write type",
     {{Table_Kind::Write, 1, {{W::Type, "Input Register"}}}},
     "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register"},
    // The image stops on a start bit that is not an integer.
    {"coil start bit that is no number",
     {{Table_Kind::Read, 1, {{R::Type, "Coil Status"}, {R::Bit, "x"}}}},
     "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
    {"register start bit that is no number",
     {{Table_Kind::Write, 1, {{W::Bit, "x"}}}},
     "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
    {"enabled as the image reads it",
     {{Table_Kind::Read, 1, {{R::Enable, " y "}, {R::Port, "x"}}}},
     "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
    {"poll time 0 in the read table",
     {{Table_Kind::Read, 1, {{R::PollTime, "0"}}}},
     "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
    {"poll time 0 in the write table", {{Table_Kind::Write, 1, {{W::PollTime, "0"}}}}, ""},
    {"poll time above the limit",
     {{Table_Kind::Write, 1, {{W::PollTime, "100000001"}}}},
     "Error row 1!! [Modbus Write] Poll Time must be between 0 and 100000000"},
    {"address with three parts",
     {{Table_Kind::Read, 1, {{R::IP_Address, "192.168.1"}}}},
     "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"address part 256",
     {{Table_Kind::Write, 1, {{W::IP_Address, "192.168.1.256"}}}},
     "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"address with five parts",
     {{Table_Kind::Read, 1, {{R::IP_Address, "192.168.1.1.1"}}}},
     "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"lowest and highest addresses",
     {{Table_Kind::Read, 1, {{R::IP_Address, "0.0.0.0"}}},
      {Table_Kind::Write, 1, {{W::IP_Address, "255.255.255.255"}}}},
     ""},
    {"disabled row with a bad address",
     {{Table_Kind::Read, 1, {{R::Enable, "N"}, {R::IP_Address, "300.1.1.1"}, {R::Port, "x"}}}},
     ""},
    {"rows after the end of content are not checked",
     {{Table_Kind::Read, 1, {}}, {Table_Kind::Read, 3, {{R::Port, "-1"}}}},
     ""},
    {"the read table is checked first",
     {{Table_Kind::Write, 1, {{W::Port, "70000"}}},
      {Table_Kind::Read, 2, {{R::Slave_ID, "0"}}},
      {Table_Kind::Read, 1, {}}},
     "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247"},
    {"slave id 248",
     {{Table_Kind::Write, 1, {{W::Slave_ID, "248"}}}},
     "Error row 1!! [Modbus Write] Slave ID must be between 1 and 247"},
    {"empty type",
     {{Table_Kind::Write, 1, {{W::Type, "  "}}}},
     "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register"},
    {"address 65536",
     {{Table_Kind::Read, 1, {{R::Address, "65536"}}}},
     "Error row 1!! [Modbus Read] Address must be between 0 and 65535"},
    {"hexadecimal numbers read as integers", {{Table_Kind::Read, 1, {{R::Port, "$1F6"}, {R::Address, "0xFFFF"}}}}, ""},
    // 2000 bits pass their own check, then need more bytes than the input area has.
    {"2000 input bits read",
     {{Table_Kind::Read, 1, {{R::Type, "Input Status"}, {R::NPoint, "2000"}}}},
     "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
    {"2001 input bits read",
     {{Table_Kind::Read, 1, {{R::Type, "Input Status"}, {R::NPoint, "2001"}}}},
     "Error row 1!! [Modbus Read] NPoint must be between 1 and 2000"},
    {"126 registers read",
     {{Table_Kind::Read, 1, {{R::Type, "Input Register"}, {R::NPoint, "126"}}}},
     "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
    {"1969 coils written",
     {{Table_Kind::Write, 1, {{W::Type, "Coil Status"}, {W::NPoint, "1969"}}}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
    {"zero points",
     {{Table_Kind::Write, 1, {{W::NPoint, "0"}}}},
     "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
    {"max error not a number",
     {{Table_Kind::Read, 1, {{R::MaxError, "three"}}}},
     "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000"},
    {"read position 128",
     {{Table_Kind::Read, 1, {{R::Position, "128"}}}},
     "Error row 1!! [Modbus Read] Position must be between 0 and 127"},
    {"write position 1540",
     {{Table_Kind::Write, 1, {{W::Position, "1540"}}}},
     "Error row 1!! [Modbus Write] Position must be between 0 and 1539"},
};

// Adds nothing to the base class; it exists to bind the parameter type that TEST_P and the
// instantiation below share.
class Modbus_Checks : public testing::TestWithParam<Check_Case>
{
};

// Runs once for each entry of Cases and checks the first failure only, so a case with several bad
// cells also pins down which one is reported.
TEST_P(Modbus_Checks, First_Failure_Message)
{
    Modbus_Tables tables;
    // Rows that no rule names stay as the fresh tables hold them; a gap ends the content, as the
    // case with rows 1 and 3 shows.
    for (const Row_Rule &rule : GetParam().rules)
        tables.Rule(rule.table, rule.row, rule.cells);
    // The result tests false when all rules pass, so it must be checked before Message is read.
    const auto failure = Modbus::Controllo_dati(tables.read, tables.write, tables.texts);
    // No failure is turned into an empty string, so one comparison serves both kinds of case and
    // prints the unexpected message when a passing case fails.
    EXPECT_EQ(failure ? failure->Message.toStdString() : std::string(), GetParam().message);
}

// The lambda supplies readable test names in place of the running numbers GoogleTest would use.
INSTANTIATE_TEST_SUITE_P(Cases, Modbus_Checks, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Check_Case> &case_info) {
                             // Test names may hold only letters, digits and underscores: "port
                             // 70000 in row 3" becomes "port_70000_in_row_3".
                             std::string name = case_info.param.name;
                             // The cast keeps a negative char away from isalnum, whose behaviour
                             // is undefined for it.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Every range of both tables at its limits and one past them. Rules that move more bytes at
// the limit than the data area holds fail on the bytes, not on the limit itself.
TEST(Modbus_Checks_Limits, Every_Limit_Passes_And_The_First_Value_Past_It_Fails_With_Its_Message)
{
    // One numeric range of one column, tried in a single row 1 whose other cells come from the
    // helper or from rule.
    struct Limit
    {
        Table_Kind table;
        int column;
        // Both ends are inclusive. The type is signed because low - 1 is tried too, which is -1
        // for ranges that start at 0.
        qint64 low;
        qint64 high;
        const char *message; // after "Error row 1!! [Modbus Read] " or "[Modbus Write] "
        // Cells set before the tested one, for ranges that hold only for a certain Type.
        Modbus_Tables::Cells rule = {};
        const char *at_high = ""; // the message at the high limit itself, if any
    };
    // Bit types let Position reach its own limit: one coil fits into byte 127, while a register
    // there would need byte 128 and fail on the bytes first. Start bit 0 keeps the sums exact, so
    // 1024 points fill 128 bytes.
    const Modbus_Tables::Cells coil = {{R::Type, "Coil Status"}, {R::Bit, "0"}};
    const Modbus_Tables::Cells write_coil = {{W::Type, "Coil Status"}, {W::Bit, "0"}};
    // Used as expected text and also as the mark by which the loop recognises the rows that test
    // the bytes, so both uses must share this constant's text.
    const char *const read_bytes = "Too many bytes to save starting from the Position indicate";
    // Read NPoint has four rows. 125 registers need 250 bytes and 2000 bits need 250 as well, so
    // those limits pass the range check and fail on the bytes, while 126 and 2001 fail on the
    // range, which is checked first. The other two find where the bytes run out: 1024 bits or 64
    // registers fill exactly 128. The write limits need no such rows, since 123 registers or 1968
    // coils take 246 of 1540 bytes.
    const Limit limits[] = {
        {Table_Kind::Read, R::Port, 0, 65535, "Port must be between 0 and 65535"},
        {Table_Kind::Read, R::Slave_ID, 1, 247, "Slave ID must be between 1 and 247"},
        {Table_Kind::Read, R::Address, 0, 65535, "Address must be between 0 and 65535"},
        {Table_Kind::Read, R::NPoint, 1, 125, "NPoint must be between 1 and 125", {}, read_bytes},
        {Table_Kind::Read, R::NPoint, 1, 2000, "NPoint must be between 1 and 2000", coil, read_bytes},
        {Table_Kind::Read, R::NPoint, 1, 1024, read_bytes, coil},
        {Table_Kind::Read, R::NPoint, 1, 64, read_bytes},
        {Table_Kind::Read, R::PollTime, 1, 100000000, "Poll Time must be between 1 and 100000000"},
        {Table_Kind::Read, R::MaxError, 0, 100000000, "Max Error must be between 0 and 100000000"},
        {Table_Kind::Read, R::Position, 0, 127, "Position must be between 0 and 127", coil},
        {Table_Kind::Read, R::Bit, 0, 7, "Bit must be between 0 and 7", coil},
        {Table_Kind::Write, W::Port, 0, 65535, "Port must be between 0 and 65535"},
        {Table_Kind::Write, W::Slave_ID, 1, 247, "Slave ID must be between 1 and 247"},
        {Table_Kind::Write, W::Address, 0, 65535, "Address must be between 0 and 65535"},
        {Table_Kind::Write, W::NPoint, 1, 123, "NPoint must be between 1 and 123"},
        {Table_Kind::Write, W::NPoint, 1, 1968, "NPoint must be between 1 and 1968", write_coil},
        {Table_Kind::Write, W::PollTime, 0, 100000000, "Poll Time must be between 0 and 100000000"},
        {Table_Kind::Write, W::MaxError, 0, 100000000, "Max Error must be between 0 and 100000000"},
        {Table_Kind::Write, W::Position, 0, 1539, "Position must be between 0 and 1539", write_coil},
        {Table_Kind::Write, W::Bit, 0, 7, "Bit must be between 0 and 7", write_coil},
    };
    // Checks one value in tables of its own, so no value tried earlier can influence the result;
    // an empty string means that the row passed.
    const auto first_failure = [](const Limit &limit, qint64 value) {
        Modbus_Tables tables;
        const std::string text = std::to_string(value);
        Modbus_Tables::Cells cells = limit.rule;
        // Added after the cells of the rule because the Bit rows already carry Bit 0 from coil or
        // write_coil: they work only if the later cell wins. The local text outlives the call of
        // Rule, so its pointer stays valid there.
        cells.push_back({limit.column, text.c_str()});
        tables.Rule(limit.table, 1, cells);
        const auto failure = Modbus::Controllo_dati(tables.read, tables.write, tables.texts);
        return failure ? failure->Message.toStdString() : std::string();
    };
    for (const Limit &limit : limits) {
        const std::string prefix =
            limit.table == Table_Kind::Read ? "Error row 1!! [Modbus Read] " : "Error row 1!! [Modbus Write] ";
        const std::string message = prefix + limit.message;
        // Names the range in the output of a failed check, as all ranges share the same few lines
        // of code.
        SCOPED_TRACE(message);
        EXPECT_EQ(first_failure(limit, limit.low), "");
        // An empty at_high expects a pass. For 125 registers the message about the bytes is
        // expected instead.
        EXPECT_EQ(first_failure(limit, limit.high), *limit.at_high ? prefix + limit.at_high : "");
        // Those rows start at 1, so one below is 0 points, which fails with the NPoint message
        // instead. Comparing as string_view compares the text, not the pointers.
        if (std::string_view(limit.message) != read_bytes) { // below the points: the NPoint limit
            EXPECT_EQ(first_failure(limit, limit.low - 1), message);
        }
        // For the byte rows this is 1025 bits, needing 129 bytes, or 65 registers, needing 130.
        EXPECT_EQ(first_failure(limit, limit.high + 1), message);
    }
}

// The page lands on the failing cell, so the failure must say where it is.
TEST(Modbus_Check_Failure, Names_Table_Row_And_Column)
{
    // The read rule and the first write rule pass, so the check has to reach the second row of the
    // second table before it fails.
    Modbus_Tables tables;
    tables.Rule(Table_Kind::Read, 1);
    tables.Rule(Table_Kind::Write, 1);
    // Two registers from byte 1539 need 4 bytes where one is left. The failure is placed on
    // Position, although NPoint has its part in it.
    tables.Rule(Table_Kind::Write, 2, {{W::Position, "1539"}, {W::NPoint, "2"}});
    const auto failure = Modbus::Controllo_dati(tables.read, tables.write, tables.texts);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Table, Table_Kind::Write);
    EXPECT_EQ(failure->Row, 2);
    EXPECT_EQ(failure->Column, W::Position);
    EXPECT_EQ(failure->Text_Index, 1160);
}

// The result is inverted from what the name suggests: true means that the address is bad.
TEST(Check_IP_Address, True_Unless_Four_Parts_Of_0_To_255)
{
    // Blanks around the address are accepted, as the last entry shows.
    for (const char *valid : {"0.0.0.0", "255.255.255.255", "192.168.1.125", " 10.0.0.1 "})
        EXPECT_FALSE(Check_IP_Address(QString::fromLatin1(valid))) << valid;
    // "1..2.3" does split into four parts, but one of them is empty, so counting the parts alone
    // would not catch it.
    for (const char *invalid : {"", "192.168.1", "192.168.1.256", "192.168.1.1.1", "a.b.c.d", "1..2.3", "-1.0.0.0"})
        EXPECT_TRUE(Check_IP_Address(QString::fromLatin1(invalid))) << invalid;
}

} // namespace
