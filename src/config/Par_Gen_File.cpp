/*
 * Moves the communication settings between their XML file, a set of text cells and the fields of a
 * page, and judges them on the way. Read_Par_Gen fills the cells and marks which were present;
 * Par_Gen_Shown then puts defaults into the absent ones, and that completed copy is what
 * Par_Gen_Field_Values and Par_Gen_From_Fields both work from. Par_Gen_Bytes turns cells back into
 * a document for Save_Par_Gen. Findings about the file go into a File_Report, while values out of
 * range become Problems in Check_Par_Gen.
 */
#include "config/Par_Gen_File.h"

#include "common/Integer_Text.h"
#include "config/Config_Texts.h"
#include "config/Config_Version.h"
#include "config/Par_Gen_Vocabulary.h"
#include "platform/File_Save.h"
#include "platform/Utf8_Check.h"
#include "platform/Utf8_Text.h"

#include <pugixml.hpp>

#include <cstring>

namespace Config {

using namespace Par_Gen;
using namespace Par_Gen_Words;

namespace {

const QString &File_Text()
{
    static const QString name = QString::fromLatin1(File_Name.data(), qsizetype(File_Name.size()));
    return name;
}

// Tries the expected field first, so a file in the usual order needs one name comparison per
// element. The result is -1 for a name that is no field.
int Field_Of(const char *name, int next)
{
    // After the last field next equals Field_Count, so the bound must be tested before
    // Element_Names is indexed.
    if (next < Field_Count && Same_Name(name, Element_Names[next]))
        return next;
    for (int i = 0; i < Field_Count; ++i)
        if (i != next && Same_Name(name, Element_Names[i]))
            return i;
    return -1;
}

bool Is_Integer(const std::string &text)
{
    qint64 value;
    return Read_Integer_Text(std::string_view(text), value);
}

} // namespace

File_Report Read_Par_Gen(Xml_File &xml, const QString &path, Par_Gen_Data &data, Reading reading)
{
    // Present also serves below as the mark of a repeated element, so a cell left over from an
    // earlier read would make the first element of its name look like a duplicate.
    for (Text_Cell &cell : data.Value) {
        cell.Text.clear();
        cell.Present = false;
    }
    File_Report report;
    // Leaves with every value absent, whatever the load has put into the report.
    if (!Load_Into_Report(xml, path, report))
        return report;
    // Without Full the values are read the same way, but the findings about dropped or odd content
    // are not collected.
    const bool full = reading == Reading::Full;
    Line_Counter lines(xml);
    const pugi::xml_node root = xml.First_Node();
    if (full)
        Report_Top_Level(xml, root, lines, report);
    // A comment in first place, or an empty node, has another type and ends the reading here. This
    // finding is added in both reading modes, because it changes what every value reads as.
    if (root.type() != pugi::node_element) {
        Add_Finding(report, File_Finding::Kind::Root_Not_First, lines.Line_Of(root), {}, 0, {},
                    QStringLiteral("%1: the document's first node is not its root element, so every value reads as its "
                                   "default")
                        .arg(File_Text()));
        return report;
    }
    const QString where = Where_Text(File_Text(), QString::fromUtf8(root.name()), 0);
    if (full) {
        // A wrong root name is only reported: the children are still read as values.
        if (std::strcmp(root.name(), Root_Name) != 0)
            Add_Finding(report, File_Finding::Kind::Reads_Otherwise, lines.Line_Of(root), {}, 0, {},
                        QStringLiteral("%1: the root element %2 is written as %3")
                            .arg(File_Text(), QString::fromUtf8(root.name()), QLatin1String(Root_Name)));
        for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
            Add_Finding(
                report, File_Finding::Kind::Unknown_Attribute, lines.Line_Of(root), {}, 0, QString::fromUtf8(a.name()),
                where + QStringLiteral("the attribute %1 is dropped on saving").arg(QString::fromUtf8(a.name())));
    }
    std::string scratch;
    int next = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            if (full)
                Report_Inner_Node(child, where, lines, report);
            continue;
        }
        // An element in another place is still found by name, and the expectation then continues
        // after it: field 5 read where 2 was expected makes 6 the next guess.
        const int field = Field_Of(child.name(), next);
        // As with a lookup by name, the first element of a name counts.
        if (field < 0 || data.Value[std::size_t(field)].Present) {
            if (full)
                Add_Finding(report, File_Finding::Kind::Unknown_Element, lines.Line_Of(child), {}, 0,
                            QString::fromUtf8(child.name()),
                            where + (field >= 0 ? QStringLiteral(
                                                      "the element %1 repeats an earlier one; it is dropped on saving")
                                                : QStringLiteral("the element %1 is unknown and dropped on saving"))
                                        .arg(QString::fromUtf8(child.name())));
            // Leaves next as it was, so an unknown or repeated element does not disturb the guess
            // for the one after it.
            continue;
        }
        next = field + 1;
        Text_Cell &cell = data.Value[std::size_t(field)];
        // Assign copies the characters, so the cell does not depend on scratch or on the document
        // afterwards.
        cell.Text.assign(Xml_Text_View(child, scratch));
        cell.Present = true;
        if (!full)
            continue;
        Report_Value_Element_Extras(child, 0, where, lines, report);
    }
    // The values are searched for bad bytes only when the document is known to hold some, which
    // spares the pass for an ordinary file.
    if (full && xml.Not_Utf8_Line() != 0)
        for (int i = 0; i < Field_Count; ++i)
            Report_Not_Utf8_Value(report, 0, File_Text(), {}, 0, QString::fromLatin1(Element_Names[i]),
                                  data.Value[std::size_t(i)].Text);
    // This has to wait for the whole loop: whether a gateway byte or the DALI timeout matters
    // depends on a check box that may stand later in the file.
    if (full)
        Report_Par_Gen_Reads_Otherwise(data, report);
    return report;
}

