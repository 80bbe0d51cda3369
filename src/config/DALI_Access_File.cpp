#include "config/DALI_Access_File.h"

#include "config/Config_Version.h"
#include "config/DALI_Access_Vocabulary.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Text.h"

#include <pugixml.hpp>

#include <array>

namespace Config {

using namespace DALI;

namespace {

// Built on the first call and kept, so the returned reference stays valid for later callers.
const QString &File_Text()
{
    static const QString name = QString::fromLatin1(File_Name.data(), qsizetype(File_Name.size()));
    return name;
}

QString Q(std::string_view text)
{
    return Utf8_Text(text);
}

// The 256 element names, built once on first use and indexed by device, then by Device_Value;
// saving and reporting share them.
const std::array<std::array<std::string, Device_Value::Count>, DALI_Devices> &Names()
{
    static const auto names = [] {
        std::array<std::array<std::string, Device_Value::Count>, DALI_Devices> out;
        for (std::size_t n = 0; n < DALI_Devices; ++n)
            for (std::size_t v = 0; v < Device_Value::Count; ++v)
                out[n][v] = Element_Name(n, v);
        return out;
    }();
    return names;
}

// Folds only A to Z, so the result does not depend on the locale, and bytes outside ASCII must
// match exactly.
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

} // namespace

File_Report Read_DALI_Access(Xml_File &xml, const QString &path, DALI_Access_Data &data, Reading reading)
{
    for (Device_Row &device : data.Device) {
        for (Text_Cell &cell : device.Cell) {
            cell.Text.clear();
            cell.Present = false;
        }
        device.Line = 0;
    }
    File_Report report;
    if (!Load_Into_Report(xml, path, report))
        return report;
    const bool full = reading == Reading::Full;
    Line_Counter lines(xml);
    const pugi::xml_node root = xml.First_Node();
    if (full)
        Report_Top_Level(xml, root, lines, report);
    if (root.type() != pugi::node_element) {
        // The image takes the first node as the root: nothing of the file is read.
        Add_Finding(report, File_Finding::Kind::Root_Not_First, lines.Line_Of(root), {}, 0, {},
                    QStringLiteral("%1: the document's first node is not its root element, so no device is read")
                        .arg(File_Text()));
        return report;
    }
    const QString where = Where_Text(File_Text(), QString::fromUtf8(root.name()), 0);
    if (full) {
        for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
            Add_Finding(
                report, File_Finding::Kind::Unknown_Attribute, lines.Line_Of(root), {}, 0, QString::fromUtf8(a.name()),
                where + QStringLiteral("the attribute %1 is dropped on saving").arg(QString::fromUtf8(a.name())));
    }
    std::string scratch;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            if (full) {
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                    if (!Trimmed_View(std::string_view(child.value())).empty())
                        Add_Finding(report, File_Finding::Kind::Unknown_Element, lines.Line_Of(child), {}, 0, {},
                                    where + QStringLiteral("text between the devices is dropped on saving"));
                } else {
                    Report_Inner_Node(child, where, lines, report);
                }
            }
            continue;
        }
        std::size_t device = 0, value = 0;
        const bool known = Parse_Element_Name(child.name(), device, value);
        // As with a lookup by name, the first element of a name counts.
        if (!known || data.Device[device][value].Present) {
            if (full)
                Add_Finding(
                    report, File_Finding::Kind::Unknown_Element, lines.Line_Of(child), {}, 0,
                    QString::fromUtf8(child.name()),
                    where + (known ? QStringLiteral("the element %1 repeats an earlier one; it is dropped on saving")
                                   : QStringLiteral("the element %1 is unknown and dropped on saving"))
                                .arg(QString::fromUtf8(child.name())));
            continue;
        }
        Text_Cell &cell = data.Device[device][value];
        cell.Text.assign(Xml_Text_View(child, scratch));
        cell.Present = true;
        if (!full)
            continue;
        if (data.Device[device].Line == 0)
            data.Device[device].Line = lines.Line_Of(child);
        Report_Value_Element_Extras(child, int(device) + 1, where, lines, report);
    }
    if (full && xml.Not_Utf8_Line() != 0)
        for (std::size_t n = 0; n < DALI_Devices; ++n)
            for (std::size_t value = 0; value < data.Device[n].Cell.size(); ++value)
                Report_Not_Utf8_Value(report, data.Device[n].Line, File_Text(), {}, int(n) + 1,
                                      QString::fromStdString(Names()[n][value]), data.Device[n][value].Text);
    if (full)
        Report_DALI_Reads_Otherwise(data, report);
    return report;
}

