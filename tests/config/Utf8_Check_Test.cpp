// The UTF-8 check against a plain decoder that takes one byte at a time: the check's fast path
// for ASCII must find the same first bad byte wherever it lies in or after a run, whatever the
// alignment of the text in memory.
#include "platform/Utf8_Check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Decodes each sequence to its code point and refuses the ones UTF-8 forbids.
std::size_t Reference(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        std::size_t length;
        std::uint32_t code;
        std::uint32_t least;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
            least = 0x10000;
        } else {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return i;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// The text at each of the 16 alignments of a buffer.
void Expect_As_Reference(const std::string &text, std::size_t expected, const char *what)
{
    ASSERT_EQ(Reference(text), expected) << what;
    std::vector<char> buffer(text.size() + 32);
    for (std::size_t shift = 0; shift < 16; ++shift) {
        std::copy(text.begin(), text.end(), buffer.begin() + std::ptrdiff_t(shift));
        const std::string_view view(buffer.data() + shift, text.size());
        EXPECT_EQ(First_Invalid_Utf8(view), expected) << what << " at shift " << shift;
    }
}

TEST(Utf8_Check, Sequences_Valid_And_Not)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        std::size_t bad; // offset in bytes, or npos
    };
    const std::size_t none = std::string_view::npos;
    const Case cases[] = {
        {"empty", "", none},
        {"two bytes", "\xC3\xA4", none},
        {"three bytes", "\xE2\x82\xAC", none},
        {"four bytes", "\xF0\x9F\x98\x80", none},
        {"last before the surrogates", "\xED\x9F\xBF", none},
        {"first after the surrogates", "\xEE\x80\x80", none},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", none},
        {"U+10000", "\xF0\x90\x80\x80", none},
        {"U+0800", "\xE0\xA0\x80", none},
        {"U+0080", "\xC2\x80", none},
        {"lone continuation", "\x80", 0},
        {"overlong two bytes C0", "\xC0\x80", 0},
        {"overlong two bytes C1", "\xC1\xBF", 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate first", "\xED\xA0\x80", 0},
        {"surrogate last", "\xED\xBF\xBF", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead F5", "\xF5\x80\x80\x80", 0},
        {"lead FF", "\xFF", 0},
        {"second byte not a continuation", "\xC3\x41", 0},
        {"third byte not a continuation", "\xE2\x82\x41", 0},
        {"fourth byte not a continuation", "\xF0\x9F\x98\xC0", 0},
        {"two truncated at the end", "ab\xC3", 2},
        {"three truncated at the end", "ab\xE2\x82", 2},
        {"four truncated at the end", "ab\xF0\x9F\x98", 2},
        {"valid then bad", "\xC3\xA4\xE2\x82\xAC\x80", 5},
        {"bad after a long run", std::string(200, 'a') + "\xC3\xA4" + std::string(40, 'b') + "\xED\xA0\x80", 242},
    };
    for (const Case &c : cases)
        Expect_As_Reference(c.bytes, c.bad, c.what);
}

// One bad byte, or one sequence valid or not, at each offset of an ASCII run long enough for the
// widest step and the steps after it, with ASCII or a valid sequence behind it.
TEST(Utf8_Check, A_Sequence_At_Each_Offset_Of_An_ASCII_Run)
{
    const char *const inserts[] = {"\x80",         "\xFF",         "\xC0\xAF",         "\xC3\xA4",
                                   "\xE2\x82\xAC", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80",
                                   "\xE2\x82",     "\xF0\x9F\x98"};
    for (const char *insert : inserts) {
        for (std::size_t at = 0; at <= 560; ++at) {
            for (std::size_t after : {std::size_t(0), std::size_t(1), std::size_t(17)}) {
                std::string text = std::string(at, 'x') + insert + std::string(after, 'y');
                Expect_As_Reference(text, Reference(text), insert);
                text += "\xC3\xA4";
                Expect_As_Reference(text, Reference(text), insert);
            }
        }
    }
}

// Texts of random sequences, mostly ASCII, with a few bytes of every kind among them.
TEST(Utf8_Check, Random_Texts_As_The_Plain_Decoder)
{
    const char *const pieces[] = {
        "a",        "<row/>",       "\xC3\xA4",         "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80",
        "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\x9F\xBF", "\xF0\x8F\xBF",     "\xFE"};
    std::mt19937 random(20261221);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::size_t count = random() % 400;
        for (std::size_t k = 0; k < count; ++k)
            text += random() % 64 != 0 ? pieces[random() % 2] : pieces[random() % std::size(pieces)];
        Expect_As_Reference(text, Reference(text), "random");
    }
}

} // namespace
