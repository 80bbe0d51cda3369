// Integer text: the reader of the pages (on QString) and the one of the compiler (on bytes) give
// the same number for every text, and a number read writes back to itself.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/Integer_Text.h"

#include <string>

void Fuzz_Integer_Text(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz_Bytes(data, size));
    const std::optional<qint64> read = Read_Integer_Text(text);
    FUZZ_CHECK(Read_Integer_Text(text, -1) == read.value_or(-1), "the form with a fallback reads otherwise");

    // The compiler reads attribute values, which are UTF-8 and never hold a zero byte.
    const QByteArray utf8 = text.toUtf8();
    qint64 bytes_value = 0;
    const bool bytes_read =
        Read_Integer_Text(std::string_view(utf8.constData(), std::size_t(utf8.size())), bytes_value);
    FUZZ_CHECK(bytes_read == read.has_value(),
               "the compiler and the pages disagree whether \"" + utf8.toStdString() + "\" is an integer");
    FUZZ_CHECK(!bytes_read || !read || bytes_value == *read,
               "the compiler and the pages read \"" + utf8.toStdString() + "\" to other numbers");
    if (!utf8.contains('\0')) {
        qint64 c_value = 0;
        const bool c_read = Read_Integer_Text(utf8.constData(), c_value);
        FUZZ_CHECK(c_read == bytes_read && (!c_read || c_value == bytes_value), "the two byte forms disagree");
    }
    if (read)
        FUZZ_CHECK(Read_Integer_Text(QString::number(*read)) == read, "a number does not read back as itself");
}