// Only absence brings in a default. An element that is present but empty keeps its empty text, and
// the checks then see it as it is.
Par_Gen_Data Par_Gen_Shown(const Par_Gen_Data &data)
{
    Par_Gen_Data shown = data;
    for (int i = 0; i < Field_Count; ++i) {
        Text_Cell &cell = shown.Value[std::size_t(i)];
        if (!cell.Present)
            cell = Text_Cell(std::string(Defaults[i]));
    }
    return shown;
}

Par_Gen_Fields Par_Gen_Field_Values(const Par_Gen_Data &shown)
{
    Par_Gen_Fields fields;
    for (int i = 0; i < Field_Count; ++i) {
        const std::string &text = shown.Value[std::size_t(i)].Text;
        // Only the exact text "1" counts as checked; "01" or "true" shows an unchecked box. Each
        // field fills one of the two arrays and leaves its entry in the other at the initial
        // value.
        if (Is_Check_Box(Field(i)))
            fields.Checked[std::size_t(i)] = text == On_Text;
        else
            fields.Text[std::size_t(i)] = Utf8_Text(text);
    }
    return fields;
}

Par_Gen_Data Par_Gen_From_Fields(const Par_Gen_Fields &fields, const Par_Gen_Data &shown)
{
    Par_Gen_Data values;
    for (int i = 0; i < Field_Count; ++i) {
        const Text_Cell &was = shown.Value[std::size_t(i)];
        Text_Cell &value = values.Value[std::size_t(i)];
        if (Is_Check_Box(Field(i))) {
            const bool checked = fields.Checked[std::size_t(i)];
            // Compares the state of the box, not its text: a file's "no" shows as unchecked, so an
            // untouched box keeps "no", while ticking it writes "1".
            value = checked == (was.Text == On_Text) && Is_Utf8(was.Text)
                        ? was
                        : Text_Cell(std::string(checked ? On_Text : Off_Text));
        } else {
            // A text that is not UTF-8 was shown with U+FFFD, so it never equals what is shown.
            std::string text = fields.Text[std::size_t(i)].toStdString();
            // Taking over the old cell keeps its Present mark together with its text.
            value = text == was.Text ? was : Text_Cell(std::move(text));
        }
    }
    return values;
}

QByteArray Par_Gen_Bytes(const Par_Gen_Data &data)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root_Name);
    // The comment must follow the root, since Read_Par_Gen takes the document's first node as the
    // root and would otherwise find no values.
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    for (int i = 0; i < Field_Count; ++i) {
        const Text_Cell &cell = data.Value[std::size_t(i)];
        const std::string_view text = cell.Present ? std::string_view(cell.Text) : Defaults[i];
        root.append_child(Element_Names[i]).append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    }
    return Xml_To_Bytes(doc);
}

