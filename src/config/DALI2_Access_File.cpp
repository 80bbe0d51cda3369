/*
 * Turns the DALI-2 access XML into function rows and set access rows, writes such rows back as
 * XML, and judges them at several levels of strictness. Both public readers go through Read_Into,
 * which loads the document, finds the two sections, fills the tables through Read_Rows and gathers
 * findings in a File_Report; a full reading adds notes on what saving would drop and on texts the
 * gateway takes otherwise. Compile_Stops needs that report together with the rows, since findings
 * about the file itself decide whether the rows are looked at. Check_DALI2_Access works on the
 * rows alone and answers with numbered texts.
 */
#include "config/DALI2_Access_File.h"

#include "common/Decimal_Number.h"
#include "common/Integer_Text.h"
#include "config/Config_Texts.h"
#include "config/Config_Version.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Text.h"

#include <pugixml.hpp>

#include <cstring>
#include <type_traits>

namespace Config {

using namespace DALI2;

namespace {

// Built once on first use and handed out by reference, so the many messages that name the file
// share one string.
const QString &File_Text()
{
    // The size is passed along, so the conversion does not depend on a closing zero after the
    // view.
    static const QString name = QString::fromLatin1(File_Name.data(), qsizetype(File_Name.size()));
    return name;
}

QString Q(std::string_view text)
{
    return Utf8_Text(text);
}

// Text that the rewrite would drop; blanks between elements do not count.
bool Is_Text(const pugi::xml_node &node)
{
    // A CDATA node counts even when it holds only blanks, because someone wrote it explicitly;
    // plain character data counts only when something is left after trimming.
    return (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
           (node.type() == pugi::node_cdata || !Trimmed_View(std::string_view(node.value())).empty());
}

// The attribute's place among the names, trying first the one after the last match: the pages
// write them in order.
template <std::size_t N>
int Match(const char *const (&names)[N], const char *name, std::size_t next)
{
    // After a match at place 2 the caller passes next = 3, so a row written in the usual order
    // costs one comparison for an attribute. At next == N there is no such candidate and the
    // search below decides.
    if (next < N && Same_Name(name, names[next]))
        return int(next);
    // The place already tried is skipped, and the first letters are compared before the whole
    // names to keep the search cheap. Attributes in another order are therefore still found, only
    // more slowly.
    for (std::size_t i = 0; i < N; ++i)
        if (i != next && names[i][0] == name[0] && Same_Name(name, names[i]))
            return int(i);
    // No such name: the caller treats the attribute as unknown.
    return -1;
}

// Fills rows from the section's child elements in document order, whatever the elements are
// called, and overwrites what rows held before. Findings about nodes and attributes are made only
// in a full reading, but repeated attributes are looked for in both, since they refuse the whole
// file. repeated_out is only ever switched on here, so one flag can serve both tables.
template <typename Row, std::size_t N>
void Read_Rows(const Xml_File &xml, const pugi::xml_node &section, std::vector<Row> &rows,
               const char *const (&names)[N], std::size_t page_rows, const char *table_name, Reading reading,
               Line_Counter &lines, File_Report &report, bool &repeated_out)
{
    const bool full = reading == Reading::Full;
    bool repeated = false; // kept apart from the caller's in the loop that every attribute passes
    const QString table = full ? QString::fromLatin1(table_name) : QString();
    std::size_t count = 0;
    for (pugi::xml_node element = section.first_child(); element; element = element.next_sibling()) {
        // Comments, text and the like between rows take no row number: count moves on for elements
        // only, which keeps row j the jth element.
        if (element.type() != pugi::node_element) {
            if (full)
                Report_Inner_Node(element, Where_Text(File_Text(), table, 0), lines, report);
            continue;
        }
        // Rows left from an earlier reading are used again and the vector grows only when they run
        // out; the resize after the loop cuts off what is left over.
        if (count == rows.size())
            rows.emplace_back();
        Row &row = rows[count++];
        // A reused row may still hold the last file's cells. Without clearing, an attribute
        // missing here would keep its old text, and a leftover Present would pass for a repeated
        // attribute.
        for (auto &cell : row.Cell)
            Clear_Cell(cell);
        row.Line = full ? lines.Line_Of(element) : 0;
        std::size_t next = 0;
        // A parsed attribute always has a name, so the empty name of the null attribute ends the list.
        for (pugi::xml_attribute a = element.first_attribute();; a = a.next_attribute()) {
            const char *name = a.name();
            if (*name == 0)
                break;
            const int i = Match(names, name, next);
            if (i < 0) {
                // An unknown attribute has no cell whose Present flag could show a repeat, so its
                // earlier siblings are searched instead.
                if (Xml_File::Repeats_Among_Earlier(a, element))
                    repeated = true;
                if (full)
                    Add_Finding(report, File_Finding::Kind::Unknown_Attribute, row.Line, table, int(count),
                                QString::fromUtf8(a.name()),
                                Where_Text(File_Text(), table, int(count)) + QLatin1String("the attribute ") +
                                    QString::fromUtf8(a.name()) + QLatin1String(" is unknown and dropped on saving"));
                continue;
            }
            auto &cell = row.Cell[std::size_t(i)];
            // Must come before the cell is filled: a cell already present at this point means the
            // same attribute stood earlier in this element.
            repeated |= cell.Present;
            Fill_Cell(cell, a.value());
            next = std::size_t(i) + 1;
        }
        // Whatever is nested in the row has no cells either, so the loader's own search looks for
        // repeats there; the test for a first child spares plain rows the call.
        if (element.first_child() && xml.Repeats_Below(element))
            repeated = true;
        if (!full)
            continue;
        // The name does not decide whether an element is read, it only earns a note, because
        // DALI2_Access_Bytes gives the rows it writes the name Row_Name.
        if (std::strcmp(element.name(), Row_Name) != 0)
            Add_Finding(report, File_Finding::Kind::Reads_Otherwise, row.Line, table, int(count), {},
                        Where_Text(File_Text(), table, int(count)) +
                            QStringLiteral("the element %1 is a row like any other and is written as row")
                                .arg(QString::fromUtf8(element.name())));
        for (pugi::xml_node inner = element.first_child(); inner; inner = inner.next_sibling()) {
            if (inner.type() == pugi::node_element || Is_Text(inner))
                Add_Finding(report, File_Finding::Kind::Unknown_Element, lines.Line_Of(inner), table, int(count), {},
                            Where_Text(File_Text(), table, int(count)) +
                                QStringLiteral("what the row holds besides its attributes is dropped on saving"));
            else
                Report_Inner_Node(inner, Where_Text(File_Text(), table, int(count)), lines, report);
        }
    }
    // Shrinks to the elements found, so rows of a longer, earlier file do not survive at the end.
    rows.resize(count);
    repeated_out |= repeated;
    // The extra rows stay in the vector and are only reported here. With page_rows = 256 and 258
    // elements the finding points at row 257, counts 2 rows, and takes its line from index 256,
    // which exists because count is larger.
    if (full && count > page_rows)
        Add_Finding(report, File_Finding::Kind::Rows_Beyond, rows[page_rows].Line, table, int(page_rows) + 1, {},
                    Where_Text(File_Text(), table, 0) +
                        QStringLiteral("%1 rows after row %2 do not fit the table and are dropped on saving")
                            .arg(count - page_rows)
                            .arg(page_rows));
}

QString Missing_Element_Text(const Xml_File &xml, const char *element)
{
    QString message = QStringLiteral("%1: element %2 is missing").arg(File_Text(), QLatin1String(element));
    // The kind of the first node is added as a hint, for the case where something stands before
    // the root element.
    const pugi::xml_node first = xml.First_Node();
    if (first.type() == pugi::node_pi)
        message += QStringLiteral(" (the document's first node is a processing instruction, not its root element)");
    else if (first.type() == pugi::node_comment)
        message += QStringLiteral(" (the document's first node is a comment, not its root element)");
    return message;
}

void Section_Missing(const Xml_File &xml, const char *element, File_Report &report)
{
    Add_Finding(report, File_Finding::Kind::Section_Missing, 0, {}, 0, QString::fromLatin1(element),
                Missing_Element_Text(xml, element));
}

template <typename Row>
bool Enabled(const Row &row)
{
    // An exact comparison: "y" or "Y " does not enable a rule. Report_DALI2_Reads_Otherwise tells
    // the user of such texts.
    return row[SetAccess_Attribute::Enable].Text == Enabled_Text;
}

bool In_Range(const Text_Cell &cell, qint64 low, qint64 high)
{
    // Not trimmed: a leading blank is skipped by the reading, a trailing one fails it, as in the image.
    qint64 value;
    // Both ends belong to the range, and value is looked at only after the reading succeeded.
    return Read_Integer_Text(std::string_view(cell.Text), value) && value >= low && value <= high;
}

// Only A to Z are folded; other bytes, those of multi-byte UTF-8 characters included, must be
// equal as they stand.
bool Same_Ignoring_Case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The list entry a text looks like (the same once letter case and outer blanks are ignored) when
// it is not the entry itself, else empty.
template <typename List, typename Text_Of>
std::string_view Looks_Like(const List &list, std::string_view text, Text_Of text_of)
{
    // Only the text is trimmed, not the entries. For an entry "Abc", the text " abc" gives back
    // "Abc", while "Abc" itself and "Abd" give back nothing, so an empty answer does not mean that
    // the text is in the list.
    const std::string_view trimmed = Trimmed_View(text);
    for (const auto &entry : list) {
        const std::string_view entry_text = text_of(entry);
        if (entry_text == text)
            return {};
        if (Same_Ignoring_Case(trimmed, entry_text))
            return entry_text;
    }
    return {};
}

// Row counts from 1, with 0 for a problem that belongs to no row. A number of 0 marks a message
// composed in this code; Check_DALI2_Access passes the number of the text it looked up. The line
// stays unset here and is filled in by callers that know it.
Problem Make_Problem(const char *table, int row, const char *column, int number, const QString &message)
{
    Problem problem;
    problem.File = File_Text();
    problem.Table = QString::fromLatin1(table);
    problem.Row = row;
    problem.Column = column ? QString::fromLatin1(column) : QString();
    problem.Text_Number = number;
    problem.Message = message;
    return problem;
}

// Declared ahead because Read_Into calls it and is defined first.
void Report_Full(const Xml_File &xml, const pugi::xml_node &root, const pugi::xml_node &functions,
                 const pugi::xml_node &rules, const DALI2_Access_Data &data, Line_Counter &lines, File_Report &report);

// The one reading, into rows of either kind of cell; views are read only for the compiler.
template <typename Data>
File_Report Read_Into(Xml_File &xml, const QString &path, Data &data, Reading reading)
{
    File_Report report;
    // The rows' attributes are this reader's to look at for repeats; the rest is the loader's.
    if (!Load_Into_Report(xml, path, report, Xml_Repeats::Told_By_Reader)) {
        // The caller's vectors may hold an earlier file, so a failed load empties them rather than
        // leaving old rows beside a new report.
        data.Functions.clear();
        data.Rules.clear();
        return report;
    }
    // Shared by the exits for a repeated attribute. It empties both tables, which by the last of
    // these exits are already filled, so a refused file yields no rows at all.
    const auto refuse = [&] {
        data.Functions.clear();
        data.Rules.clear();
        Refuse_Repeats(xml, report);
        return report;
    };
    Line_Counter lines(xml);
    const bool full = reading == Reading::Full;
    const pugi::xml_node root = xml.Document().child(Root_Name);
    if (!root) {
        // Without a root there are no sections to leave out, so the search covers the whole
        // document. A repeat takes precedence over the missing root in what is reported.
        if (xml.Repeats_Outside_Rows({}))
            return refuse();
        data.Functions.clear();
        data.Rules.clear();
        Section_Missing(xml, Root_Name, report);
        return report;
    }
    const pugi::xml_node rules = root.child(Rules_Name);
    const pugi::xml_node functions = root.child(Functions_Name);
    // The two sections are left out because Read_Rows looks for repeats in their rows while it
    // reads them, which saves a second pass over the largest part of the document.
    if (xml.Repeats_Outside_Rows({functions, rules}))
        return refuse();
    // A missing section does not end the reading: the other one is still read, and the missing one
    // becomes an empty table. Compile_Stops later treats the finding as a stop.
    if (!rules)
        Section_Missing(xml, Rules_Name, report);
    if (!functions)
        Section_Missing(xml, Functions_Name, report);
    bool repeated = false;
    if (functions)
        Read_Rows(xml, functions, data.Functions, Function_Attribute_Names, Function_Rows, Functions_Name, reading,
                  lines, report, repeated);
    else
        data.Functions.clear();
    if (rules)
        Read_Rows(xml, rules, data.Rules, Rule_Attribute_Names, SetAccess_Rows, Rules_Name, reading, lines, report,
                  repeated);
    else
        data.Rules.clear();
    // Tested after both tables, since either one may have set the flag.
    if (repeated)
        return refuse();
    // Report_Full takes rows that own their texts, so the call must not even be compiled for the
    // view type; a plain if would not be enough.
    if constexpr (std::is_same_v<Data, DALI2_Access_Data>) {
        if (full)
            Report_Full(xml, root, functions, rules, data, lines, report);
    }
    return report;
}

// Goes from the outside in: the top level, the root's attributes, its children, the sections'
// attributes, and last the cell texts. Rows and their attributes were already reported by
// Read_Rows.
void Report_Full(const Xml_File &xml, const pugi::xml_node &root, const pugi::xml_node &functions,
                 const pugi::xml_node &rules, const DALI2_Access_Data &data, Line_Counter &lines, File_Report &report)
{
    Report_Top_Level(xml, root, lines, report);
    const QString where = Where_Text(File_Text(), QString::fromLatin1(Root_Name), 0);
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        Add_Finding(report, File_Finding::Kind::Unknown_Attribute, lines.Line_Of(root), {}, 0,
                    QString::fromUtf8(a.name()),
                    where + QStringLiteral("the attribute %1 is dropped on saving").arg(QString::fromUtf8(a.name())));
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // child() finds the first element of a name, so a second section with the same name is not
        // equal to either node and is reported below as an element dropped on saving.
        if (child == rules || child == functions)
            continue;
        if (child.type() == pugi::node_pcdata && Trimmed_View(std::string_view(child.value())).empty())
            continue; // blanks between the elements: the rewrite has none
        if (child.type() == pugi::node_element || Is_Text(child))
            Add_Finding(
                report, File_Finding::Kind::Unknown_Element, lines.Line_Of(child), {}, 0,
                QString::fromUtf8(child.name()),
                where +
                    (child.type() == pugi::node_element
                         ? QStringLiteral("the element %1 is dropped on saving").arg(QString::fromUtf8(child.name()))
                         : QStringLiteral("text between the sections is dropped on saving")));
        else
            Report_Inner_Node(child, where, lines, report);
    }
    for (const pugi::xml_node &section : {functions, rules}) {
        // The section may be missing, which Read_Into has reported by now.
        if (!section)
            continue;
        for (pugi::xml_attribute a = section.first_attribute(); a; a = a.next_attribute())
            Add_Finding(report, File_Finding::Kind::Unknown_Attribute, lines.Line_Of(section),
                        QString::fromUtf8(section.name()), 0, QString::fromUtf8(a.name()),
                        Where_Text(File_Text(), QString::fromUtf8(section.name()), 0) +
                            QStringLiteral("the attribute %1 is dropped on saving").arg(QString::fromUtf8(a.name())));
    }
    // The walk over all cells is made only when the loader met a line that is not UTF-8. The
    // findings then name the row and column, where the loader knows only a line.
    if (xml.Not_Utf8_Line() != 0) {
        const auto cells = [&report](const auto &rows, const auto &names, const char *table) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t a = 0; a < std::size(names); ++a)
                    Report_Not_Utf8_Value(report, rows[i].Line, File_Text(), QString::fromLatin1(table), int(i) + 1,
                                          QString::fromLatin1(names[a]), rows[i][a].Text);
        };
        cells(data.Functions, Function_Attribute_Names, Functions_Name);
        cells(data.Rules, Rule_Attribute_Names, Rules_Name);
    }
    // Comes last because it judges the finished rows, not the XML nodes.
    Report_DALI2_Reads_Otherwise(data, report);
}

} // namespace

