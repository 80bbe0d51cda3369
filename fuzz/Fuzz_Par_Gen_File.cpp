// ParGen.xml through the communication page's OK, without an edit: a file the page opens without
// a question compiles after OK to the image it compiled to before, and what the page's checks
// pass compiles to the numbers the page shows.
#include "Fuzz_Check.h"
#include "Fuzz_Page_OK.h"
#include "Fuzz_Targets.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/Par_Gen_File.h"
#include "config/Par_Gen_Vocabulary.h"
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
    // The fields as the page fills them, and what OK writes of them without an edit.
    const Config::Par_Gen_Data shown = Config::Par_Gen_Shown(read);
    const Config::Par_Gen_Fields fields = Config::Par_Gen_Field_Values(shown);
    const Config::Par_Gen_Data written = Config::Par_Gen_From_Fields(fields, shown);
    // After a Yes to the question, what OK writes is UTF-8 throughout.
    FUZZ_CHECK(Fuzz_Is_Utf8(Config::Par_Gen_Bytes(written)), "OK would write bytes that are not UTF-8");
    // Not read whole: OK asks before it replaces the file.
    if (!report.Whole())
        return;
    for (int i = 0; i < Par_Gen::Field_Count; ++i)
        if (!Config::Par_Gen_Words::Is_Check_Box(Par_Gen::Field(i)))
            FUZZ_CHECK(fields.Text[std::size_t(i)].toStdString() == shown[Par_Gen::Field(i)].Text,
                       "a field shows otherwise than the file's text");
    if (!Config::Check_Par_Gen(written, texts).isEmpty())
        return; // OK saves nothing
    const Compiled before = Compile_One_File(name, bytes, QStringLiteral("before"));
    const Compiled after = Compile_One_File(name, Config::Par_Gen_Bytes(written), QStringLiteral("after"));
    FUZZ_REQUIRE(after.Error.isEmpty(), "the file OK wrote does not compile: " + Fuzz_Text(after.Error));
    FUZZ_CHECK(before.Error.isEmpty(), "the page passed a file that does not compile: " + Fuzz_Text(before.Error));
    FUZZ_CHECK(before.Image == after.Image, "OK without an edit changes the image");

    // Each value as the page showed it.
    const QByteArray &image = after.Image;
    const auto shown_number = [&fields](Par_Gen::Field field) {
        return Read_Integer_Text(fields.Text[std::size_t(field)], -1);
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
        if (fields.Checked[Par_Gen::EN_GAT])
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
