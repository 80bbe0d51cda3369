// DALI_Access.xml as the DALI page reads it: the device table saved reads back to itself, and
// every problem names the file.
#include "Fuzz_Check.h"
#include "Fuzz_Pages.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Access_File.h"
#include "pages/dali/DALI_Tables.h"

void Fuzz_DALI_Access_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    static Xml_File xml;
    static Rule_Table devices;
    static Rule_Table again;
    static const bool ready = [] {
        Init_Device_Table(devices);
        Init_Device_Table(again);
        return true;
    }();
    (void)ready;
    Prepare_Device_Table(devices, texts);
    const DALI_File_Report report =
        Read_DALI_Access(xml, Fuzz_Write_Scratch(QStringLiteral("DALI_Access.xml"), Fuzz_Bytes(data, size)), devices);
    for (const QString &error : report.Errors)
        FUZZ_CHECK(error.contains(QStringLiteral("DALI_Access.xml")), "a problem does not name the file: " + Fuzz_Text(error));

    const QString saved = Fuzz_Scratch_Folder() + QStringLiteral("/Saved_DALI_Access.xml");
    FUZZ_REQUIRE(Save_DALI_Access(saved, devices).isEmpty(), "the devices cannot be saved");
    Prepare_Device_Table(again, texts);
    const DALI_File_Report second = Read_DALI_Access(xml, saved, again);
    FUZZ_REQUIRE(second.Whole(), "a saved file is not read whole: " + Fuzz_Text(second.Errors.join(u' ')));
    const std::string difference = Table_Difference(devices, again, DALI_Device_Count);
    FUZZ_CHECK(difference.empty(), "the devices read back otherwise: " + difference);
}
