/*
 * Turns problems, given by file, table, row and column, into the place names a user sees on the
 * pages. A small configuration supplies the mnemonics and the default texts supply the titles.
 * Each case then compares one resulting name.
 */
#include "config/Problem_Place.h"

#include "language/UI_Texts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets just the fields that say where a problem lies. Row counts from 1, and 0 stands for the file
// or table as a whole.
Config::Problem At(const char *file, const char *table, int row, const char *column)
{
    Config::Problem problem;
    problem.File = QLatin1String(file);
    problem.Table = QLatin1String(table);
    problem.Row = row;
    problem.Column = QLatin1String(column);
    return problem;
}

// A problem is placed as the page shows its row: the page's name and number of the row, the
// row's mnemonic, the column's title; a file or table as a whole by its own name.
TEST(Problem_Place, Names_The_Row_As_Its_Page_Does)
{
    Config::Configuration_Data data;
    data.Modbus.Read.resize(2);
    // Index 1 is row 2 in the cases below. Rows without a mnemonic are named by their number
    // alone.
    data.Modbus.Read[1][Config::Modbus_Attribute::Mnemonic] = Config::Text_Cell("Energy meter");
    data.Modbus.Write.resize(1);
    data.DALI2.Functions.resize(1);
    data.DALI2.Functions[0][Config::Function_Attribute::Mnemonic] = Config::Text_Cell("Büro & Flur");
    data.DALI2.Rules.resize(3);
    const UI_Texts texts;
    // Read row 3 lies past the two rows present and must still get a name. DALI devices count from
    // 0, so row 6 is device 5, and a column that ends at the device number means Enable.
    const struct
    {
        Config::Problem problem;
        QString place;
    } cases[] = {
        {At("ModbusTCPM_SetAccess.xml", "Modbus_Read", 2, "Swap"), u"Modbus read rule 2 \"Energy meter\", Swap"_s},
        {At("ModbusTCPM_SetAccess.xml", "Modbus_Write", 1, "Slave_ID"), u"Modbus write rule 1, Slave ID"_s},
        {At("ModbusTCPM_SetAccess.xml", "Modbus_Read", 3, ""), u"Modbus read rule 3"_s},
        {At("DALI2_Access.xml", "DALI2_Functions_Rules", 1, "Next_Function"),
         u"DALI-2 function 1 \"Büro & Flur\", Next Function"_s},
        {At("DALI2_Access.xml", "DALI2_SetAccess_Rules", 3, "TimeSend"), u"DALI-2 set access rule 3, Time Send"_s},
        {At("DALI_Access.xml", "", 6, "DALI_ID_DEVICE_5_RECALL_LEVEL"), u"DALI ID Device 5, Recall Level"_s},
        {At("DALI_Access.xml", "", 64, "DALI_ID_DEVICE_63"), u"DALI ID Device 63, Enable"_s},
        {At("ModbusTCPM_SetAccess.xml", "Modbus_Read", 0, ""), u"ModbusTCPM_SetAccess.xml, Modbus_Read"_s},
        {At("ParGen.xml", "", 0, "IP1"), u"ParGen.xml, IP1"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Config::Problem_Place(c.problem, data, texts).toStdString(), c.place.toStdString());
}

} // namespace