QByteArray DALI_Access_Bytes(const DALI_Access_Data &data)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root_Name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    // The size is passed along because a string_view need not end in a null character.
    const auto append = [&root](const std::string &name, std::string_view text) {
        root.append_child(name.c_str()).append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    };
    for (std::size_t n = 0; n < DALI_Devices; ++n) {
        const Device_Row &device = data.Device[n];
        const auto &names = Names()[n];
        // The view points into the row or at a constant, and both outlive the append that uses it.
        const auto text_or = [&device](std::size_t value, std::string_view fallback) {
            return device[value].Present ? std::string_view(device[value].Text) : fallback;
        };
        append(names[Device_Value::Enable], text_or(Device_Value::Enable, Off_Text));
        // Only presence counts: a dimming mode that was in the file with an empty text is written
        // again, while an absent one gets no default.
        if (device[Device_Value::Dimming_Mode].Present)
            append(names[Device_Value::Dimming_Mode], device[Device_Value::Dimming_Mode].Text);
        append(names[Device_Value::Min_Man_Value], text_or(Device_Value::Min_Man_Value, Off_Text));
        append(names[Device_Value::Recall_Level], text_or(Device_Value::Recall_Level, Recall_Levels[0].Text));
    }
    return Xml_To_Bytes(doc);
}

// The bytes are complete in memory before the file is touched.
QString Save_DALI_Access(const QString &path, const DALI_Access_Data &data)
{
    return Save_File_Atomic(path, DALI_Access_Bytes(data));
}

// Works from the report alone, so it must be the one Read_DALI_Access returned for this file.
Problems DALI_Access_Compile_Stops(const File_Report &report)
{
    return Reading_Stops(report, File_Text());
}

void Report_DALI_Reads_Otherwise(const DALI_Access_Data &data, File_Report &report)
{
    for (std::size_t n = 0; n < DALI_Devices; ++n) {
        const Device_Row &device = data.Device[n];
        // Line is 0 here unless a full reading filled the data.
        const auto note = [&](std::size_t value, const QString &text) {
            const QString name = QString::fromStdString(Names()[n][value]);
            Add_Finding(report, File_Finding::Kind::Reads_Otherwise, device.Line, {}, int(n) + 1, name,
                        QStringLiteral("%1, %2: ").arg(File_Text(), name) + text);
        };
        // The comparison is exact, as in Flag_Word: " 1" with a leading blank sets no flag and is
        // noted as off. An absent value passes without a note.
        for (std::size_t value : {std::size_t(Device_Value::Enable), std::size_t(Device_Value::Min_Man_Value)}) {
            const Text_Cell &cell = device[value];
            if (cell.Present && cell.Text != On_Text && cell.Text != Off_Text)
                note(value, QStringLiteral("\"%1\" is not \"1\": it reads as off").arg(Q(cell.Text)));
        }
        const Text_Cell &dimming = device[Device_Value::Dimming_Mode];
        // Only near misses are noted: "start break" is, while an unrelated text passes, because
        // nobody would take it for Start Break.
        if (dimming.Present && dimming.Text != Start_Break_Text &&
            Same_Ignoring_Case(Trimmed_View(dimming.Text), Start_Break_Text))
            note(Device_Value::Dimming_Mode,
                 QStringLiteral("\"%1\" is not \"Start Break\": the device has no Start Break").arg(Q(dimming.Text)));
        const Text_Cell &recall = device[Device_Value::Recall_Level];
        if (!recall.Present)
            continue;
        // The match is exact, so "none" is noted as well, although it ends with the same flags as
        // "None".
        bool listed = false;
        for (const Recall_Level &level : Recall_Levels)
            listed = listed || recall.Text == level.Text;
        if (!listed)
            note(Device_Value::Recall_Level,
                 QStringLiteral("\"%1\" is none of the recall levels: it reads as None").arg(Q(recall.Text)));
    }
}

} // namespace Config
