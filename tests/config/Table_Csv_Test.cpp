/*
 * Checks that tables survive the way out to a spreadsheet file and back, and that files which
 * cannot be read are refused with a precise place. Export_Table_Csv writes rows as bytes,
 * Import_Table_Csv reads bytes into rows or errors, and Put_Csv_Rows stores the rows in the
 * configuration data. A full configuration takes that whole path for each table, while the smaller
 * tests feed hand-written files to a single step. The import result also remembers which line and
 * column of the file its cells came from, which is used to place later problems.
 */
#include "config/Table_Csv.h"

#include "language/Language_File.h"
#include "language/UI_Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Config;

const QString Csv_Name = QStringLiteral("table.csv");

// Texts a spreadsheet round trip likes to break.
const char *const Hard_Texts[] = {
    "=1+1",      "-12.5", "+49 30", "@home",          "'=quoted", "a,b;c", "say \"hi\"", "two\r\nlines",
    "one\nline", " lead", "trail ", "Größe Ü ñ 日本", "007",      "",      "'",          "\tTab",
};

// The index wraps around, so a running cell counter can be passed in directly.
std::string Hard(std::size_t n)
{
    return Hard_Texts[n % std::size(Hard_Texts)];
}

// Every table full, every cell of every row present with a text of its own.
struct Maximal
{
    DALI_Access_Data Devices;
    DALI2_Access_Data DALI2;
    Modbus_Rules_Data Modbus;

    Maximal()
    {
        // Enable and Min_Man_Value vary in steps of 2 and 5, so a row stored at the wrong device
        // shows. Two devices out of three have no Dimming_Mode at all, which must come back as
        // absent and not as an empty text. Device 7 gets the text with a CR LF inside.
        for (std::size_t n = 0; n < DALI_Devices; ++n) {
            Device_Row &row = Devices.Device[n];
            row[Device_Value::Enable] = Text_Cell(n % 2 ? "1" : "0");
            row[Device_Value::Dimming_Mode] = n % 3 ? Text_Cell() : Text_Cell("Start Break");
            row[Device_Value::Min_Man_Value] = Text_Cell(n % 5 ? "0" : "1");
            row[Device_Value::Recall_Level] = Text_Cell(n == 7 ? Hard(n) : "Recall Old Value Level for Switch");
        }
        std::size_t k = 0;
        // The counter runs on across the tables, so rows of different tables start at different
        // texts. The appended digit also means that no cell is empty, not even the one built from
        // "".
        const auto fill = [&k](auto &row) {
            for (Text_Cell &cell : row.Cell) {
                cell = Text_Cell(Hard(k) + std::to_string(k % 7));
                ++k;
            }
        };
        DALI2.Rules.resize(SetAccess_Rows);
        for (SetAccess_Row &row : DALI2.Rules)
            fill(row);
        DALI2.Functions.resize(Function_Rows);
        for (Function_Row &row : DALI2.Functions)
            fill(row);
        Modbus.Read.resize(Modbus_Rows);
        Modbus.Write.resize(Modbus_Rows);
        for (Modbus_Row &row : Modbus.Read) {
            fill(row);
            // The read table has no columns for these two attributes, so texts in them would be
            // lost on export and the comparison with the original would fail.
            row[Modbus_Attribute::OnChange] = Text_Cell();
            row[Modbus_Attribute::OnCMD] = Text_Cell();
        }
        for (Modbus_Row &row : Modbus.Write)
            fill(row);
        // The filled cells end in a digit that was added; these two hold a bare negative number
        // and a bare formula, the texts the export guards with an apostrophe.
        DALI2.Functions[3][Function_Attribute::Value] = Text_Cell("-12.5");
        DALI2.Rules[5][SetAccess_Attribute::Mnemonic] = Text_Cell("=1+1");
    }

    // The DALI-2 and Modbus data each hold two tables, so the table is passed on to choose between
    // them; the devices are a single one.
    std::vector<Csv_Cells> Rows(Csv_Table table) const
    {
        switch (table) {
        case Csv_Table::Devices:
            return Csv_Rows(Devices);
        case Csv_Table::DALI2_Rules:
        case Csv_Table::DALI2_Functions:
            return Csv_Rows(DALI2, table);
        case Csv_Table::Modbus_Read:
        case Csv_Table::Modbus_Write:
            break;
        }
        return Csv_Rows(Modbus, table);
    }

