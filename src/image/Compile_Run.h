#pragma once

// The machinery under the image compiler's file readers: loading a file, finding a row's
// attributes, comparing texts, and the messages that stop a compilation. Only Image_Compiler.cpp
// includes it.

#include "image/Image_Layout.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Image::Compiling {

// ---- texts ----

// Exact comparison of short texts, inlined: the readers make tens of thousands of them.
inline bool Is(const char *text, const char *constant)
{
    for (;; ++text, ++constant) {
        if (*text != *constant)
            return false;
        if (*constant == 0)
            return true;
    }
}

inline bool Is(std::string_view text, std::string_view constant)
{
    return text == constant;
}

inline bool Starts_With(const char *text, const char *prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

// The text in upper case (ASCII letters only) equals upper.
inline bool Equal_Upper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// Equal_Upper on an attribute value, read up to its terminating zero.
inline bool Equal_Upper(const char *text, const char *upper)
{
    for (; *upper != 0; ++text, ++upper) {
        char c = *text;
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != *upper)
            return false;
    }
    return *text == 0;
}

inline qint64 Integer_Value(const char *text, qint64 fallback)
{
    qint64 value;
    return Read_Integer_Text(text, value) ? value : fallback;
}

inline qint64 Integer_Value(std::string_view text, qint64 fallback)
{
    qint64 value;
    return Read_Integer_Text(text, value) ? value : fallback;
}

// ---- code tables ----

struct Coded
{
    const char *Text;
    int Code;
};

// Index of text in a list, or -1.
template <std::size_t N>
int Find(const char *const (&list)[N], const char *text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Is(text, list[i]))
            return int(i);
    return -1;
}

template <std::size_t N>
bool Find_Code(const Coded (&table)[N], const char *text, int &code)
{
    for (const Coded &entry : table)
        if (Is(text, entry.Text)) {
            code = entry.Code;
            return true;
        }
    return false;
}

// ---- attribute names ----

// A constant text with its bytes and terminating zero packed into words, to compare a word at a time.
struct Literal
{
    const char *Text = nullptr;
    std::size_t Length = 0;
    std::size_t Words = 0; // 0: too long, compared byte by byte
    std::array<std::uint64_t, 4> Bits{};
    std::array<std::uint64_t, 4> Mask{};
};

constexpr Literal Make_Literal(const char *text)
{
    Literal literal;
    literal.Text = text;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    literal.Length = length;
    if (length + 1 > 8 * literal.Bits.size())
        return literal;
    literal.Words = (length + 1 + 7) / 8;
    for (std::size_t i = 0; i <= length; ++i) {
        const unsigned shift = unsigned(8 * (i % 8));
        literal.Bits[i / 8] |= std::uint64_t(static_cast<unsigned char>(text[i])) << shift;
        literal.Mask[i / 8] |= std::uint64_t(0xFF) << shift;
    }
    return literal;
}

// The bytes of the loaded file. Parsed in place, the document's names and values lie in them, and
// a comparison may read whole words past a text's end as long as it stays inside; any other text
// (a file pugixml converted from UTF-16 into a buffer of its own) is compared byte by byte.
class Text_Buffer
{
public:
    void Set(const char *begin, std::size_t size)
    {
        begin_ = reinterpret_cast<std::uintptr_t>(begin);
        end_ = begin_ + size;
    }

    bool Same(const char *text, const Literal &literal) const
    {
        if constexpr (std::endian::native == std::endian::little) {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
            if (literal.Words != 0 && at >= begin_ && at <= end_ && end_ - at >= 8 * literal.Words) {
                for (std::size_t i = 0; i < literal.Words; ++i) {
                    std::uint64_t word;
                    std::memcpy(&word, text + 8 * i, sizeof word);
                    if (((word ^ literal.Bits[i]) & literal.Mask[i]) != 0)
                        return false;
                }
                return true;
            }
        }
        return std::strcmp(text, literal.Text) == 0;
    }

    // The value of the attribute whose name of the given length is at name, without asking the
    // parser, or null. Parsed in place, name="value" leaves the value right after the quote that
    // follows the name's end (where "=" was); with blanks around "=" the value is elsewhere.
    const char *Value_After(const char *name, std::size_t length) const
    {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(name);
        if (at < begin_ || at > end_ || end_ - at < length + 2)
            return nullptr;
        const char quote = name[length + 1];
        return quote == '"' || quote == '\'' ? name + length + 2 : nullptr;
    }

private:
    std::uintptr_t begin_ = 0;
    std::uintptr_t end_ = 0;
};

// The names a reader looks up, with the names that start with each character.
template <std::size_t N>
struct Name_Set
{
    static_assert(N <= 32);
    std::array<Literal, N> Names{};
    std::array<std::uint32_t, 128> Starting{}; // bit i: Names[i] starts with the character
};

