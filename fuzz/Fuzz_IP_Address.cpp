// Dotted addresses: four parts, each a trimmed decimal 0 to 255, that split again to themselves.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/IP_Address.h"
#include "platform/Text_Trim.h"

void Fuzz_IP_Address(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz_Bytes(data, size));
    std::array<QString, 4> parts;
    if (!Split_IP_Address(text, parts))
        return;
    for (const QString &part : parts) {
        FUZZ_CHECK(Trimmed_View(part) == part, "a part keeps blanks: \"" + part.toStdString() + "\"");
        FUZZ_CHECK(!part.contains(u'.'), "a part of a valid address holds a dot");
        bool number = false;
        const int value = part.toInt(&number, 10);
        FUZZ_CHECK(number && value >= 0 && value <= 255, "a part outside 0 to 255: \"" + part.toStdString() + "\"");
    }
    const QString joined = parts[0] + u'.' + parts[1] + u'.' + parts[2] + u'.' + parts[3];
    std::array<QString, 4> again;
    FUZZ_REQUIRE(Split_IP_Address(joined, again), "the parts joined are no valid address: " + joined.toStdString());
    FUZZ_CHECK(again == parts, "the parts joined split into other parts");
}
