// The image as "tessera-cli dump" reads it: the file reader, then both dumps. An input whose
// first byte is odd describes an image instead: a zero image with the bytes that follow set, three
// bytes each (offset high, offset low, value), so small inputs reach every byte.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "image/Image_Dump.h"
#include "image/Image_Layout.h"

#include <QJsonDocument>
#include <QJsonObject>

void Fuzz_Image_Dump(const std::uint8_t *data, std::size_t size)
{
    QByteArray image = Fuzz_Bytes(data, size);
    if (size > 0 && (data[0] & 1) != 0) {
        image = QByteArray(qsizetype(Image::Image_Size), '\0');
        for (std::size_t i = 1; i + 2 < size; i += 3)
            image[qsizetype((std::size_t(data[i]) << 8 | data[i + 1]) % Image::Image_Size)] = char(data[i + 2]);
    }
    const QString path = Fuzz_Write_Scratch(QStringLiteral("bank.bin"), image);

    QByteArray read;
    const QString read_error = Read_Image_File(path, read);
    QString text_error;
    QString json_error;
    const QString text = Dump_Image_Text(image, text_error);
    const QJsonObject json = Dump_Image_Json(image, json_error);
    if (std::size_t(image.size()) != Image::Image_Size) {
        FUZZ_CHECK(!read_error.isEmpty() && read.isEmpty(), "an image of another size is read");
        FUZZ_CHECK(read_error.contains(QString::number(image.size())), "the reason does not give the size");
        FUZZ_CHECK(!text_error.isEmpty() && text.isEmpty(), "an image of another size is dumped as text");
        FUZZ_CHECK(!json_error.isEmpty() && json.isEmpty(), "an image of another size is dumped as JSON");
        return;
    }
    FUZZ_CHECK(read_error.isEmpty() && read == image, "an image file is not read as it stands");
    FUZZ_REQUIRE(text_error.isEmpty() && json_error.isEmpty(), "an image is not dumped");
    FUZZ_CHECK(text.contains(QStringLiteral("Checksum: stored")), "the text dump has no checksum line");
    const QJsonObject checksum = json.value(QStringLiteral("checksum")).toObject();
    FUZZ_CHECK(checksum.value(QStringLiteral("holds")).toBool() ==
                   (checksum.value(QStringLiteral("stored")).toDouble() ==
                    checksum.value(QStringLiteral("computed")).toDouble()),
               "holds does not follow stored and computed");

    // The dump shows every byte: changing any one byte changes both forms.
    std::size_t at = 0;
    for (std::size_t i = 0; i < size; ++i)
        at = (at * 31 + data[i]) % Image::Image_Size;
    QByteArray changed = image;
    changed[qsizetype(at)] = char(changed[qsizetype(at)] ^ (1 << (at % 8)));
    QString ignored;
    FUZZ_CHECK(Dump_Image_Text(changed, ignored) != text,
               "a changed byte leaves the text dump alike: offset " + std::to_string(at));
    FUZZ_CHECK(Dump_Image_Json(changed, ignored) != json,
               "a changed byte leaves the JSON dump alike: offset " + std::to_string(at));
}
