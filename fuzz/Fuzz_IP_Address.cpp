// Dotted addresses: four parts, each a trimmed decimal 0 to 255, that split again to themselves.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "platform/Text_Trim.h"

#include <optional>
#include <string_view>

// Splits the text into parts and reads it twice as numbers, once as QString and once as UTF-8
// bytes; all three must agree on whether it is an address. For a valid one, each part is tested
// alone and against its number, and then the parts are joined and split again.
void Fuzz_IP_Address(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz_Bytes(data, size));
    std::array<QString, 4> parts;
    const bool split = Split_IP_Address(text, parts);
    // The one reading of the pages, the update dialog and the compiler (on bytes) agrees.
    const std::optional<IP_Parts> read = Read_IP_Address(text);
    const QByteArray utf8 = text.toUtf8();
    const std::optional<IP_Parts> bytes_read =
        Read_IP_Address(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    FUZZ_CHECK(read.has_value() == split, "the split and the reading disagree on \"" + utf8.toStdString() + "\"");
    FUZZ_CHECK(bytes_read == read, "the reading of bytes disagrees on \"" + utf8.toStdString() + "\"");
    if (!split)
        return;
    for (const QString &part : parts) {
        FUZZ_CHECK(Trimmed_View(part) == part, "a part keeps blanks: \"" + part.toStdString() + "\"");
        FUZZ_CHECK(!part.contains(u'.'), "a part of a valid address holds a dot");
        const std::optional<qint64> value = Read_Integer_Text(part);
        FUZZ_CHECK(value && *value >= 0 && *value <= 255, "a part outside 0 to 255: \"" + part.toStdString() + "\"");
    }
    // A disagreement reported above does not end the target when the handler returns, so the
    // reading can still be empty here.
    if (read) {
        for (std::size_t i = 0; i < 4; ++i)
            FUZZ_CHECK((*read)[i] == Read_Integer_Text(parts[i]).value_or(-1), "a part reads as another byte");
    }
    const QString joined = parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' + parts[3];
    std::array<QString, 4> again;
    // The second array is compared only after a split that succeeded.
    FUZZ_REQUIRE(Split_IP_Address(joined, again), "the parts joined are no valid address: " + joined.toStdString());
    FUZZ_CHECK(again == parts, "the parts joined split into other parts");
}
