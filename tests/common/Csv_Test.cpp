/*
 * Checks the CSV writer byte for byte and the reader by its records, separator, line numbers and
 * errors. Texts that are written are also read back, which ties the two together: what the writer
 * quotes or guards, the reader must undo. The reader is then given files in the shapes spreadsheet
 * programs save, and broken ones that it must refuse with a kind of error and a position.
 */
#include "common/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Bom = "\xEF\xBB\xBF";

// EXPECT reports a refused text but does not stop, so a caller has to check the size before it
// takes a record.
std::vector<Csv_Record> Read_Ok(const std::string &bytes)
{
    const Csv_Read_Result read = Read_Csv(bytes);
    EXPECT_FALSE(read.Failed) << bytes;
    return read.Records;
}

TEST(Csv, Writes_Bom_And_Crlf_And_Quotes_Only_Where_A_Reader_Needs_It)
{
    struct Case
    {
        std::string text;
        std::string field; // as written with ","
    };
    // A text that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in front,
    // so that a spreadsheet does not take it for a formula. "'=x" gets a second one, because the
    // reader takes one away; "'plain" needs none, as no such character follows. Tabs and line
    // breaks are quoted as well, with the apostrophe inside the quotes.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""}, // every separator the reader may detect
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"in side", "in side"},
        {"Größe Ü", "Größe Ü"},
        {"007", "007"},
        {"=1+1", "'=1+1"},
        {"-12.5", "'-12.5"},
        {"+49", "'+49"},
        {"@SUM", "'@SUM"},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"'=x", "''=x"},
        {"'plain", "'plain"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Write_Csv({{c.text, "z"}}), Bom + c.field + ",z\r\n") << c.text;
        // And back: every text comes out of the reader as it went into the writer.
        const std::vector<Csv_Record> back = Read_Ok(Write_Csv({{c.text, "z"}}));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], (Csv_Record{c.text, "z"})) << c.text;
    }
    EXPECT_EQ(Write_Csv({{"1,5", "x"}, {"a", ""}}, ';'), Bom + "\"1,5\";x\r\na;\r\n");
}

TEST(Csv, Reads_What_Spreadsheet_Programs_Save)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        std::vector<Csv_Record> records;
        char separator;
    };
    // The separator is detected on the first line, outside quotes: "A" has none, so comma is taken
    // and "1;5" stays one field. Records are not filled up to the width of the header: "1," under
    // three columns gives two fields, and an empty line gives one empty field.
    const Case cases[] = {
        {"byte-order mark and CRLF", Bom + "A,B\r\n1,2\r\n", {{"A", "B"}, {"1", "2"}}, ','},
        {"no mark, LF, no last line end", "A,B\n1,2", {{"A", "B"}, {"1", "2"}}, ','},
        {"lone CR", "A,B\r1,2\r", {{"A", "B"}, {"1", "2"}}, ','},
        {"semicolons, decimal commas", "A;B\r\n1,5;-2,25\r\n", {{"A", "B"}, {"1,5", "-2,25"}}, ';'},
        {"tabs", "A\tB\n1\t2\n", {{"A", "B"}, {"1", "2"}}, '\t'},
        {"one column: a comma", "A\n1;5\n", {{"A"}, {"1;5"}}, ','},
        {"separator detected outside quotes only", "\"a;b;c\",B\n1,2\n", {{"a;b;c", "B"}, {"1", "2"}}, ','},
        {"quoted line breaks and quotes", "A,B\n\"x\r\ny\",\"\"\"q\"\"\"\n", {{"A", "B"}, {"x\r\ny", "\"q\""}}, ','},
        {"blanks kept", "A,B\n  1 , 2\n", {{"A", "B"}, {"  1 ", " 2"}}, ','},
        {"empty fields and a trailing separator", "A,B,C\n,,\n1,\n", {{"A", "B", "C"}, {"", "", ""}, {"1", ""}}, ','},
        {"empty line", "A\n\nB\n", {{"A"}, {""}, {"B"}}, ','},
        {"a quote inside an unquoted field", "A,B\nsa\"y,2\n", {{"A", "B"}, {"sa\"y", "2"}}, ','},
        {"the separator named on the first line", "sep=;\r\nA,B;C\r\n", {{"A,B", "C"}}, ';'},
        {"the separator named after a byte-order mark", Bom + "sep=;\r\nA,B;C\r\n", {{"A,B", "C"}}, ';'},
        {"guard taken away once", "A,B\n'=1+1,''-2\n'x,'\n", {{"A", "B"}, {"=1+1", "'-2"}, {"'x", "'"}}, ','},
    };
    for (const Case &c : cases) {
        const Csv_Read_Result read = Read_Csv(c.bytes);
        ASSERT_FALSE(read.Failed) << c.what;
        EXPECT_EQ(read.Records, c.records) << c.what;
        EXPECT_EQ(read.Separator, c.separator) << c.what;
    }
    const Csv_Read_Result lines = Read_Csv("A,B\n\"x\ny\nz\",1\nlast,2\n");
    EXPECT_EQ(lines.Record_Lines, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Read_Csv("sep=,\nA;B\n1;2\n").Record_Lines, (std::vector<int>{2, 3}));
    EXPECT_TRUE(Read_Csv(Bom + "A").Had_Byte_Order_Mark);
    EXPECT_TRUE(Read_Csv("").Records.empty());
}

TEST(Csv, Refuses_Naming_Line_And_Column)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        Csv_Read_Error::Kind kind;
        int line, column;
    };
    // Columns count characters and not bytes: in C3 A4 78 E9 the first two bytes are one
    // character, so E9 is in column 3. An unclosed quote is reported where it opens, text after a
    // quote at its first character.
    const Case cases[] = {
        // "Größe" saved as Latin-1: the ö is the third character of line 2.
        {"Latin-1",
         "Mnemonic\nGr\xF6\xDF"
         "e\n",
         Csv_Read_Error::Kind::Not_Utf8, 2, 3},
        {"Latin-1 after UTF-8 text", Bom + "A\n\xC3\xA4x\xE9\n", Csv_Read_Error::Kind::Not_Utf8, 2, 3},
        {"overlong slash", "A\n\xC0\xAF\n", Csv_Read_Error::Kind::Not_Utf8, 2, 1},
        {"surrogate", "A\r\n\xED\xA0\x80\r\n", Csv_Read_Error::Kind::Not_Utf8, 2, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Csv_Read_Error::Kind::Not_Utf8, 1, 1},
        {"cut off", "A\n\xE2\x82", Csv_Read_Error::Kind::Not_Utf8, 2, 1},
        {"UTF-16 without its mark", std::string("A\0,\0B\0", 7), Csv_Read_Error::Kind::Not_Utf8, 1, 2},
        {"unclosed quote", "A,B\n1,\"open\n2,3\n", Csv_Read_Error::Kind::Unclosed_Quote, 2, 3},
        {"text after quote", "A,B\n\"x\"y,2\n", Csv_Read_Error::Kind::Text_After_Quote, 2, 4},
    };
    for (const Case &c : cases) {
        const Csv_Read_Result read = Read_Csv(c.bytes);
        ASSERT_TRUE(read.Failed) << c.what;
        EXPECT_EQ(read.Error.What, c.kind) << c.what;
        EXPECT_EQ(read.Error.Line, c.line) << c.what;
        EXPECT_EQ(read.Error.Column, c.column) << c.what;
        // A refused text gives no records at all, not even those before the error.
        EXPECT_TRUE(read.Records.empty()) << c.what;
    }
}

} // namespace