File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, DALI2_Access_Data &data, Reading reading)
{
    return Read_Into(xml, path, data, reading);
}

// The rows' texts stay in the document that xml holds, so xml must keep it for as long as data is
// in use. The reading is fixed to the compiler's, hence a views' report carries no notes on
// dropped or differently read content.
File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, DALI2_Access_View &data)
{
    return Read_Into(xml, path, data, Reading::For_Compile);
}

QByteArray DALI2_Access_Bytes(const DALI2_Access_Data &data)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root_Name);
    // Appended after the root, which therefore stays the first node of the document.
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    const auto write = [](pugi::xml_node section, const auto &rows, const auto &names) {
        for (const auto &row : rows) {
            pugi::xml_node element = section.append_child(Row_Name);
            // Only cells that are present are written, so a missing attribute stays missing while
            // one with an empty text is written as empty. The names are indexed like the cells and
            // must keep the order of the attribute enumeration.
            for (std::size_t i = 0; i < row.Cell.size(); ++i)
                if (row.Cell[i].Present)
                    element.append_attribute(names[i]).set_value(row.Cell[i].Text.c_str());
        }
    };
    // Both sections are created even for empty tables; without them the next reading would report
    // a missing section.
    write(root.append_child(Functions_Name), data.Functions, Function_Attribute_Names);
    write(root.append_child(Rules_Name), data.Rules, Rule_Attribute_Names);
    return Xml_To_Bytes(doc);
}