QString Save_Par_Gen(const QString &path, const Par_Gen_Data &data)
{
    return Save_File_Atomic(path, Par_Gen_Bytes(data));
}

// Decides from the report alone; the values themselves are judged by Check_Par_Gen.
Problems Par_Gen_Compile_Stops(const File_Report &report)
{
    return Reading_Stops(report, File_Text());
}

Problems Check_Par_Gen(const Par_Gen_Data &data, const UI_Texts &texts)
{
    // Checking the completed copy means that an absent element is judged by its default and not as
    // an unreadable number.
    const Par_Gen_Data shown = Par_Gen_Shown(data);
    const auto number = [&shown](Field field) {
        qint64 value;
        // A text that is no integer becomes -1, which lies below the lower limit 0 of every check
        // here and so fails it like a value out of range.
        return Read_Integer_Text(std::string_view(shown[field].Text), value) ? value : -1;
    };
    const auto on = [&shown](Field field) { return shown[field].Text == On_Text; };
    Problems problems;
    // The extra_fail argument refuses a value that lies within its limits. The order of the calls
    // below is the order of the problems, of which the page shows the first.
    const auto check = [&](Field field, qint64 low, qint64 high, int message, bool extra_fail = false) {
        const qint64 value = number(field);
        if (value >= low && value <= high && !extra_fail)
            return;
        Problem problem;
        problem.File = File_Text();
        problem.Column = QString::fromLatin1(Element_Names[field]);
        problem.Text_Number = message;
        problem.Message = Check_Text(texts, message, {});
        problems << problem;
    };
    // Relies on the four address fields and their four messages being numbered consecutively: the
    // third byte is IP1 + 2 with message 568.
    for (int i = 0; i < 4; ++i)
        check(Field(IP1 + i), 0, 255, 566 + i);
    for (int i = 0; i < 4; ++i)
        check(Field(SM1 + i), 0, 255, 570 + i);
    // The gateway bytes count only while the gateway is enabled; otherwise the image ignores them.
    if (on(EN_GAT))
        for (int i = 0; i < 4; ++i)
            check(Field(GAT1 + i), 0, 255, 574 + i);
    check(TimeOut, 0, 100000, 578);
    check(Cyclic, 0, 10000, 579);
    // Port 10000 is refused although it is in range; the default 10001 passes.
    check(Console_Port, 0, 65535, 466, number(Console_Port) == 10000);
    // The timeout is judged only while its box is on, so a leftover value of a disabled feature
    // raises no problem.
    if (on(Switch_Off))
        check(DALI_TimeOut, 0, 3600000, 557);
    return problems;
}

// Works on the data as read, before defaults are filled in, because only a text really in the file
// can be read otherwise than it is written.
void Report_Par_Gen_Reads_Otherwise(const Par_Gen_Data &data, File_Report &report)
{
    const bool gateway_on = data[EN_GAT].Text == On_Text;
    const bool switch_off = data[Switch_Off].Text == On_Text;
    for (int i = 0; i < Field_Count; ++i) {
        const Field field = Field(i);
        const Text_Cell &cell = data.Value[std::size_t(i)];
        if (!cell.Present)
            continue;
        const QString name = QString::fromLatin1(Element_Names[i]);
        const QString text = Utf8_Text(cell.Text);
        QString note;
        if (Is_Check_Box(field)) {
            if (cell.Text != On_Text && cell.Text != Off_Text)
                note = QStringLiteral("\"%1\" is not \"1\": the box reads as unchecked").arg(text);
        } else if (!Is_Integer(cell.Text)) {
            // With the gateway box off, a GAT2 of "abc" gets no note, as its value is not used;
            // the same text in an IP field does.
            const bool ignored =
                (field >= GAT1 && field <= GAT4 && !gateway_on) || (field == DALI_TimeOut && !switch_off);
            if (!ignored)
                note = QStringLiteral("\"%1\" is not a number: the gateway takes the default %2")
                           .arg(text)
                           .arg(Default_Number(field));
        }
        // The line is 0 because the cells hold no position. The note is appended, not passed to
        // arg, so a percent sign in the file's text is not taken for a place to fill.
        if (!note.isEmpty())
            Add_Finding(report, File_Finding::Kind::Reads_Otherwise, 0, {}, 0, name,
                        QStringLiteral("%1, %2: ").arg(File_Text(), name) + note);
    }
}

} // namespace Config