    // An empty list of rows clears the table, which the round trip uses before storing the
    // imported rows.
    void Put(Csv_Table table, const std::vector<Csv_Cells> &rows)
    {
        if (table == Csv_Table::Devices)
            Put_Csv_Rows(Devices, rows);
        else if (table == Csv_Table::DALI2_Rules || table == Csv_Table::DALI2_Functions)
            Put_Csv_Rows(DALI2, table, rows);
        else
            Put_Csv_Rows(Modbus, table, rows);
    }

    // Compares all three data sets, so a test also notices when storing one table changes another.
    bool operator==(const Maximal &) const = default;
};

Csv_Import Import(Csv_Table table, const std::string &bytes, const UI_Texts &texts = UI_Texts())
{
    return Import_Table_Csv(table, bytes, texts, Csv_Name);
}

// Joins the messages so that a failed expectation shows why an import was refused.
QString Messages(const Csv_Import &import)
{
    QStringList out;
    for (const Problem &problem : import.Errors)
        out << problem.Message;
    return out.join(u'\n');
}

TEST(Table_Csv, Every_Table_Of_The_Maximal_Configuration_Comes_Back_As_It_Was)
{
    const Maximal original;
    for (const Csv_Table_Info &info : Csv_Tables()) {
        for (const char separator : {',', ';'}) {
            SCOPED_TRACE(std::string(info.Name) + " " + separator);
            const std::string file = Export_Table_Csv(info.Table, original.Rows(info.Table), separator);
            // The import is not told the separator and has to find it from the file, although the
            // cells themselves contain both commas and semicolons.
            const Csv_Import import = Import(info.Table, file);
            ASSERT_TRUE(import.Errors.isEmpty()) << Messages(import).toStdString();
            // A table filled to its capacity must pass, and no row may be taken for an empty one
            // and dropped.
            EXPECT_EQ(import.Rows.size(), info.Capacity);
            Maximal back = original;
            // Clearing first makes sure the rows compared come from the import and not from the
            // copy of the original.
            back.Put(info.Table, {});
            back.Put(info.Table, import.Rows);
            EXPECT_TRUE(back == original);
        }
    }
}

TEST(Table_Csv, Export_Heads_With_Attribute_Names_And_Guards_Formulas)
{
    std::vector<Csv_Cells> rows(1, Csv_New_Row(Csv_Table::DALI2_Functions));
    rows[0][Function_Attribute::Function] = Text_Cell("Set Out");
    rows[0][Function_Attribute::Value] = Text_Cell("-12.5");
    rows[0][Function_Attribute::Mnemonic] = Text_Cell("=1+1");
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: the F of "Function" would become part of the last byte. The apostrophe goes
    // before -12.5 as well as =1+1, since a spreadsheet may take either for something to
    // calculate.
    EXPECT_EQ(Export_Table_Csv(Csv_Table::DALI2_Functions, rows),
              "\xEF\xBB\xBF"
              "Function,Condition,Value,Channel,Val,Next_Function,Mnemonic\r\n"
              "Set Out,,'-12.5,,,,'=1+1\r\n");
    // The hidden write columns are there; a read row has none.
    EXPECT_EQ(Export_Table_Csv(Csv_Table::Modbus_Write, {}, ';'),
              "\xEF\xBB\xBF"
              "Enable;IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;OnChange;OnCMD;MaxError;"
              "Position;Bit;Swap;Mnemonic\r\n");
    // A new device row shows the defaults: Enable 0, no dimming mode, manual minimum 0 and recall
    // level None. An absent cell is written as an empty one.
    EXPECT_EQ(Export_Table_Csv(Csv_Table::Devices, {Csv_New_Row(Csv_Table::Devices)}),
              "\xEF\xBB\xBF"
              "DALI_ID_DEVICE,DALI_ID_DEVICE_DIMMING_MODE,DALI_ID_DEVICE_MIN_MAN_VALUE,"
              "DALI_ID_DEVICE_RECALL_LEVEL\r\n0,,0,None\r\n");
}

