// ModbusTCPM_SetAccess.xml as the Modbus TCP Master page reads it: the rules up to the end of
// their content, saved, read back whole to themselves.
#include "Fuzz_Check.h"
#include "Fuzz_Pages.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "language/UI_Texts.h"
#include "pages/modbus_tcp_master/Modbus_Rule_File.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <pugixml.hpp>

void Fuzz_Modbus_Rule_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    static Xml_File xml;
    static Rule_Table tables[4];
    static const bool ready = [] {
        for (int i = 0; i < 4; ++i)
            Modbus::Define_Table(tables[i], i % 2 == 0 ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write, texts);
        return true;
    }();
    (void)ready;
    Rule_Table &read = tables[0];
    Rule_Table &write = tables[1];
    Rule_Table &read_again = tables[2];
    Rule_Table &write_again = tables[3];
    for (Rule_Table &table : tables)
        Modbus::Prepare_Table(table);

    const Modbus::Load_Result first = Modbus::Load_Rule_File(
        Fuzz_Write_Scratch(QStringLiteral("ModbusTCPM_SetAccess.xml"), Fuzz_Bytes(data, size)), read, write, xml, texts);
    FUZZ_CHECK(first.Read_Whole || !first.Errors.isEmpty(), "a file not read whole gives no message");

    pugi::xml_document doc;
    const QString saved = Fuzz_Scratch_Folder() + QStringLiteral("/Saved_ModbusTCPM_SetAccess.xml");
    FUZZ_REQUIRE(Modbus::Save_Rule_File(saved, read, write, doc).isEmpty(), "the rules cannot be saved");
    const Modbus::Load_Result second = Modbus::Load_Rule_File(saved, read_again, write_again, xml, texts);
    FUZZ_REQUIRE(second.Read_Whole && second.Errors.isEmpty(),
                 "a saved file is not read whole: " + Fuzz_Text(second.Errors.join(u' ')));
    for (int i = 0; i < 2; ++i) {
        const int rows = Content_Row_Count(tables[i], Modbus::Key_Column);
        FUZZ_CHECK(Content_Row_Count(tables[i + 2], Modbus::Key_Column) == rows, "the rules read back with another length");
        const std::string difference = Table_Difference(tables[i], tables[i + 2], rows);
        FUZZ_CHECK(difference.empty(), std::string(i == 0 ? "read" : "write") + " rules read back otherwise: " + difference);
    }
}