QString Save_DALI2_Access(const QString &path, const DALI2_Access_Data &data)
{
    return Save_File_Atomic(path, DALI2_Access_Bytes(data));
}

namespace {

// Collects what keeps the image from being built, in two steps: findings about the file as a
// whole, then rows the image cannot hold or lacks data for. It is a template so that owned rows
// and views are judged by the same code.
template <typename Data>
Problems Compile_Stops(const Data &data, const File_Report &report)
{
    Problems problems;
    bool sections_missing = false;
    for (const File_Finding &finding : report.Findings) {
        // Only these kinds stop the compiler; unknown attributes, dropped rows and differing
        // readings do not.
        const bool stops = finding.What == File_Finding::Kind::Not_Read ||
                           finding.What == File_Finding::Kind::Not_Utf8 ||
                           finding.What == File_Finding::Kind::Section_Missing;
        if (!stops)
            continue;
        Problem problem = Make_Problem(nullptr, 0, nullptr, 0, finding.Text);
        problem.Line = finding.Line;
        problem.Column = finding.Column;
        problems << problem;
        sections_missing = true;
    }
    // After any of the stopping findings the tables may be empty or incomplete, so problems found
    // in their rows would say nothing useful.
    if (sections_missing)
        return problems;

    using namespace SetAccess_Attribute;
    const auto where = [](int row) {
        return QStringLiteral("%1: %2 row %3: ").arg(File_Text(), QLatin1String(Rules_Name)).arg(row);
    };
    std::size_t enabled = 0;
    for (std::size_t i = 0; i < data.Rules.size(); ++i) {
        const auto &row = data.Rules[i];
        // Disabled rules take no place in the image, so they are neither counted nor required to
        // be complete.
        if (!Enabled(row))
            continue;
        const int number = int(i) + 1;
        const auto stop = [&](const char *column, const QString &message) {
            problems << Make_Problem(Rules_Name, number, column, 0, message);
            problems.back().Line = row.Line;
        };
        // The count is compared before it is raised, so with room for N rules the enabled rule N +
        // 1 is the one reported, and those after it do not repeat the message.
        if (enabled++ == SetAccess_Image_Records)
            stop(nullptr, QStringLiteral("%1: more than %2 enabled rules in %3; the image holds %2")
                              .arg(File_Text())
                              .arg(SetAccess_Image_Records)
                              .arg(QLatin1String(Rules_Name)));
        if (Is_Sensor(row[DeviceSensor].Text) && !row[NumBytes].Present)
            stop("NumBytes", where(number) + QStringLiteral("attribute NumBytes is missing (a sensor rule needs it)"));
        // Only the attribute's presence matters here; a blank or unreadable Function is left to
        // Check_DALI2_Access.
        if (!row[Function].Present)
            stop("Function", where(number) + QStringLiteral("attribute Function is missing"));
    }
    // Record 0 of the function table stays empty: function k is record k.
    if (data.Functions.size() >= Function_Image_Records)
        problems << Make_Problem(Functions_Name, int(Function_Image_Records), nullptr, 0,
                                 QStringLiteral("%1: more than %2 rows in %3; the image holds %2")
                                     .arg(File_Text())
                                     .arg(Function_Image_Records - 1)
                                     .arg(QLatin1String(Functions_Name)));
    return problems;
}

} // namespace

