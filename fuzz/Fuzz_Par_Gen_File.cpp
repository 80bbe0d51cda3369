// ParGen.xml through the communication page's OK, without an edit: a file the page opens without
// a question compiles after OK to the image it compiled to before, and what the page's checks
// pass compiles to the numbers the page shows.
#include "Fuzz_Check.h"
#include "Fuzz_Page_OK.h"
#include "Fuzz_Targets.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/Par_Gen_File.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"

void Fuzz_Par_Gen_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    static Xml_File xml;
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString name = QStringLiteral("ParGen.xml");
    Config::Par_Gen_Data read;
    const File_Report report = Config::Read_Par_Gen(xml, Fuzz_Write_Scratch(name, bytes), read);
    for (const File_Finding &finding : report.Findings)
        FUZZ_CHECK(finding.Text.contains(name), "a finding does not name the file: " + Fuzz_Text(finding.Text));
    // Not read whole: OK asks before it replaces the file.
    if (!report.Whole())
        return;
    const Config::Par_Gen_Data shown = Config::Par_Gen_Shown(read);
    if (!Config::Check_Par_Gen(shown, texts).isEmpty())
        return; // OK saves nothing
    const Compiled before = Compile_One_File(name, bytes, QStringLiteral("before"));
    const Compiled after = Compile_One_File(name, Config::Par_Gen_Bytes(shown), QStringLiteral("after"));
    FUZZ_REQUIRE(after.Error.isEmpty(), "the file OK wrote does not compile: " + Fuzz_Text(after.Error));
    FUZZ_CHECK(before.Error.isEmpty(), "the page passed a file that does not compile: " + Fuzz_Text(before.Error));
    FUZZ_CHECK(before.Image == after.Image, "OK without an edit changes the image");

    // Each value as the page showed it.
    const QByteArray &image = after.Image;
    const auto shown_number = [&shown](Par_Gen::Field field) {
        qint64 value = -1;
        Read_Integer_Text(std::string_view(shown[field].Text), value);
        return value;
    };
    const auto byte_at = [&image](std::size_t offset) {
        return std::uint8_t(image[qsizetype(Image::Par_Block_Offset + offset)]);
    };
    for (int i = 0; i < 4; ++i) {
        FUZZ_CHECK(byte_at(Image::Par::Gateway_IP_Address + std::size_t(i)) ==
                       shown_number(Par_Gen::Field(Par_Gen::IP1 + i)),
                   "an address byte compiles otherwise than shown");
        FUZZ_CHECK(byte_at(Image::Par::Subnet_Mask + std::size_t(i)) == shown_number(Par_Gen::Field(Par_Gen::SM1 + i)),
                   "a mask byte compiles otherwise than shown");
        if (shown[Par_Gen::EN_GAT].Text == "1")
            FUZZ_CHECK(byte_at(Image::Par::Default_Gateway + std::size_t(i)) ==
                           shown_number(Par_Gen::Field(Par_Gen::GAT1 + i)),
                       "a gateway byte compiles otherwise than shown");
    }
    const auto u16_at = [&](std::size_t offset) {
        return unsigned(byte_at(offset)) | unsigned(byte_at(offset + 1)) << 8;
    };
    FUZZ_CHECK(u16_at(Image::Par::DALI_CONSOLE_PORT) == shown_number(Par_Gen::Console_Port),
               "the console port compiles otherwise than shown");
}
