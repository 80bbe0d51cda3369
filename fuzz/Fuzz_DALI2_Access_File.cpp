// DALI2_Access.xml as the DALI page reads it: the rules and functions up to the end of their
// content, saved, read back to themselves; every problem names the file.
#include "Fuzz_Check.h"
#include "Fuzz_Pages.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "pages/dali/DALI2_Access_File.h"
#include "pages/dali/DALI_Tables.h"

void Fuzz_DALI2_Access_File(const std::uint8_t *data, std::size_t size)
{
    static Xml_File xml;
    static Rule_Table rules;
    static Rule_Table functions;
    static Rule_Table rules_again;
    static Rule_Table functions_again;
    static const bool ready = [] {
        Init_SetAccess_Table(rules);
        Init_SetAccess_Table(rules_again);
        Init_Functions_Table(functions);
        Init_Functions_Table(functions_again);
        return true;
    }();
    (void)ready;
    Prepare_SetAccess_Table(rules);
    Prepare_Functions_Table(functions);
    const DALI_File_Report report = Read_DALI2_Access(
        xml, Fuzz_Write_Scratch(QStringLiteral("DALI2_Access.xml"), Fuzz_Bytes(data, size)), rules, functions);
    for (const QString &error : report.Errors)
        FUZZ_CHECK(error.contains(QStringLiteral("DALI2_Access.xml")), "a problem does not name the file: " + Fuzz_Text(error));

    const QString saved = Fuzz_Scratch_Folder() + QStringLiteral("/Saved_DALI2_Access.xml");
    FUZZ_REQUIRE(Save_DALI2_Access(saved, rules, functions).isEmpty(), "the tables cannot be saved");
    Prepare_SetAccess_Table(rules_again);
    Prepare_Functions_Table(functions_again);
    const DALI_File_Report second = Read_DALI2_Access(xml, saved, rules_again, functions_again);
    FUZZ_REQUIRE(second.Whole(), "a saved file is not read whole: " + Fuzz_Text(second.Errors.join(u' ')));
    const int rule_rows = Content_Row_Count(rules, Rule_Col::Dev_Sen);
    const int function_rows = Content_Row_Count(functions, Function_Col::Function);
    FUZZ_CHECK(Content_Row_Count(rules_again, Rule_Col::Dev_Sen) == rule_rows, "the rules read back with another length");
    FUZZ_CHECK(Content_Row_Count(functions_again, Function_Col::Function) == function_rows,
               "the functions read back with another length");
    std::string difference = Table_Difference(rules, rules_again, rule_rows);
    FUZZ_CHECK(difference.empty(), "the rules read back otherwise: " + difference);
    difference = Table_Difference(functions, functions_again, function_rows);
    FUZZ_CHECK(difference.empty(), "the functions read back otherwise: " + difference);
}
