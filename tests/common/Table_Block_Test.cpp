#include "common/Table_Block.h"
#include "language/UI_Texts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Rows = 6;
namespace Col {
enum : int { Number = Number_Column, Enable, Address, Hidden, Name, Count };
}

// Enable carries check boxes, Hidden is not shown, row 5's Name is read-only; rows 1 and 2 hold data.
Rule_Table Table()
{
    Rule_Table table(Col::Count, Rows);
    table.Set_Check_Box_Column(Col::Enable);
    table.Set_Column_Hidden(Col::Hidden, true);
    table.Column(Col::Name).Title = u"Name"_s;
    table.Column(Col::Enable).Title = u"Enable"_s;
    table.Number_Rows();
    for (int row = 1; row <= Rows; ++row)
        table.Set_Checked(Col::Enable, row, true);
    for (int row : {1, 2}) {
        table.Set_Cell(Col::Address, row, QString::number(row));
        table.Set_Cell(Col::Name, row, u"n%1"_s.arg(row));
    }
    table.Set_Read_Only(Col::Name, 5, true);
    return table;
}

const std::vector<int> Shown{Col::Enable, Col::Address, Col::Name};

Block_Paste Plan(const Rule_Table &table, std::string_view bytes, std::vector<int> columns, int row)
{
    const UI_Texts texts;
    return Plan_Block_Paste(table, bytes, columns, row, texts);
}

TEST(Table_Block, Copied_Text_Is_Tab_Separated_Guarded_And_Pastes_Back_The_Same)
{
    Rule_Table table = Table();
    table.Set_Cell(Col::Name, 2, u"=HYPERLINK(\"x\")"_s);
    table.Set_Cell(Col::Address, 1, u"a\tb"_s);
    const std::string text = Block_Text(table, Shown, {1, 2});
    EXPECT_EQ(text, "Y\t\"a\tb\"\tn1\r\nY\t2\t\"'=HYPERLINK(\"\"x\"\")\"\r\n");

    // Into empty rows: the texts as they were, nothing asked.
    const Block_Paste paste = Plan(table, text, Shown, 3);
    EXPECT_TRUE(paste.Error.isEmpty());
    EXPECT_FALSE(paste.Overwrites);
    EXPECT_TRUE(paste.Flagged.isEmpty());
    EXPECT_EQ(paste.First_Row, 3);
    EXPECT_EQ(paste.Last_Row, 4);
    Rule_Table after = table;
    for (const Block_Cell &cell : paste.Cells)
        after.Set_Cell(cell.Column, cell.Row, cell.Text);
    for (int column : Shown)
        for (int row : {1, 2})
            EXPECT_EQ(after.Cell(column, row + 2), table.Cell(column, row)) << column << "," << row;
    // Onto the rows it came from: nothing changes, nothing is overwritten.
    EXPECT_TRUE(Plan(table, text, Shown, 1).Cells.empty());
    EXPECT_FALSE(Plan(table, text, Shown, 1).Overwrites);
}

TEST(Table_Block, Limits_Of_Columns_And_Rows)
{
    const Rule_Table table = Table();
    // Three fields from Enable fit, four do not; two from Address fit, three do not.
    EXPECT_TRUE(Plan(table, "Y\t7\tx\n", Shown, 3).Error.isEmpty());
    EXPECT_EQ(Plan(table, "Y\t7\tx\ty\n", Shown, 3).Error,
              u"The pasted block has 4 columns from this cell on, the table only 3: nothing was pasted."_s);
    EXPECT_TRUE(Plan(table, "7\tx\n", {Col::Address, Col::Name}, 3).Error.isEmpty());
    EXPECT_FALSE(Plan(table, "7\tx\tz\n", {Col::Address, Col::Name}, 3).Error.isEmpty());
    EXPECT_TRUE(Plan(table, "Y\t7\tx\n", Shown, 3).Cells.size() == 2); // Enable was "Y" already

    // Three lines from row 4 end at the last row; from row 5 one is cut and the rest written.
    const std::string three = "1\n2\n3\n\n\n";
    Block_Paste fit = Plan(table, three, {Col::Address}, 4);
    EXPECT_EQ(fit.Block_Rows, 3);
    EXPECT_EQ(fit.Rows_Cut, 0);
    EXPECT_EQ(fit.Last_Row, Rows);
    Block_Paste cut = Plan(table, three, {Col::Address}, 5);
    EXPECT_EQ(cut.Rows_Cut, 1);
    EXPECT_EQ(cut.Last_Row, Rows);
    ASSERT_EQ(cut.Cells.size(), 2u);
    EXPECT_EQ(cut.Cells.back().Row, Rows);
}

TEST(Table_Block, Refused_And_Flagged_As_An_Imported_File)
{
    const Rule_Table table = Table();
    EXPECT_TRUE(Plan(table, "ok\tn\xE9\n", Shown, 3).Error.startsWith(u"Paste is not UTF-8 text: line 1, column 5."_s))
        << Plan(table, "ok\tn\xE9\n", Shown, 3).Error.toStdString();
    EXPECT_TRUE(Plan(table, "Y\t\"open\n", Shown, 3).Error.startsWith(u"Paste, line 1, column 3:"_s));

    // A guarded formula loses its apostrophe, a box takes Y or N only, a read-only cell stays.
    const Block_Paste paste = Plan(table, "x\t'=1+2\tname\n", Shown, 5);
    EXPECT_EQ(paste.Flagged,
              (QStringList{u"Row 5, Enable: \"x\" is not Y or N"_s, u"Row 5, Name: this cell cannot be edited"_s}));
    ASSERT_EQ(paste.Cells.size(), 2u);
    EXPECT_EQ(paste.Cells[1].Text, u"=1+2"_s);
    EXPECT_EQ(paste.Cells[1].Column, Col::Address);

    // Overwriting a cell that holds data is asked about; a box or an empty cell is not.
    EXPECT_TRUE(Plan(table, "N\t9\n", Shown, 1).Overwrites);
    EXPECT_FALSE(Plan(table, "N\n", Shown, 1).Overwrites);
    EXPECT_FALSE(Plan(table, "N\t9\n", Shown, 3).Overwrites);
}

} // namespace