Problems DALI2_Compile_Stops(const DALI2_Access_Data &data, const File_Report &report)
{
    return Compile_Stops(data, report);
}

Problems DALI2_Compile_Stops(const DALI2_Access_View &data, const File_Report &report)
{
    return Compile_Stops(data, report);
}

// Reports at most one problem for a row in each pass: the first failing check ends that row, so
// the order of the checks decides which message the user sees. All function rows are checked, but
// only the enabled rules. The separator is the decimal sign used to read a function's Value.
Problems Check_DALI2_Access(const DALI2_Access_Data &data, const UI_Texts &texts, char separator)
{
    Problems problems;
    // Functions are numbered from 1, so this is also the highest number a rule or a chain may
    // name; 0 stands for no function.
    const qint64 function_count = qint64(data.Functions.size());

    // Functions, pass 1: conditions and values.
    for (std::size_t i = 0; i < data.Functions.size(); ++i) {
        using namespace Function_Attribute;
        const Function_Row &row = data.Functions[i];
        const int r = int(i) + 1;
        const auto fail = [&](const char *column, int number) {
            problems << Make_Problem(Functions_Name, r, column, number, Check_Text(texts, number, {r}));
        };
        const std::string_view condition = row[Condition].Text;
        if (Trimmed_View(condition).empty()) {
            fail("Condition", 2550);
            continue;
        }
        const std::string_view value = row[Value].Text;
        // A Value is either an event's text or a number. An event allows only the condition its
        // group requires, while a number leaves the choice of condition open.
        if (const Event_Entry *event = Event_Of(value)) {
            if (condition != Required_Condition(event->Group)) {
                fail("Condition", event->Group == Event_Group::Button ? 2564
                                  : event->Group == Event_Group::NAND ? 2565
                                                                      : 2566);
                continue;
            }
        } else {
            float number = 0;
            // Blank text is tested first, so it is reported as a bad value whatever the number
            // reading would make of it.
            if (Trimmed_View(value).empty() || !Str_To_Float_Sep(value, separator, number)) {
                fail("Value", 2551);
                continue;
            }
        }
        // Reached by events and numbers alike: the condition must also be in the list of known
        // ones.
        if (Code_Of(Conditions, condition) < 0) {
            fail("Condition", 908);
            continue;
        }
        // Functions is the vocabulary's list of function texts here, not the table in data.
        if (Code_Of(Functions, row[Function].Text) < 0) {
            fail("Function", 909);
            continue;
        }
        const std::string_view channel = row[Channel].Text;
        if (!channel.empty()) {
            const std::uint64_t code = Target_Code(channel);
            // The text must survive the way to a code and back, which turns away spellings that
            // yield a code without being its proper text. The range is tested on the 64-bit code
            // first, so the cast to int cannot cut off a larger one.
            if (code >= std::uint64_t(Target_Count) || Target_Text(int(code)) != channel) {
                fail("Channel", 910);
                continue;
            }
        }
        if (!row[Val].Text.empty() && !In_Range(row[Val], 0, 255))
            fail("Val", 911);
    }
    // Pass 2: the chain.
    for (std::size_t i = 0; i < data.Functions.size(); ++i) {
        const Text_Cell &next = data.Functions[i][Function_Attribute::Next_Function];
        // Blank means the chain ends here. This pass also visits rows on which the first one gave
        // up, so such a row can appear twice in the list.
        if (Trimmed_View(next.Text).empty())
            continue;
        const int r = int(i) + 1;
        // With 3 functions, 0 to 3 pass and 4 gives text 2552. Only the range is tested: a
        // function that names itself passes here, and loops are the concern of Check_Functions.
        if (!In_Range(next, 0, function_count))
            problems << Make_Problem(Functions_Name, r, "Next_Function", 2552,
                                     Check_Text(texts, 2552, {r, function_count}));
    }

    // The enabled set access rules.
    for (std::size_t i = 0; i < data.Rules.size(); ++i) {
        using namespace SetAccess_Attribute;
        const SetAccess_Row &row = data.Rules[i];
        if (!Enabled(row))
            continue;
        const int r = int(i) + 1;
        const auto fail = [&](const char *column, int number, std::initializer_list<qint64> numbers) {
            problems << Make_Problem(Rules_Name, r, column, number, Check_Text(texts, number, numbers));
        };
        const bool sensor = Is_Sensor(row[DeviceSensor].Text);
        const std::string_view type = row[Type].Text;
        // DeviceSensor decides which list the type must come from, and also which message is
        // shown.
        if (sensor ? Index_In(Sensor_Types, type) < 0 : Index_In(Device_Types, type) < 0) {
            fail("Type", sensor ? 2530 : 2529, {r});
            continue;
        }
        // Unlike Channel and Val of a function, these cells have no exemption for empty text; they
        // go to the range test as they stand.
        if (!In_Range(row[ChannelNumber], 0, 63)) {
            fail("ChannelNumber", 2531, {r});
            continue;
        }
        if (!In_Range(row[Instance], 0, 31)) {
            fail("Instance", 2532, {r});
            continue;
        }
        if (!In_Range(row[Command], 0, 255)) {
            fail("Command", 2536, {r});
            continue;
        }
        if (!In_Range(row[TimeSend], 0, 100000000)) {
            fail("TimeSend", 2533, {r});
            continue;
        }
        if (!In_Range(row[TimeOut], 0, 100000000)) {
            fail("TimeOut", 2534, {r});
            continue;
        }
        // A missing attribute is a problem, while one that is present but blank is accepted by the
        // test below and starts no function.
        if (!row[Function].Present) {
            fail("Function", 906, {r});
            continue;
        }
        const std::string_view function = row[Function].Text;
        if (!Trimmed_View(function).empty()) {
            // The image reads the number before the first blank; a bare number other than 0 would
            // read as none.
            const std::size_t blank = function.find(' ');
            // -1 marks text that gives no usable number. With 5 functions, "3 Lamp" gives 3 and
            // passes, "7 Lamp" exceeds the count, "0" passes, and a bare "3" is set back to -1 and
            // fails.
            qint64 number = -1;
            if (blank == std::string_view::npos) {
                if (!Read_Integer_Text(Trimmed_View(function), number) || number != 0)
                    number = -1;
            } else if (!Read_Integer_Text(Trimmed_View(function.substr(0, blank)), number)) {
                number = -1;
            }
            if (number < 0 || number > function_count) {
                fail("Function", 2553, {r, function_count});
                continue;
            }
        }
        if (!In_Range(row[Position], 0, 1440)) {
            fail("Position", 2535, {r, 1440});
            continue;
        }
        if (sensor) {
            const Text_Cell &bytes = row[NumBytes];
            qint64 count = 0;
            // Blank text counts as readable, so a sensor rule needs the attribute but not a value
            // in it; otherwise only 1 and 2 pass.
            const bool readable =
                Trimmed_View(bytes.Text).empty() ||
                (Read_Integer_Text(std::string_view(bytes.Text), count) && (count == 1 || count == 2));
            if (!bytes.Present || !readable)
                fail("NumBytes", 907, {r});
        }
    }
    return problems;
}

