/*
 * Turns the loading of an XML file, and whatever of it a save would not write back, into findings
 * of a File_Report, and turns the grave ones into Problems. Load_Into_Report comes first, since it
 * empties the report; the Report_ functions then append to it through Add_Finding. A Line_Counter
 * is made after the load, because it looks at the buffer that load filled, and is passed along so
 * that the line search goes on from where it stopped. Reading_Stops reads the finished report.
 */
#include "config/Config_Reading.h"

#include "platform/Utf8_Check.h"
#include "platform/Utf8_Text.h"

#include <QFileInfo>

#include <cstdint>
#include <cstring>

namespace Config {

// False means there is no document to read. A missing file leaves the findings empty, so a caller
// tells it from a failed one by Outcome.
bool Load_Into_Report(Xml_File &xml, const QString &path, File_Report &report, Xml_Repeats repeats)
{
    report.File_Name = QFileInfo(path).fileName();
    report.Findings.clear();
    report.Outcome = xml.Load(path, repeats);
    if (report.Outcome == Xml_Outcome::Missing)
        return false;
    if (report.Outcome == Xml_Outcome::Failed) {
        Add_Finding(report, File_Finding::Kind::Not_Read, 0, {}, 0, {}, xml.Error());
        return false;
    }
    // Bytes that are not UTF-8 do not stop the load: the finding is added and the result is still
    // true.
    if (const int line = xml.Not_Utf8_Line(); line != 0)
        Add_Finding(report, File_Finding::Kind::Not_Utf8, line, {}, 0, {},
                    QStringLiteral("%1: the bytes of line %2 are not UTF-8 text").arg(report.File_Name).arg(line));
    return true;
}

// Belongs after a load with Told_By_Reader. When an attribute is repeated, the document is
// emptied, so nodes taken from it before must not be used afterwards.
void Refuse_Repeats(Xml_File &xml, File_Report &report)
{
    const Xml_Outcome outcome = xml.Refuse_Repeats();
    if (outcome != Xml_Outcome::Failed)
        return;
    // What was found so far described a file that now counts as unread; only the refusal stays.
    report.Findings.clear();
    report.Outcome = outcome;
    Add_Finding(report, File_Finding::Kind::Not_Read, 0, {}, 0, {}, xml.Error());
}

// Holds a view, not a copy: the counter must not outlive the buffer of xml or be used after
// another load into it.
Line_Counter::Line_Counter(const Xml_File &xml)
    : bytes_(xml.Parsed_Bytes().constData(), std::size_t(xml.Parsed_Bytes().size())),
      in_place_(xml.Encoding() == pugi::encoding_utf8)
{
}

int Line_Counter::Line_At(std::ptrdiff_t offset)
{
    if (offset < 0)
        return 0;
    const std::size_t to = std::min(std::size_t(offset), bytes_.size());
    if (to < at_) {
        at_ = 0;
        line_ = 1;
    }
    // The parse in place keeps every line feed of the file where it was, outside attribute values.
    for (const char *p = bytes_.data() + at_, *end = bytes_.data() + to;;) {
        const void *next = std::memchr(p, '\n', std::size_t(end - p));
        if (!next)
            break;
        ++line_;
        p = static_cast<const char *>(next) + 1;
    }
    at_ = to;
    return line_;
}

// In another encoding the parser's offsets belong to its converted buffer, not to these bytes, so
// the line is given as 0, unknown.
int Line_Counter::Line_Of(const pugi::xml_node &node)
{
    if (!in_place_)
        return 0;
    return Line_At(node.offset_debug());
}

void Add_Finding(File_Report &report, File_Finding::Kind kind, int line, const QString &table, int row,
                 const QString &column, const QString &text)
{
    File_Finding finding;
    finding.What = kind;
    finding.Line = line;
    finding.Table = table;
    finding.Row = row;
    finding.Column = column;
    finding.Text = text;
    report.Findings << finding;
}

void Report_Not_Utf8_Value(File_Report &report, int line, const QString &file, const QString &table, int row,
                           const QString &column, std::string_view text)
{
    if (Is_Utf8(text))
        return;
    Add_Finding(report, File_Finding::Kind::Not_Utf8, line, table, row, column,
                Where_Text(file, table, row) +
                    QStringLiteral("%1 is not UTF-8 text: the page shows \"%2\", and saving writes what the page shows")
                        .arg(column, Utf8_Text(text)));
}

// Gives "a.xml: ", "a.xml, T: " or "a.xml, T row 3: "; without a table the row is left out too.
QString Where_Text(const QString &file, const QString &table, int row)
{
    if (table.isEmpty())
        return file + QStringLiteral(": ");
    // Joined, not formatted: a file of many findings builds this once for each.
    if (row == 0)
        return file + QLatin1String(", ") + table + QLatin1String(": ");
    return file + QLatin1String(", ") + table + QLatin1String(" row ") + QString::number(row) + QLatin1String(": ");
}

namespace {

QString Node_Kind(const pugi::xml_node &node)
{
    switch (node.type()) {
    case pugi::node_comment:
        return QStringLiteral("a comment");
    case pugi::node_pi:
        return QStringLiteral("a processing instruction");
    case pugi::node_element:
        return QStringLiteral("the element %1").arg(QString::fromUtf8(node.name()));
    default:
        return QStringLiteral("text");
    }
}

} // namespace

// With the root followed by comments A and B, A is passed over as the version comment and B is
// reported. A processing instruction after the root is reported and does not use up that one
// exemption.
void Report_Top_Level(const Xml_File &xml, const pugi::xml_node &root, Line_Counter &lines, File_Report &report)
{
    bool after_root = false;
    bool version_seen = false;
    for (pugi::xml_node node = xml.Document().first_child(); node; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_declaration)
            continue; // the rewrite is UTF-8, which needs none
        if (type == pugi::node_doctype) {
            Add_Finding(report, File_Finding::Kind::Comment, lines.Line_Of(node), {}, 0, {},
                        QStringLiteral("%1: the document type declaration is dropped on saving").arg(report.File_Name));
            continue;
        }
        if (node == root) {
            after_root = true;
            continue;
        }
        if (after_root && !version_seen && type == pugi::node_comment) {
            version_seen = true;
            continue; // the version comment: rewritten with this program's version
        }
        Add_Finding(report, File_Finding::Kind::Comment, lines.Line_Of(node), {}, 0, {},
                    QStringLiteral("%1: %2 %3 the root element is dropped on saving")
                        .arg(report.File_Name, Node_Kind(node),
                             after_root ? QStringLiteral("after") : QStringLiteral("before")));
    }
}