template <std::size_t N>
constexpr Name_Set<N> Make_Name_Set(const char *const (&names)[N])
{
    Name_Set<N> set;
    for (std::size_t i = 0; i < N; ++i) {
        set.Names[i] = Make_Literal(names[i]);
        set.Starting[static_cast<unsigned char>(names[i][0]) & 127u] |= std::uint32_t(1) << i;
    }
    return set;
}

// The attribute values of one row, found in one pass over them (the loader refuses a repeated
// attribute, so each name is there once or not at all). The pages write attributes in a fixed
// order, so each name is first tried against the one after the last match; another name is looked
// up by its first character. Names the readers never use are not in the set and cost a character
// or two.
template <std::size_t N>
class Row_Attributes
{
public:
    Row_Attributes(const Name_Set<N> &set, pugi::xml_node row, const Text_Buffer &buffer)
    {
        std::uint32_t pending = N == 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << N) - 1;
        std::size_t next = 0;
        // A parsed attribute always has a name, so an empty one is the end of the list.
        for (pugi::xml_attribute a = row.first_attribute();; a = a.next_attribute()) {
            const char *name = a.name();
            if (*name == 0)
                break;
            const int i = Match(set, buffer, name, next, pending);
            if (i < 0)
                continue;
            const char *value = buffer.Value_After(name, set.Names[std::size_t(i)].Length);
            values_[i] = value != nullptr ? value : a.value();
            pending &= ~(std::uint32_t(1) << i);
            if (pending == 0)
                break;
            next = std::size_t(i) + 1;
        }
    }
    bool Has(std::size_t i) const { return values_[i] != nullptr; }
    // "" for a missing attribute, as pugixml gives.
    const char *Value(std::size_t i) const { return values_[i] != nullptr ? values_[i] : ""; }

private:
    static int Match(const Name_Set<N> &set, const Text_Buffer &buffer, const char *name, std::size_t next,
                     std::uint32_t pending)
    {
        const unsigned first = static_cast<unsigned char>(name[0]);
        if (first >= 128)
            return -1;
        std::uint32_t candidates = set.Starting[first] & pending;
        if (next < N && (candidates >> next & 1u) != 0) {
            if (buffer.Same(name, set.Names[next]))
                return int(next);
            candidates &= ~(std::uint32_t(1) << next);
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            if (buffer.Same(name, set.Names[i]))
                return i;
        }
        return -1;
    }

    const char *values_[N] = {};
};

// ---- one compilation ----

// The tables, the loader, and where the readers are. The four readers are defined first in
// Image_Compiler.cpp; the loading and the messages after them.
class Compile_Run
{
public:
    Compile_Run(Image_Tables &tables, Xml_File &xml) : t_(tables), xml_(xml) {}

    QString Read_Device_Flags(const QString &path);
    QString Read_DALI2(const QString &path);
    void Read_Par_Block(const QString &path, QString &error);

private:
    QString Read_SetAccess_Rules(pugi::xml_node section);
    QString Read_Function_Rules(pugi::xml_node section);

    // Loads the file; false when it does not exist (no error) or cannot be read (error set).
    bool Load(const QString &path, QString &error);
    // Load, then the document's first node as the root; a missing file gives an empty error.
    pugi::xml_node Load_Root(const QString &path, QString &error);
    // All of an element's text, without a copy when it is one piece.
    std::string_view Text(pugi::xml_node element) { return Xml_Text_View(element, text_); }

    QString Where(const char *section, int row) const;
    QString Element_Missing(const char *element) const;
    Q_NEVER_INLINE QString Missing(const char *section, int row, const char *attribute) const;
    Q_NEVER_INLINE QString Not_Integer(const char *section, int row, const char *attribute, const char *text) const;
    Q_NEVER_INLINE QString Not_Address(const char *section, int row, const char *text) const;
    Q_NEVER_INLINE QString Too_Many(const char *what, std::size_t records) const;

    // An attribute that must be there and hold an integer; else error names it.
    template <std::size_t N>
    bool Read_Strict(const Row_Attributes<N> &a, std::size_t which, const char *const (&names)[N], const char *section,
                     int row, qint64 &value, QString &error) const
    {
        if (!a.Has(which)) {
            error = Missing(section, row, names[which]);
            return false;
        }
        if (Read_Integer_Text(a.Value(which), value))
            return true;
        error = Not_Integer(section, row, names[which], a.Value(which));
        return false;
    }

    Image_Tables &t_;
    Xml_File &xml_;
    Text_Buffer buffer_;
    QString file_;
    std::string text_; // an element's text when it comes in pieces
};

} // namespace Image::Compiling
