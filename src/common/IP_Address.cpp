#include "common/IP_Address.h"

#include "common/Integer_Text.h"
#include "platform/Text_Trim.h"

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
    IP_Parts address{};
    // The usual form, four runs of decimal digits between dots, read at once.
    {
        std::size_t i = 0;
        int part = 0;
        for (; part < 4; ++part) {
            const std::size_t begin = i;
            unsigned number = 0;
            while (i < text.size() && unsigned(text[i]) - unsigned('0') < 10u && i - begin < 3)
                number = number * 10 + (unsigned(text[i++]) - unsigned('0'));
            const bool ends = part < 3 ? i < text.size() && text[i] == '.' : i == text.size();
            if (i == begin || !ends || number > 255)
                break;
            address[std::size_t(part)] = std::uint8_t(number);
            ++i;
        }
        if (part == 4)
            return address;
    }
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