// Elements and texts pass without a finding; judging those is left to the caller.
void Report_Inner_Node(const pugi::xml_node &node, const QString &where, Line_Counter &lines, File_Report &report)
{
    if (node.type() == pugi::node_comment || node.type() == pugi::node_pi)
        Add_Finding(report, File_Finding::Kind::Comment, lines.Line_Of(node), {}, 0, {},
                    where + QStringLiteral("%1 is dropped on saving").arg(Node_Kind(node)));
}

void Report_Value_Element_Extras(const pugi::xml_node &element, int row, const QString &where, Line_Counter &lines,
                                 File_Report &report)
{
    const QString name = QString::fromUtf8(element.name());
    // An attribute is given the line of its element.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        Add_Finding(
            report, File_Finding::Kind::Unknown_Attribute, lines.Line_Of(element), {}, row, QString::fromUtf8(a.name()),
            where +
                QStringLiteral("the attribute %1 of %2 is dropped on saving").arg(QString::fromUtf8(a.name()), name));
    for (pugi::xml_node inner = element.first_child(); inner; inner = inner.next_sibling()) {
        // An inner element is reported once, without going into it. Text gets no finding, as it is
        // the element's value.
        if (inner.type() == pugi::node_element)
            Add_Finding(report, File_Finding::Kind::Unknown_Element, lines.Line_Of(inner), {}, row,
                        QString::fromUtf8(inner.name()),
                        where + QStringLiteral("the element %1 inside %2 is dropped on saving")
                                    .arg(QString::fromUtf8(inner.name()), name));
        else if (inner.type() == pugi::node_comment || inner.type() == pugi::node_pi)
            Report_Inner_Node(inner, where, lines, report);
    }
}

Problems Reading_Stops(const File_Report &report, const QString &file)
{
    Problems problems;
    for (const File_Finding &finding : report.Findings) {
        // The other kinds tell of things dropped on saving and the like, which do not stop a
        // reading.
        if (finding.What != File_Finding::Kind::Not_Read && finding.What != File_Finding::Kind::Not_Utf8)
            continue;
        // Level keeps its default, Error. Table, row and column stay unset even where the finding
        // has them.
        Problem problem;
        problem.File = file;
        problem.Line = finding.Line;
        problem.Message = finding.Text;
        problems << problem;
    }
    return problems;
}

} // namespace Config