// Notes texts that the gateway accepts but takes for something else than they seem to say. Texts
// that resemble no known entry are mostly left to Check_DALI2_Access, so the two complement each
// other.
void Report_DALI2_Reads_Otherwise(const DALI2_Access_Data &data, File_Report &report)
{
    // Takes the index from 0 and reports the row from 1.
    const auto note = [&report](const char *table, std::size_t index, int line, const char *column,
                                const QString &text) {
        const QString table_text = QString::fromLatin1(table);
        Add_Finding(report, File_Finding::Kind::Reads_Otherwise, line, table_text, int(index) + 1,
                    QString::fromLatin1(column), Where_Text(File_Text(), table_text, int(index) + 1) + text);
    };
    // The lists hold different kinds of entries, so Looks_Like is told how to get the text out of
    // each.
    const auto entry_text = [](const auto &entry) { return std::string_view(entry); };
    const auto coded_text = [](const Coded_Text &entry) { return entry.Text; };
    const auto event_text = [](const Event_Entry &entry) { return entry.Text; };

    // Rows beyond the page's table are passed over; Read_Rows has already reported them as not
    // fitting.
    for (std::size_t i = 0; i < data.Rules.size() && i < SetAccess_Rows; ++i) {
        using namespace SetAccess_Attribute;
        const SetAccess_Row &row = data.Rules[i];
        const Text_Cell &enable = row[Enable];
        // Tested before the text, because a missing attribute would otherwise be described as a
        // wrong value.
        if (!enable.Present) {
            note(Rules_Name, i, row.Line, "Enable",
                 QStringLiteral("without Enable the gateway skips this rule: it shows unchecked"));
            continue;
        }
        if (enable.Text != Enabled_Text && enable.Text != Disabled_Text) {
            note(Rules_Name, i, row.Line, "Enable",
                 QStringLiteral("Enable \"%1\" is not \"Y\": the gateway skips this rule, it shows unchecked")
                     .arg(Q(enable.Text)));
            continue;
        }
        if (!Enabled(row))
            continue;
        const std::string_view dev_sen = row[DeviceSensor].Text;
        const bool sensor = Is_Sensor(dev_sen);
        // The rule is still treated as a device's below, as the gateway does: for " sensor" the
        // type is compared with the device types.
        if (!sensor && Same_Ignoring_Case(Trimmed_View(dev_sen), Sensor_Text))
            note(Rules_Name, i, row.Line, "DeviceSensor",
                 QStringLiteral("DeviceSensor \"%1\" is not \"Sensor\": the gateway reads a device").arg(Q(dev_sen)));
        const std::string_view type = row[Type].Text;
        const std::string_view looks =
            sensor ? Looks_Like(Sensor_Types, type, entry_text) : Looks_Like(Device_Types, type, entry_text);
        if (!looks.empty())
            note(Rules_Name, i, row.Line, "Type",
                 QStringLiteral("Type \"%1\" is not \"%2\": the gateway reads type code 0 (%3)")
                     .arg(Q(type), Q(looks), Q(sensor ? Sensor_Types[0] : Device_Types[0])));
        const std::string_view function = row[Function].Text;
        qint64 number = 0;
        // The text is not trimmed, so a blank anywhere in it rules the note out. "7" is noted; "0"
        // and "7 Lamp" are not.
        if (function.find(' ') == std::string_view::npos && Read_Integer_Text(function, number) && number != 0)
            note(Rules_Name, i, row.Line, "Function",
                 QStringLiteral("Function \"%1\" is a bare number: the gateway starts no function").arg(Q(function)));
    }

    for (std::size_t i = 0; i < data.Functions.size() && i < Function_Rows; ++i) {
        using namespace Function_Attribute;
        const Function_Row &row = data.Functions[i];
        // An exact entry gives an empty answer and so no note. The same variable serves the
        // condition and the value further down.
        std::string_view looks = Looks_Like(Functions, row[Function].Text, coded_text);
        if (!looks.empty())
            note(Functions_Name, i, row.Line, "Function",
                 QStringLiteral("Function \"%1\" is not \"%2\": the gateway reads %3")
                     .arg(Q(row[Function].Text), Q(looks), Q(Functions[0].Text)));
        looks = Looks_Like(Conditions, row[Condition].Text, coded_text);
        if (!looks.empty())
            note(Functions_Name, i, row.Line, "Condition",
                 QStringLiteral("Condition \"%1\" is not \"%2\": the gateway reads %3")
                     .arg(Q(row[Condition].Text), Q(looks), Q(Condition_Text(0))));
        if (!row[Value].Present) {
            note(Functions_Name, i, row.Line, "Value", QStringLiteral("without Value the gateway takes the value 1"));
        } else {
            looks = Looks_Like(Events, row[Value].Text, event_text);
            float value = 0;
            // A text that resembles an event but reads as a number is taken as that number, so it
            // gets no note. The decimal sign is fixed to a point here, whereas Check_DALI2_Access
            // is given one.
            if (!looks.empty() && !Str_To_Float_Sep(std::string_view(row[Value].Text), '.', value))
                note(Functions_Name, i, row.Line, "Value",
                     QStringLiteral("Value \"%1\" is not \"%2\": the gateway takes the value 1")
                         .arg(Q(row[Value].Text), Q(looks)));
        }
        const std::string_view channel = row[Channel].Text;
        if (!channel.empty()) {
            const std::uint64_t code = Target_Code(channel);
            // A code outside the list yields an empty text, which cannot equal the non-empty
            // channel, so the search below runs in that case too.
            const std::string shown = code < std::uint64_t(Target_Count) ? Target_Text(int(code)) : std::string();
            if (shown != channel) {
                const std::string_view trimmed = Trimmed_View(channel);
                for (int target = 0; target < Target_Count; ++target) {
                    const std::string entry = Target_Text(target);
                    // If the text differs in case or blanks but still gives the code of the target
                    // it resembles, nothing is misread and no note is made.
                    if (Same_Ignoring_Case(trimmed, entry) && std::uint64_t(target) != code) {
                        note(Functions_Name, i, row.Line, "Channel",
                             QStringLiteral("Channel \"%1\" is not \"%2\": the gateway reads target code %3")
                                 .arg(Q(channel), Q(entry))
                                 .arg(std::uint8_t(code)));
                        // One note for a channel is enough, so the first target that fits ends the
                        // search.
                        break;
                    }
                }
            }
        }
    }
}

} // namespace Config
