/*
 * Turns CSV bytes into records and records into CSV bytes. Read_Csv removes the byte-order mark,
 * checks the whole text with First_Non_Utf8, settles the separator and then calls Parse_Record in
 * a loop, each call moving a shared position past one record. Positions are byte offsets until
 * something fails; Locate then turns one into a line and column. The writer's guard and the
 * reader's unguarding both rest on Csv_Needs_Guard, so a change there affects both directions.
 */
#include "common/Csv.h"

#include <array>

namespace {

constexpr std::string_view Byte_Order_Mark = "\xEF\xBB\xBF";

bool Is_Guard_Start(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

bool Is_Blank(char c)
{
    return c == ' ' || c == '\t';
}

// Tests for the bit pattern 10xxxxxx. In C3 A9, the two bytes of one character, only A9 matches,
// so counting the other bytes counts characters.
bool Is_Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Line and column (from 1, in characters) of a byte offset; the bytes before it are UTF-8.
void Locate(std::string_view text, std::size_t offset, int &line, int &column)
{
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && !Is_Continuation(static_cast<unsigned char>(c))) {
            ++column;
        }
    }
}

// Reads text[i] unchecked: callers make sure that i is inside the text.
bool Is_Line_Break_At(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || text[i] == '\r';
}

// One record from position i to its line break (taken as well) or the end of the text.
struct Record_Parse
{
    Csv_Record Fields;
    bool Failed = false;
    Csv_Read_Error::Kind What = Csv_Read_Error::Kind::Unclosed_Quote;
    std::size_t At = 0;          // where it failed
    int Lines = 0;               // line breaks inside quoted fields
    bool Quote_In_Plain = false; // a quote inside an unquoted field (legal, but no written file has one)
};

