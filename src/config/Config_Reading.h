#pragma once

#include "common/File_Report.h"
#include "common/Xml_File.h"
#include "config/Config_Problem.h"

#include <pugixml.hpp>

#include <QString>

#include <cstddef>
#include <cstring>
#include <string_view>

// What the four file readers share: loading into a report, the check that a file's bytes are
// UTF-8, and the line of a node.
namespace Config {

// How much a reader reports. The compiler needs only what stops it; a page and the check of a
// whole configuration want every finding with its line.
enum class Reading { Full, For_Compile };

// Loads the file and starts its report. False when there is nothing to read: the file is missing
// (no finding) or could not be read as XML (a Not_Read finding with the loader's message). Bytes
// that are not UTF-8 give a Not_Utf8 finding with their line; the document is read all the same.
// A reader that loads with Xml_Repeats::Told_By_Reader tells the loader what repeats (see Xml_File).
bool Load_Into_Report(Xml_File &xml, const QString &path, File_Report &report,
                      Xml_Repeats repeats = Xml_Repeats::Refused);

// Ends the reading of a file in which an element repeats an attribute: the report becomes that of
// a file not read as XML, with the loader's message.
void Refuse_Repeats(Xml_File &xml, File_Report &report);

// The findings that stop the compile of a file whose content never does (a file not read as XML,
// bytes that are not UTF-8), as problems of that file.
Problems Reading_Stops(const File_Report &report, const QString &file);

// Lines of nodes in document order: each call counts on from the last one, so a reader that asks
// for its rows in order reads the file once.
class Line_Counter
{
public:
    explicit Line_Counter(const Xml_File &xml);
    int Line_Of(const pugi::xml_node &node);
    int Line_At(std::ptrdiff_t offset);

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool in_place_ = false;
};

// Exact comparison of a parser's text with a constant; the readers make thousands, and the C
// library's comparison is quicker than any loop of ours.
inline bool Same_Name(const char *text, const char *constant)
{
    return std::strcmp(text, constant) == 0;
}

// Adds a finding to the report.
void Add_Finding(File_Report &report, File_Finding::Kind kind, int line, const QString &table, int row,
                 const QString &column, const QString &text);

// The findings about the document around the root: nodes before the root (which hide it from a
// reader that takes the first node), and other top-level nodes than the root and the version
// comment after it.
void Report_Top_Level(const Xml_File &xml, const pugi::xml_node &root, Line_Counter &lines, File_Report &report);

// A comment or processing instruction inside an element: the rewrite drops it.
void Report_Inner_Node(const pugi::xml_node &node, const QString &where, Line_Counter &lines, File_Report &report);

// What an element that holds one value has besides its text (attributes, elements, comments):
// the rewrite drops it. row is the table row the element belongs to, 0 for none.
void Report_Value_Element_Extras(const pugi::xml_node &element, int row, const QString &where, Line_Counter &lines,
                                 File_Report &report);

// A value whose bytes are not UTF-8 (looked for only in a file where the loader found such bytes):
// the page shows U+FFFD for what it cannot read, and saving writes what the page shows. Named by
// its table, row (0 for none) and column, as the page names it.
void Report_Not_Utf8_Value(File_Report &report, int line, const QString &file, const QString &table, int row,
                           const QString &column, std::string_view text);

// The finding texts name the file, the table and the row like this: "DALI2_Access.xml, DALI2_SetAccess_Rules
// row 3: ".
QString Where_Text(const QString &file, const QString &table, int row);

} // namespace Config
