/*
 * Guards the built-in English text table, which is addressed by fixed index, so a text that slips
 * by one position would appear in the wrong place. Selected entries are compared exactly, whole
 * ranges are checked for missing texts, and unused positions must hold a single blank. The last
 * test covers indexes outside the table and the return to the defaults after an entry was
 * replaced.
 */
#include "language/UI_Texts.h"

#include <gtest/gtest.h>

#include <utility>

TEST(English_Texts, Spot_Texts_Of_Every_Block)
{
    const UI_Texts texts;
    ASSERT_EQ(texts.Size(), UI_Texts::Count);
    // Leading and trailing blanks belong to the texts and are compared too, as is each %d
    // placeholder. Near twins are deliberate checks of position: 105 and 107 differ only in one
    // capital letter, and 428 and 822 are identical.
    const std::pair<int, const char *> spots[] = {
        {0, "Begin"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {105, "Error! Name project is not valid"},
        {107, "Error! Name Project is not valid"},
        {207, "Cancel open of Configuration"},
        {304, "Selected Language : "},
        {305, "Page "},
        {306, " / "},
        {321, "Enable Auto Size of Table Columns by Double Click"},
        {424, "Do you want to exit without saving changes?"},
        {428, "Insert second byte of IP Address"},
        {433, "Insert third byte of SubNet Mask"},
        {439, "Insert fourth byte of Default Gateway"},
        {463, " DALI "},
        {558, " Modbus TCP Master "},
        {579, "Error Modbus TCP Master!! Cyclic Delay must be between 0 and 10000ms"},
        {601, "Select the DALI Device Present in the  Network"},
        {610, "DALI ID Device 0"},
        {673, "DALI ID Device 63"},
        {763, "Recall Level"},
        {822, "Insert second byte of IP Address"},
        {836, "Device Not Found!"},
        {900, "Row Already used. Do you want to overwrite the values?"},
        {903, "The table ends at row %d, whose key field is empty: the rows below it will not be saved. Save anyway?"},
        {1138, "Error row "},
        {1144, "!! [Modbus Read] NPoint must be between 1 and "},
        {1161, "Are you sure to delete the Row number "},
        {1293, "Enable the DALI 2 protocol"},
        {2535, "Set Access - Error Row %d!! Position Must be Between 0 and %d"},
        {2554, "Are you sure to delete the Row number %d"},
        {2566, "Function - Error Row %d!! Condition for this Event / Value must be \"AND Logic with Value\""},
    };
    for (const auto &[index, text] : spots)
        EXPECT_EQ(texts[index], QString::fromUtf8(text)) << "index " << index;
}

TEST(English_Texts, Dialog_Blocks_Have_No_Gaps)
{
    const UI_Texts texts;
    // Both ends are included, so {0, 38} stops just before the filler at 39.
    const std::pair<int, int> ranges[] = {
        {0, 38},    {100, 110}, {200, 207}, {300, 321}, {425, 439},   {553, 579},
        {600, 673}, {814, 824}, {832, 837}, {900, 903}, {1100, 1161}, {2539, 2566},
    };
    for (const auto &[first, last] : ranges)
        for (int i = first; i <= last; ++i)
            EXPECT_NE(texts[i].trimmed(), QString()) << "index " << i;
}

TEST(English_Texts, Fillers_Are_Single_Blanks)
{
    const UI_Texts texts;
    int fillers = 0;
    for (int i = 0; i < UI_Texts::Count; ++i) {
        // An empty string is what an index outside the table returns, so no entry inside may be
        // empty.
        ASSERT_FALSE(texts[i].isEmpty()) << "index " << i;
        if (texts[i] == QLatin1String(" "))
            ++fillers;
    }
    // Every unused position and the other products' blocks hold a blank; the dialogs of this
    // product use a few hundred entries.
    EXPECT_GE(fillers, 1227);
    // The upper bound demands at least 300 entries that are not fillers, which catches a table
    // left mostly blank.
    EXPECT_LE(fillers, UI_Texts::Count - 300);
    EXPECT_EQ(texts[39], QLatin1String(" "));
    EXPECT_EQ(texts[1500], QLatin1String(" "));
    // Getting a blank here also shows that 2699 lies inside the table, since an outside index
    // would give an empty string.
    EXPECT_EQ(texts[2699], QLatin1String(" "));
}

TEST(English_Texts, Outside_The_Table_Is_Empty_And_Fill_Restores)
{
    UI_Texts texts;
    EXPECT_EQ(texts[-1], QString());
    EXPECT_EQ(texts[UI_Texts::Count], QString());
    // Writing at Count, one past the last index, is ignored and does not enlarge the table.
    texts.Set(UI_Texts::Count, QStringLiteral("x"));
    EXPECT_EQ(texts.Size(), UI_Texts::Count);

    texts.Set(18, QStringLiteral("Fehler"));
    EXPECT_EQ(texts[18], QLatin1String("Fehler"));
    // Filling the defaults overwrites the replaced entry in place, and the size stays the same.
    texts.Fill_Defaults();
    EXPECT_EQ(texts[18], QLatin1String("Error! Project not Valid"));
    EXPECT_EQ(texts.Size(), UI_Texts::Count);
}
