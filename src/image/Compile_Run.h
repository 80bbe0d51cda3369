#pragma once

// The machinery under the image compiler's readers: loading a file, finding a row's attributes,
// comparing texts, the data of the files read through the configuration's readers, and the
// messages that stop a compilation. Only the compiler's sources include it.

#include "image/Image_Layout.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/Config_Reading.h"
#include "config/DALI2_Access_Data.h"
#include "config/DALI_Access_Data.h"
#include "config/Par_Gen_Data.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Image::Compiling {

// ---- texts ----

// Exact comparison of texts.
inline bool Same_Text(const char *text, const char *constant)
{
    return Config::Same_Name(text, constant);
}

inline bool Same_Text(std::string_view text, std::string_view constant)
{
    return text == constant;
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

inline bool Equal_Upper(const char *text, const char *upper)
{
    return Equal_Upper(std::string_view(text), std::string_view(upper));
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

// ---- attribute names ----

// A constant attribute name.
struct Literal
{
    const char *Text = nullptr;
};

constexpr Literal Make_Literal(const char *text)
{
    return Literal{text};
}

// Compares texts of the loaded document with constants, through the parser's own texts only.
class Text_Buffer
{
public:
    bool Same(const char *text, const Literal &literal) const { return Config::Same_Name(text, literal.Text); }
};

// The names a reader looks up.
template <std::size_t N>
struct Name_Set
{
    std::array<Literal, N> Names{};
};

template <std::size_t N>
constexpr Name_Set<N> Make_Name_Set(const char *const (&names)[N])
{
    Name_Set<N> set;
    for (std::size_t i = 0; i < N; ++i)
        set.Names[i] = Make_Literal(names[i]);
    return set;
}

// The attribute values of one row, found in one pass over them (the loader refuses a repeated
// attribute, so each name is there once or not at all). The pages write attributes in a fixed
// order, so each name is first tried against the one after the last match.
template <std::size_t N>
class Row_Attributes
{
public:
    Row_Attributes(const Name_Set<N> &set, pugi::xml_node row, const Text_Buffer &)
    {
        std::size_t next = 0;
        // A parsed attribute always has a name, so the empty name of the null attribute ends the list.
        for (pugi::xml_attribute attribute = row.first_attribute();; attribute = attribute.next_attribute()) {
            const char *name = attribute.name();
            if (*name == 0)
                break;
            int found = -1;
            if (next < N && Config::Same_Name(name, set.Names[next].Text)) {
                found = int(next);
            } else {
                for (std::size_t i = 0; i < N; ++i)
                    if (set.Names[i].Text[0] == name[0] && Config::Same_Name(name, set.Names[i].Text)) {
                        found = int(i);
                        break;
                    }
            }
            if (found < 0)
                continue;
            values_[found] = attribute.value();
            next = std::size_t(found) + 1;
        }
    }
    bool Has(std::size_t i) const { return values_[i] != nullptr; }
    // "" for a missing attribute, as pugixml gives.
    const char *Value(std::size_t i) const { return values_[i] != nullptr ? values_[i] : ""; }

private:
    const char *values_[N] = {};
};

// ---- one compilation ----

// The three files the compiler reads through the configuration's readers, kept from compilation
// to compilation so their texts keep their storage.
struct Read_Files
{
    Config::Par_Gen_Data Par_Gen;
    Config::DALI_Access_Data DALI_Access;
    Config::DALI2_Access_Data DALI2_Access;
};

// The tables, the loader, and where the readers are. The readers are defined first in
// Image_Compiler.cpp; the loading and the messages after them.
class Compile_Run
{
public:
    Compile_Run(Image_Tables &tables, Xml_File &xml, Read_Files &files) : tables_(tables), xml_(xml), files_(files) {}

    QString Read_Device_Flags(const QString &path);
    QString Read_DALI2(const QString &path);
    void Read_Par_Block(const QString &path, QString &error);

private:
    void Compile_SetAccess_Rules(const std::vector<Config::SetAccess_Row> &rules);
    void Compile_Function_Rules(const std::vector<Config::Function_Row> &functions);

    // Loads the file; false when it does not exist (no error) or cannot be read (error set).
    bool Load(const QString &path, QString &error);
    // Load, then the document's first node as the root; a missing file gives an empty error.
    pugi::xml_node Load_Root(const QString &path, QString &error);

    QString Where(const char *section, int row) const;
    QString Element_Missing(const char *element) const;
    Q_NEVER_INLINE QString Missing(const char *section, int row, const char *attribute) const;
    Q_NEVER_INLINE QString Not_Integer(const char *section, int row, const char *attribute, const char *text) const;
    Q_NEVER_INLINE QString Not_Address(const char *section, int row, const char *text) const;
    Q_NEVER_INLINE QString Too_Many(const char *what, std::size_t records) const;

    // An attribute that must be there and hold an integer; else error names it.
    template <std::size_t N>
    bool Read_Strict(const Row_Attributes<N> &attributes, std::size_t which, const char *const (&names)[N],
                     const char *section, int row, qint64 &value, QString &error) const
    {
        if (!attributes.Has(which)) {
            error = Missing(section, row, names[which]);
            return false;
        }
        if (Read_Integer_Text(attributes.Value(which), value))
            return true;
        error = Not_Integer(section, row, names[which], attributes.Value(which));
        return false;
    }

    Image_Tables &tables_;
    Xml_File &xml_;
    Read_Files &files_;
    Text_Buffer buffer_;
    QString file_;
};

} // namespace Image::Compiling