// Expects i at the first byte of a record. An empty line gives a record with one empty field, not
// an empty record.
Record_Parse Parse_Record(std::string_view text, std::size_t &i, char sep)
{
    Record_Parse out;
    const std::size_t size = text.size();
    for (;;) {
        std::string field;
        if (i < size && text[i] == '"') {
            // Kept for the error: an unclosed quote runs to the end of the text, and only its
            // opening tells the user where to look.
            const std::size_t opening = i++;
            bool closed = false;
            while (i < size) {
                const char c = text[i];
                if (c == '"') {
                    if (i + 1 < size && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Counts CRLF once, at its LF, so that Read_Csv can tell on which line the next
                // record begins.
                if (c == '\n' || (c == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
                    ++out.Lines;
                field += c;
                ++i;
            }
            if (!closed) {
                out.Failed = true;
                out.What = Csv_Read_Error::Kind::Unclosed_Quote;
                out.At = opening;
                return out;
            }
            // After the closing quote only a separator, a line break or the end may follow: "a"b
            // fails at the b.
            if (i < size && text[i] != sep && !Is_Line_Break_At(text, i)) {
                out.Failed = true;
                out.What = Csv_Read_Error::Kind::Text_After_Quote;
                out.At = i;
                return out;
            }
        } else {
            const std::size_t start = i;
            while (i < size && text[i] != sep && !Is_Line_Break_At(text, i)) {
                if (text[i] == '"')
                    out.Quote_In_Plain = true;
                ++i;
            }
            field.assign(text.substr(start, i - start));
        }
        // Quoted fields are unguarded too, because Write_Csv adds the apostrophe before it decides
        // on quotes.
        out.Fields.push_back(Csv_Unguarded(field));
        if (i >= size)
            return out;
        if (text[i] == sep) {
            ++i;
            // A separator at the very end still opens one more (empty) field.
            if (i >= size) {
                out.Fields.emplace_back();
                return out;
            }
            continue;
        }
        // Steps over CRLF as one break. After a final line break i equals the size, so the loop in
        // Read_Csv ends without an extra record.
        i += (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
        return out;
    }
}

// The separator under which the first record splits into the most fields, read strictly (every
// quote opening or closing a field); ties go to the comma, then the semicolon. A written file's
// header thus always names its own separator.
char Detect_Separator(std::string_view text)
{
    char best = ',';
    std::size_t best_fields = 0;
    // With the first line "a,b";c the comma fails on the text after the quote and the semicolon
    // gives two fields, so the semicolon wins. If no candidate reads strictly, as with a"b;c, the
    // comma stays.
    for (const char candidate : {',', ';', '\t'}) {
        std::size_t i = 0;
        const Record_Parse parse = Parse_Record(text, i, candidate);
        if (parse.Failed || parse.Quote_In_Plain)
            continue;
        if (parse.Fields.size() > best_fields) {
            best = candidate;
            best_fields = parse.Fields.size();
        }
    }
    return best;
}

} // namespace

std::size_t First_Non_Utf8(std::string_view text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (c == 0)
            return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // lowest is the smallest code point that needs this many bytes; code starts with the
        // payload bits of the lead byte.
        std::size_t length = 0;
        char32_t lowest = 0;
        char32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            lowest = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            lowest = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            lowest = 0x10000;
            code = c & 0x07;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        for (std::size_t k = 1; k < length; ++k) {
            if (!Is_Continuation(bytes[i + k]))
                return i;
            // Each byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC in hexadecimal.
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // C0 AF decodes to 2F, below the 80 that two bytes require, and is refused. Four bytes can
        // hold more than 10FFFF, hence the upper bound.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::string_view::npos;
}

// Leading apostrophes are skipped so that a text which already looks guarded gets one more.
// Otherwise '=1 would be written as it is and read back as =1.
bool Csv_Needs_Guard(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == '\'')
        ++i;
    return i < text.size() && Is_Guard_Start(text[i]);
}

std::string Csv_Guarded(std::string_view text)
{
    if (!Csv_Needs_Guard(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 1);
    out += '\'';
    out += text;
    return out;
}

// Takes one apostrophe, and only if the rest would need a guard: ''=1 becomes '=1, while 'abc
// keeps its apostrophe.
std::string Csv_Unguarded(std::string_view field)
{
    if (!field.empty() && field.front() == '\'' && Csv_Needs_Guard(field.substr(1)))
        return std::string(field.substr(1));
    return std::string(field);
}

Csv_Read_Result Read_Csv(std::string_view bytes, char separator)
{
    Csv_Read_Result result;
    std::string_view text = bytes;
    if (text.substr(0, Byte_Order_Mark.size()) == Byte_Order_Mark) {
        text.remove_prefix(Byte_Order_Mark.size());
        result.Had_Byte_Order_Mark = true;
    }
    // Drops the records read so far, so a late error leaves no partial table. Offsets count from
    // after the byte-order mark, which therefore takes up no column.
    const auto fail = [&](Csv_Read_Error::Kind kind, std::size_t offset) {
        result.Failed = true;
        result.Records.clear();
        result.Record_Lines.clear();
        result.Error.What = kind;
        Locate(text, offset, result.Error.Line, result.Error.Column);
        return result;
    };
    // Done before parsing, so that a later error's offset has only valid UTF-8 before it, as
    // Locate needs.
    if (const std::size_t bad = First_Non_Utf8(text); bad != std::string_view::npos)
        return fail(Csv_Read_Error::Kind::Not_Utf8, bad);

    std::size_t i = 0;
    int line = 1;
    // "sep=;" on a line of its own is how a spreadsheet program is told the separator.
    if (!separator && text.size() >= 5 && text.substr(0, 4) == "sep=" &&
        (text[4] == ',' || text[4] == ';' || text[4] == '\t') && (text.size() == 5 || Is_Line_Break_At(text, 5))) {
        separator = text[4];
        i = 5;
        if (i < text.size())
            i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        // The "sep=" line is no record but still counts as a line of the file.
        line = 2;
    }
    // A separator given by the caller wins; a "sep=" line is then read as an ordinary record.
    result.Separator = separator ? separator : Detect_Separator(text.substr(i));
    while (i < text.size()) {
        Record_Parse parse = Parse_Record(text, i, result.Separator);
        if (parse.Failed)
            return fail(parse.What, parse.At);
        result.Record_Lines.push_back(line);
        result.Records.push_back(std::move(parse.Fields));
        line += parse.Lines + 1;
    }
    return result;
}

std::string Write_Csv(const std::vector<Csv_Record> &records, char separator)
{
    std::string out(Byte_Order_Mark);
    for (const Csv_Record &record : records) {
        for (std::size_t k = 0; k < record.size(); ++k) {
            if (k)
                out += separator;
            // Guarded first, so that the tests for quoting see the text as it will stand in the
            // file.
            const std::string text = Csv_Guarded(record[k]);
            bool quote = !text.empty() && (Is_Blank(text.front()) || Is_Blank(text.back()));
            // The file's first field must not read as a line naming the separator.
            quote = quote || (&record == &records.front() && k == 0 && text.starts_with("sep="));
            for (const char c : text) {
                // Every separator the reader may detect is quoted, so the header line of a written
                // file names its own separator.
                if (c == separator || c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n') {
                    quote = true;
                    break;
                }
            }
            if (!quote) {
                out += text;
                continue;
            }
            out += '"';
            for (const char c : text) {
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}
