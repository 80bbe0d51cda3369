#include "common/IP_Address.h"

#include "common/Integer_Text.h"
#include "platform/Text_Trim.h"

#include <cstring>

namespace {

// A part: an integer text 0 to 255.
bool Part(std::optional<qint64> value, std::uint8_t &part)
{
    if (!value || *value < 0 || *value > 255)
        return false;
    part = std::uint8_t(*value);
    return true;
}

// The four parts of text, trimmed; false when it has fewer than three dots.
bool Cut(QStringView text, std::array<QStringView, 4> &parts)
{
    for (std::size_t k = 0; k < 3; ++k) {
        const qsizetype dot = text.indexOf(u'.');
        if (dot < 0)
            return false;
        parts[k] = Trimmed_View(text.first(dot));
        text = text.sliced(dot + 1);
    }
    parts[3] = Trimmed_View(text);
    return true;
}

std::optional<IP_Parts> Read_Parts(const std::array<QStringView, 4> &parts)
{
    IP_Parts address{};
    for (std::size_t k = 0; k < 4; ++k)
        if (!Part(Read_Integer_Text(parts[k]), address[k]))
            return std::nullopt;
    return address;
}

// The usual form, four runs of one to three decimal digits between dots, read from a copy with
// zeros behind it, so that no step checks where the text ends. False for anything else, which the
// whole reading then takes.
bool Read_Usual(std::string_view text, IP_Parts &address)
{
    const std::size_t n = text.size();
    if (n < 7 || n > 15)
        return false;
    // A part starting at i looks at up to i + 3, so at most n + 2 is read.
    unsigned char b[24] = {};
    if (n >= 8) {
        std::memcpy(b, text.data(), 8);
        std::memcpy(b + n - 8, text.data() + n - 8, 8);
    } else {
        std::memcpy(b, text.data(), 4);
        std::memcpy(b + 3, text.data() + 3, 4);
    }
    std::size_t i = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        unsigned value = unsigned(b[i]) - unsigned('0');
        if (value > 9)
            return false;
        unsigned digit = unsigned(b[i + 1]) - unsigned('0');
        if (digit <= 9) {
            value = value * 10 + digit;
            digit = unsigned(b[i + 2]) - unsigned('0');
            if (digit <= 9) {
                value = value * 10 + digit;
                if (value > 255)
                    return false;
                i += 3;
            } else {
                i += 2;
            }
        } else {
            i += 1;
        }
        address[k] = std::uint8_t(value);
        // The fourth part ends at the end of the text, not at a zero byte in it.
        if (k < 3 ? b[i] != '.' : i != n)
            return false;
        ++i;
    }
    return true;
}

// The whole reading of the byte form, kept out of line so that the usual form needs no frame.
[[gnu::noinline]] std::optional<IP_Parts> Read_Any_Form(std::string_view text)
{
    IP_Parts address{};
    for (std::size_t k = 0; k < 4; ++k) {
        std::string_view part = text;
        if (k < 3) {
            const std::size_t dot = text.find('.');
            if (dot == std::string_view::npos)
                return std::nullopt;
            part = text.substr(0, dot);
            text = text.substr(dot + 1);
        }
        qint64 value;
        if (!Read_Integer_Text(Trimmed_View(part), value) || !Part(value, address[k]))
            return std::nullopt;
    }
    return address;
}

} // namespace

std::optional<IP_Parts> Read_IP_Address(QStringView text)
{
    std::array<QStringView, 4> parts;
    if (!Cut(text, parts))
        return std::nullopt;
    return Read_Parts(parts);
}

std::optional<IP_Parts> Read_IP_Address(std::string_view text)
{
    IP_Parts address;
    if (Read_Usual(text, address))
        return address;
    return Read_Any_Form(text);
}

bool Split_IP_Address(QStringView text, std::array<QString, 4> &parts)
{
    std::array<QStringView, 4> views;
    if (!Cut(text, views) || !Read_Parts(views))
        return false;
    for (std::size_t k = 0; k < 4; ++k)
        parts[k] = views[k].toString();
    return true;
}

bool Check_IP_Address(const QString &text)
{
    return !Read_IP_Address(QStringView(text)).has_value();
}