// As a spreadsheet program in a comma-decimal locale saves it: semicolons, no byte-order mark, LF,
// numbers re-formatted, the page's German titles in another order, columns left out.
TEST(Table_Csv, A_Semicolon_File_With_German_Titles_In_Another_Order_Imports)
{
    UI_Texts german;
    ASSERT_TRUE(Apply_Language_File(german, QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng")));
    // The headings mix German titles with the attribute name TYPE, in other letter case and with
    // spaces around Port. The comma in "Zähler 1,5" must not split the cell, as semicolons
    // separate this file, and the quoted cell holds a separator and doubled quotes.
    const Csv_Import import = Import(Csv_Table::Modbus_Read,
                                     "Bezeichnung;slave-ip-adresse;Startbit;TYPE;Slave-ID; Port \n"
                                     "Zähler 1,5;192.168.1.7;;Holding Register;7;502\n"
                                     "\"Hall; \"\"A\"\"\";192.168.1.8;0;Coil Status;007;503\n"
                                     ";;;;;\n",
                                     german);
    ASSERT_TRUE(import.Errors.isEmpty()) << Messages(import).toStdString();
    ASSERT_EQ(import.Rows.size(), 2u); // the empty row at the end is dropped
    const Csv_Cells &first = import.Rows[0];
    EXPECT_EQ(first[Modbus_Attribute::Mnemonic], Text_Cell("Zähler 1,5"));
    EXPECT_EQ(first[Modbus_Attribute::IP_Address], Text_Cell("192.168.1.7"));
    EXPECT_EQ(first[Modbus_Attribute::Bit], Text_Cell(""));
    EXPECT_EQ(first[Modbus_Attribute::Port], Text_Cell("502"));
    // Left out: what a new row has.
    EXPECT_EQ(first[Modbus_Attribute::Enable], Text_Cell("Y"));
    EXPECT_EQ(first[Modbus_Attribute::Address], Text_Cell(""));
    EXPECT_FALSE(first[Modbus_Attribute::OnChange].Present);
    EXPECT_EQ(import.Rows[1][Modbus_Attribute::Mnemonic], Text_Cell("Hall; \"A\""));
    // Cells are kept as text, so the leading zeros stay.
    EXPECT_EQ(import.Rows[1][Modbus_Attribute::Slave_ID], Text_Cell("007"));
    EXPECT_EQ(import.Row_Lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(import.File_Column[Modbus_Attribute::Type], 3);
    EXPECT_EQ(import.File_Column[Modbus_Attribute::Enable], -1);
}

// Spreadsheet programs leave empty lines below a table, any number of them, with or without
// separators; none of them is a row.
TEST(Table_Csv, Empty_Lines_At_The_End_Are_No_Rows)
{
    // The endings complete the last row and then add empty lines. The one that begins with a comma
    // first gives that row a third, empty cell beyond the header, which is accepted.
    for (const char *end : {"\r\n", "\r\n\r\n", "\r\n\r\n\r\n", ",\r\n,\r\n", "\n,\n\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const Csv_Import import =
            Import(Csv_Table::Modbus_Read, std::string("IP_Address,Port\r\n10.0.0.1,502\r\n,\r\n10.0.0.2,503") + end);
        ASSERT_TRUE(import.Errors.isEmpty()) << Messages(import).toStdString();
        ASSERT_EQ(import.Rows.size(), 3u); // an empty row between two rows stays
        EXPECT_EQ(import.Rows[2][Modbus_Attribute::IP_Address], Text_Cell("10.0.0.2"));
    }
}

TEST(Table_Csv, An_Empty_Cell_Of_An_Attribute_A_New_Row_Leaves_Out_Stays_Out)
{
    const Csv_Import import =
        Import(Csv_Table::Devices, "DALI_ID_DEVICE,DALI_ID_DEVICE_DIMMING_MODE\n1,\n1,Start Break\n");
    ASSERT_TRUE(import.Errors.isEmpty()) << Messages(import).toStdString();
    EXPECT_FALSE(import.Rows[0][Device_Value::Dimming_Mode].Present);
    EXPECT_EQ(import.Rows[1][Device_Value::Dimming_Mode], Text_Cell("Start Break"));
    EXPECT_EQ(import.Rows[1][Device_Value::Recall_Level], Text_Cell("None"));
    DALI_Access_Data data;
    // Rows are stored from device 0 on, so the second row lands on device 1. Devices after the
    // last row get the values of a new row.
    Put_Csv_Rows(data, import.Rows);
    EXPECT_EQ(data.Device[1][Device_Value::Enable], Text_Cell("1"));
    EXPECT_EQ(data.Device[63][Device_Value::Enable], Text_Cell("0")); // the devices the file leaves out
}

TEST(Table_Csv, Refuses_Naming_What_And_Where)
{
    // One row more than the 512 the table holds.
    std::string rows_513 = "IP_Address\n";
    for (int n = 0; n < 513; ++n)
        rows_513 += "10.0.0.1\n";
    // The number identifies the message text, and message is a part that must occur in it, not the
    // whole. A line of 0 means that the problem belongs to the file as a whole.
    struct Case
    {
        const char *what;
        Csv_Table table;
        std::string bytes;
        int text;
        const char *message;
        int line;
    };
    const Case cases[] = {
        {"Latin-1", Csv_Table::Modbus_Read,
         "IP_Address,Mnemonic\n10.0.0.1,Gr\xF6\xDF"
         "e\n",
         948, "table.csv is not UTF-8 text: line 2, column 12.", 2},
        {"unknown column", Csv_Table::DALI2_Functions, "Function,Colour\nSet Out,red\n", 949,
         "table.csv, column 2: the table has no column \"Colour\"", 1},
        {"a write column in the read table", Csv_Table::Modbus_Read, "IP_Address,OnCMD\n", 949, "\"OnCMD\"", 1},
        {"named twice", Csv_Table::Modbus_Read, "Port,port\n", 950, "the column \"port\" is named twice", 1},
        {"513 rows", Csv_Table::Modbus_Write, rows_513, 951, "513 rows are more than the table holds (512)", 0},
        {"open quote", Csv_Table::Modbus_Read, "Mnemonic\n\"open\n", 952, "line 2, column 1", 2},
        {"text beyond the header", Csv_Table::Modbus_Read, "Port,Mnemonic\n502,x,lost\n", 953, "line 2, column 3", 2},
        {"no header", Csv_Table::Modbus_Read, "\xEF\xBB\xBF", 954, "table.csv holds no header line", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Csv_Import import = Import(c.table, c.bytes);
        ASSERT_EQ(import.Errors.size(), 1) << Messages(import).toStdString();
        EXPECT_EQ(import.Errors[0].Text_Number, c.text);
        EXPECT_TRUE(import.Errors[0].Message.contains(QString::fromUtf8(c.message))) << Messages(import).toStdString();
        EXPECT_EQ(import.Errors[0].Line, c.line);
        // A refused file gives no rows at all, so a caller cannot store half a table.
        EXPECT_TRUE(import.Rows.empty());
    }
    // Empty columns beyond the header are what spreadsheet programs add; they read.
    EXPECT_TRUE(Import(Csv_Table::Modbus_Read, "Port,Mnemonic,\n502,x,,\n").Errors.isEmpty());
    std::string devices_65 = "DALI_ID_DEVICE\n";
    for (int n = 0; n < 65; ++n)
        devices_65 += "1\n";
    EXPECT_TRUE(
        Messages(Import(Csv_Table::Devices, devices_65)).contains(u"65 rows are more than the table holds (64)"));
}

TEST(Table_Csv, A_Problem_Of_An_Imported_Row_Is_Placed_In_The_Spreadsheet_File)
{
    const Csv_Import import = Import(Csv_Table::Modbus_Read, "Mnemonic,Slave IP Address\nx,\"a\nb\"\ny,10.0.0.1\n");
    ASSERT_TRUE(import.Errors.isEmpty());
    Problem problem;
    problem.File = QStringLiteral("ModbusTCPM_SetAccess.xml");
    problem.Table = QStringLiteral("Modbus_Read");
    problem.Row = 5; // appended after three rows: the second imported row, on line 4
    problem.Column = QStringLiteral("IP_Address");
    // Three rows were there before the import, so row 5 is imported row 5 - 3 = 2, and its line is
    // looked up in the result. The column becomes the heading as the file writes it.
    const Problem placed = Placed_In_Csv(problem, import, 3, Csv_Name);
    EXPECT_EQ(placed.File, Csv_Name);
    EXPECT_EQ(placed.Row, 4);
    EXPECT_EQ(placed.Column, QStringLiteral("Slave IP Address"));
    problem.Row = 3; // a row that was there before stays where it is
    EXPECT_EQ(Placed_In_Csv(problem, import, 3, Csv_Name).File, QStringLiteral("ModbusTCPM_SetAccess.xml"));
}

TEST(Table_Csv, Tables_Are_Named_As_On_The_Command_Line)
{
    // Looking up each listed name must lead back to its own table. "modbus" names neither the read
    // nor the write table, so nothing is found.
    for (const Csv_Table_Info &info : Csv_Tables())
        EXPECT_EQ(Csv_Table_Named(info.Name), info.Table);
    EXPECT_FALSE(Csv_Table_Named("modbus"));
}

} // namespace
