// The configuration folder as the compiler reads it: the input is split at zero bytes into
// ParGen.xml, DALI_Access.xml, DALI2_Access.xml and ModbusTCPM_SetAccess.xml; an empty or absent
// part is a missing file.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "image/Image_Compiler.h"
#include "image/Image_Layout.h"

#include <QFile>
#include <QList>

void Fuzz_Compile(const std::uint8_t *data, std::size_t size)
{
    static const QString names[4] = {QStringLiteral("ParGen.xml"), QStringLiteral("DALI_Access.xml"),
                                     QStringLiteral("DALI2_Access.xml"), QStringLiteral("ModbusTCPM_SetAccess.xml")};
    Fuzz_Write_Configuration(data, size);
    const Image_Sources sources = Image_Sources::In_Folder(Fuzz_Scratch_Folder());

    // The program keeps one compiler for the whole run; a fresh one must give the same result.
    static Image_Compiler kept;
    const QString error = kept.Compile_Image(sources);
    Image_Compiler fresh;
    FUZZ_CHECK(fresh.Compile_Image(sources) == error, "a compiler used before gives another message");
    FUZZ_CHECK(fresh.Image() == kept.Image(), "a compiler used before gives another image");

    const QByteArray &image = kept.Image();
    if (!error.isEmpty()) {
        FUZZ_CHECK(image.isEmpty(), "a stopped compilation leaves an image");
        FUZZ_CHECK(!error.contains(u'\n'), "a stopped compilation gives more than one message: " + Fuzz_Text(error));
        bool names_a_file = false;
        for (const QString &name : names)
            names_a_file = names_a_file || error.contains(name);
        FUZZ_CHECK(names_a_file, "the message names none of the four files: " + Fuzz_Text(error));
        return;
    }
    FUZZ_REQUIRE(std::size_t(image.size()) == Image::Image_Size, "the image is not 43264 bytes");
    std::uint32_t sum = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(image.constData()) + Image::Par_Block_Offset;
    for (std::size_t i = 0; i < Image::Par::Checksum; ++i)
        sum += bytes[i];
    const std::uint32_t stored = std::uint32_t(bytes[2044]) | std::uint32_t(bytes[2045]) << 8 |
                                 std::uint32_t(bytes[2046]) << 16 | std::uint32_t(bytes[2047]) << 24;
    FUZZ_CHECK(sum == stored, "the checksum does not hold");
    // Every byte comes from a field: the tables read back give the same image (reserved bytes zero).
    const std::optional<Image::Image_Tables> decoded = Image::Decode_Image(image);
    FUZZ_REQUIRE(decoded.has_value(), "the image does not decode");
    FUZZ_CHECK(Image::Assemble_Image(*decoded) == image, "the image holds bytes no field gives");
}
