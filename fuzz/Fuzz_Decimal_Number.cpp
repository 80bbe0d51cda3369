// Decimal numbers: with either separator, a text that is read gives the single-precision value
// nearest to the number it writes (0 for a number too small to hold, with its sign; the largest
// value for one that rounds to it); a text that is not read gives 1.0; a plain number in range is
// always read.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/Decimal_Number.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The text in the C locale's form, or empty when it holds anything but digits, signs, "e", "E" and
// the two separators.
std::string C_Form(const QString &text, QChar separator)
{
    std::string form;
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u == u',' || u == u'.') {
            if (u != separator.unicode())
                u = separator.unicode();
            form += '.';
        } else if ((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'e' || u == u'E') {
            form += char(u);
        } else {
            return {};
        }
    }
    return form;
}

void Check(const QString &text, QChar separator)
{
    float value = 0.0f;
    const bool read = Str_To_Float_Sep(text, separator, value);
    const std::string label = "\"" + text.toStdString() + "\" with \"" + QString(separator).toStdString() + "\"";
    // The compiler's form on the UTF-8 bytes reads the same.
    const QByteArray utf8 = text.toUtf8();
    float bytes_value = 0.0f;
    const bool bytes_read = Str_To_Float_Sep(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                             char(separator.unicode()), bytes_value);
    FUZZ_CHECK(bytes_read == read && std::bit_cast<std::uint32_t>(bytes_value) == std::bit_cast<std::uint32_t>(value),
               label + " reads otherwise as bytes");
    if (!read)
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(1.0f),
                   label + " fails without 1.0");
    else
        FUZZ_CHECK(std::isfinite(value), label + " reads as no finite number");

    const std::string form = C_Form(text, separator);
    if (form.empty() || form[0] == 'e' || form[0] == 'E')
        return;
    // strtod, with its leading "+" and "-", reads the same grammar as the reader for these texts;
    // it must take the whole text, or the text is not a number.
    // strtof rounds once, from the text to single precision; 0 with the sign when too small to hold.
    char *end = nullptr;
    const float nearest = std::strtof(form.c_str(), &end);
    if (end != form.c_str() + form.size() || std::isnan(nearest))
        return;
    const std::size_t digit = form.find_first_of("0123456789");
    if (digit == std::string::npos || digit > form.find_first_of("eE"))
        return;
    if (std::isinf(nearest)) {
        FUZZ_CHECK(!read, label + " is read though it exceeds the largest float");
        return;
    }
    FUZZ_REQUIRE(read, label + " is not read");
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(nearest),
               label + " reads as " + std::to_string(value) + ", not the nearest float");
}

} // namespace

void Fuzz_Decimal_Number(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz_Bytes(data, size));
    Check(text, u'.');
    Check(text, u',');
}
