#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as spreadsheet programs read and write them (RFC 4180), on UTF-8 bytes.
//
// Writing: UTF-8 with a byte-order mark (without one, spreadsheet programs take the file for
// their local 8-bit code page), CRLF after every record, a field quoted when it holds the
// separator, a quote, a line break or a blank at either end, quotes inside doubled. Texts are
// written as they stand.
//
// Reading: a byte-order mark is taken away; records end at CRLF, LF or a lone CR; a quoted field
// may hold separators, doubled quotes and line breaks; every other field is taken as it stands,
// blanks included. Bytes that are not UTF-8 text are refused, naming where: a zero byte counts
// as not text (it is what a file saved as UTF-16 is full of, and no configuration file holds one).
//
// The formula guard: spreadsheet programs run a cell that begins with "=", "+", "-", "@", a tab
// or a carriage return as a formula, so a text from someone else's file could fetch or start
// things on the machine that opens it. The writer puts an apostrophe before such a text (and
// before one that already begins with apostrophes followed by such a character); the reader takes
// one apostrophe away again from a field that begins with apostrophes followed by such a character.
// A text goes through the writer and the reader unchanged.

using Csv_Record = std::vector<std::string>;

struct Csv_Read_Error
{
    enum class Kind {
        Not_Utf8,         // the bytes at Line, Column are not UTF-8 text (or a zero byte)
        Unclosed_Quote,   // a quoted field that begins at Line, Column never ends
        Text_After_Quote, // a quoted field ended, then more text before the separator
    };
    Kind What = Kind::Not_Utf8;
    int Line = 0;   // from 1
    int Column = 0; // from 1, in characters of that line
};

struct Csv_Read_Result
{
    std::vector<Csv_Record> Records;
    std::vector<int> Record_Lines; // the line each record begins on, from 1
    char Separator = ',';
    bool Had_Byte_Order_Mark = false;
    bool Failed = false;
    Csv_Read_Error Error; // when Failed; Records then stay empty
};

// Separator 0: the one named by a first line "sep=;" (which is then no record), else the one of
// ",", ";" and tab under which the first record splits into the most fields (a comma on a tie).
Csv_Read_Result Read_Csv(std::string_view bytes, char separator = 0);

// The separator is "," or ";" (or a tab).
std::string Write_Csv(const std::vector<Csv_Record> &records, char separator = ',');

// The formula guard on one text.
bool Csv_Needs_Guard(std::string_view text);
std::string Csv_Guarded(std::string_view text);
std::string Csv_Unguarded(std::string_view field);

// The first byte of text that is not UTF-8 (overlong forms, surrogates and code points above
// U+10FFFF included) or is a zero byte, or npos.
std::size_t First_Non_Utf8(std::string_view text);
