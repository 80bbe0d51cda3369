#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The offset of the first byte from i on that is not ASCII, or n. Nearly every file is ASCII
// throughout, and every byte of it is checked on each compile: the bytes are looked at 256 at a
// time, in aligned blocks whose loads fold into the ORs.
inline std::size_t Ascii_End(const unsigned char *p, std::size_t i, std::size_t n)
{
#if defined(__SSE2__)
    if (i + 16 <= n) {
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i))));
        if (mask != 0)
            return i + std::size_t(std::countr_zero(mask));
        // The 16 bytes are ASCII, so the step to the next aligned byte skips none that is not.
        i += 16 - (reinterpret_cast<std::uintptr_t>(p + i) & 15);
        while (i + 256 <= n) {
            const auto *q = reinterpret_cast<const __m128i *>(p + i);
            __m128i any = _mm_load_si128(q);
            for (int k = 1; k < 16; ++k)
                any = _mm_or_si128(any, _mm_load_si128(q + k));
            if (_mm_movemask_epi8(any) != 0)
                break;
            i += 256;
        }
        while (i + 16 <= n) {
            mask = unsigned(_mm_movemask_epi8(_mm_load_si128(reinterpret_cast<const __m128i *>(p + i))));
            if (mask != 0)
                return i + std::size_t(std::countr_zero(mask));
            i += 16;
        }
    }
#else
    while (i + 32 <= n) {
        std::uint64_t words[4];
        std::memcpy(words, p + i, 32);
        if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) != 0)
            break;
        i += 32;
    }
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word & 0x8080808080808080u) != 0)
            break;
        i += 8;
    }
#endif
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// The offset of the first byte that does not belong to a valid UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included), or npos.
inline std::size_t First_Invalid_Utf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (;;) {
        i = Ascii_End(p, i, n);
        if (i == n)
            return std::string_view::npos;
        const unsigned char c = p[i];
        std::size_t length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + length > n)
            return i;
        if (p[i + 1] < low || p[i + 1] > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
}

inline bool Is_Utf8(std::string_view text)
{
    return First_Invalid_Utf8(text) == std::string_view::npos;
}
