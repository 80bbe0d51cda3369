/*
 * Tests the bytes for three byte-order marks and cuts off the one found; each mark names its
 * decoder. Bytes without a mark go to Decode_Without_Mark, whose body depends on the platform, so
 * the same unmarked file can read differently on Windows and elsewhere.
 */
#include "platform/Text_Decoding.h"

#include <QStringDecoder>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

bool Starts_With(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    // Must come before the loop, which indexes one byte for each byte of the mark and would run
    // past the end of a shorter text.
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char byte : mark)
        if (static_cast<unsigned char>(bytes[i++]) != byte)
            return false;
    return true;
}

QString Decode_With(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

#ifndef _WIN32
// 0x80..0x9F of Windows-1252; the five codes it leaves undefined map to the C1 control of the
// same value, as Windows itself does. Every other byte is its Latin-1 code point.
constexpr char16_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString Decode_Windows_1252(const QByteArray &bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialized buffer:
    // 0x80 becomes U+20AC from the table, 0xE9 stays U+00E9.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte <= 0x9F ? Cp1252_High[byte - 0x80] : char16_t(byte));
    }
    return text;
}
#endif

QString Decode_Without_Mark(const QByteArray &bytes)
{
#ifdef _WIN32
    if (bytes.isEmpty())
        return {};
    // This first call only measures the UTF-16 length. It fails on a size of 0, hence the earlier
    // test for empty bytes.
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.constData(), static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0)
        return {};
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(CP_ACP, 0, bytes.constData(), static_cast<int>(bytes.size()),
                        reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
#else
    // Plain ASCII and UTF-8 files read the same everywhere; only invalid UTF-8 is taken as 1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Stateless makes a sequence cut off at the end an error too; hasError is meaningful only
    // after this call.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Decode_Windows_1252(bytes);
#endif
}

} // namespace

QString Decode_Language_Text(const QByteArray &bytes)
{
    if (Starts_With(bytes, {0xEF, 0xBB, 0xBF}))
        return Decode_With(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (Starts_With(bytes, {0xFF, 0xFE}))
        return Decode_With(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (Starts_With(bytes, {0xFE, 0xFF}))
        return Decode_With(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    return Decode_Without_Mark(bytes);
}
