// DALI_Access.xml through the DALI dialog's OK, without an edit: a file the dialog opens without
// a question compiles after OK to the image it compiled to before, and each device's flags are
// the boxes and the recall level the dialog showed.
#include "Fuzz_Check.h"
#include "Fuzz_Page_OK.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "config/DALI_Access_File.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Page_Data.h"
#include "pages/dali/DALI_Tables.h"

void Fuzz_DALI_Access_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    static Xml_File xml;
    static Rule_Table devices;
    static const bool ready = [] {
        Init_Device_Table(devices);
        return true;
    }();
    (void)ready;
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString name = QStringLiteral("DALI_Access.xml");
    Config::DALI_Access_Data read;
    const File_Report report = Config::Read_DALI_Access(xml, Fuzz_Write_Scratch(name, bytes), read);
    for (const File_Finding &finding : report.Findings)
        FUZZ_CHECK(finding.Text.contains(name), "a finding does not name the file: " + Fuzz_Text(finding.Text));
    Prepare_Device_Table(devices, texts);
    Show_DALI_Access(read, devices);
    const Config::DALI_Access_Data written = DALI_Access_From(devices, read);
    // After a Yes to the question, what OK writes is UTF-8 throughout.
    FUZZ_CHECK(Fuzz_Is_Utf8(Config::DALI_Access_Bytes(written)), "OK would write bytes that are not UTF-8");
    if (!report.Whole())
        return; // OK asks first
    const Compiled before = Compile_One_File(name, bytes, QStringLiteral("before"));
    const Compiled after = Compile_One_File(name, Config::DALI_Access_Bytes(written), QStringLiteral("after"));
    FUZZ_REQUIRE(before.Error.isEmpty() && after.Error.isEmpty(),
                 "a file read whole does not compile: " + Fuzz_Text(before.Error + after.Error));
    FUZZ_CHECK(before.Image == after.Image, "OK without an edit changes the image");

    for (int row = 1; row <= DALI_Device_Count; ++row) {
        const std::size_t at = Image::Device_Flags_Offset + 4 + 2 * std::size_t(row - 1);
        const unsigned word = unsigned(std::uint8_t(after.Image[qsizetype(at)])) |
                              unsigned(std::uint8_t(after.Image[qsizetype(at + 1)])) << 8;
        FUZZ_CHECK(((word & 0x8000) != 0) == devices.Is_Checked(Device_Col::Enable, row),
                   "Enable compiles otherwise than shown");
        FUZZ_CHECK(((word & 0x0004) != 0) == devices.Is_Checked(Device_Col::Min_Max, row),
                   "Min-Max compiles otherwise than shown");
        const int level = int(Recall_Level_List().indexOf(devices.Cell(Device_Col::Recall_Level, row)));
        const unsigned recall = word & 0x0018;
        FUZZ_CHECK(recall == (level == 1   ? 0x0008u
                              : level == 2 ? 0x0010u
                                           : 0u),
                   "the recall level compiles otherwise than shown");
    }
}
