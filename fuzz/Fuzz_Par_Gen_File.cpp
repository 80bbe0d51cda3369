// ParGen.xml as the communication page reads it: a file read whole and saved reads back to the
// same values; a file that fails gives every default and a message.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "pages/communication/Par_Gen_File.h"

void Fuzz_Par_Gen_File(const std::uint8_t *data, std::size_t size)
{
    static Xml_File xml;
    const Par_Gen_Read read = Read_Par_Gen(xml, Fuzz_Write_Scratch(QStringLiteral("ParGen.xml"), Fuzz_Bytes(data, size)));
    if (!read.Whole()) {
        FUZZ_CHECK(!read.Error.isEmpty(), "a failed read gives no message");
        FUZZ_CHECK(read.Values == Par_Gen_Values::Defaults(), "a failed read keeps values of the file");
        return;
    }
    const QString saved = Fuzz_Scratch_Folder() + QStringLiteral("/Saved_ParGen.xml");
    FUZZ_REQUIRE(Save_Par_Gen(saved, read.Values).isEmpty(), "the values cannot be saved");
    const Par_Gen_Read again = Read_Par_Gen(xml, saved);
    FUZZ_REQUIRE(again.Outcome == Xml_Outcome::Loaded, "a saved file does not load: " + Fuzz_Text(again.Error));
    for (int field = 0; field < Par_Gen::Field_Count; ++field)
        FUZZ_CHECK(again.Values.Value[std::size_t(field)] == read.Values.Value[std::size_t(field)],
                   "value " + std::to_string(field) + " reads back otherwise: \"" + Fuzz_Text(read.Values.Value[std::size_t(field)])
                       + "\" / \"" + Fuzz_Text(again.Values.Value[std::size_t(field)]) + "\"");
}
