/*
 * Reads and writes a flat XML file in which each device has three child elements of the root,
 * named after its number. Reader and writer take the names from one shared list, so they agree on
 * the spelling. Devices count from 0 and table rows from 1, so row 1 belongs to device 0.
 */
#include "pages/dali/DALI_Access_File.h"

#include "common/Rule_Table.h"
#include "common/Xml_File.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"

#include <QFileInfo>

#include <array>
#include <string>

#include <pugixml.hpp>

namespace {

struct Device_Names
{
    std::string Enable, Min_Max, Recall_Level;
};

// Built on the first call and kept for the rest of the run. For n = 5 the entry holds
// DALI_ID_DEVICE_5, DALI_ID_DEVICE_5_MIN_MAN_VALUE and DALI_ID_DEVICE_5_RECALL_LEVEL.
const std::array<Device_Names, DALI_Device_Count> &Names()
{
    static const std::array<Device_Names, DALI_Device_Count> names = [] {
        std::array<Device_Names, DALI_Device_Count> out;
        for (int n = 0; n < DALI_Device_Count; ++n) {
            const std::string base = "DALI_ID_DEVICE_" + std::to_string(n);
            out[static_cast<std::size_t>(n)] = {base, base + "_MIN_MAN_VALUE", base + "_RECALL_LEVEL"};
        }
        return out;
    }();
    return names;
}

// "1" for a cell that reads "Y" once upper-cased and trimmed.
const char *Flag(const QString &cell)
{
    // A cell of " y " gives "1"; an empty cell or any other text gives "0".
    return Trimmed_View(cell).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? "1" : "0";
}

void Append_Text(pugi::xml_node parent, const std::string &name, const char *text)
{
    parent.append_child(name.c_str()).append_child(pugi::node_pcdata).set_value(text);
}

} // namespace

DALI_File_Report Read_DALI_Access(Xml_File &xml, const QString &path, Rule_Table &devices)
{
    DALI_File_Report report;
    if (!Load_For_Report(xml, path, report))
        return report;
    const pugi::xml_node root = xml.First_Node();
    // The root's name is not checked; it only has to be an element, so an empty document ends here
    // with an error.
    if (root.type() != pugi::node_element) {
        report.Errors << QStringLiteral("%1: the document has no root element").arg(report.File_Name);
        return report;
    }
    for (int row = 1; row <= DALI_Device_Count; ++row) {
        const Device_Names &names = Names()[static_cast<std::size_t>(row - 1)];
        const pugi::xml_node enable = root.child(names.Enable.c_str());
        devices.Set_Checked(Device_Col::Enable, row, enable && Xml_Text(enable) == QLatin1String("1"));
        if (const pugi::xml_node min_max = root.child(names.Min_Max.c_str()))
            devices.Set_Checked(Device_Col::Min_Max, row, Xml_Text(min_max) == QLatin1String("1"));
        // The file's text passes through Check_ReCall_Level before it reaches the table.
        if (const pugi::xml_node recall = root.child(names.Recall_Level.c_str()))
            devices.Set_Cell(Device_Col::Recall_Level, row, Check_ReCall_Level(Xml_Text(recall)));
    }
    return report;
}

QByteArray DALI_Access_Bytes(const Rule_Table &devices)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DALI_Access");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    // Disabled devices are written too, so the file has three elements per device whatever the
    // table holds.
    for (int row = 1; row <= DALI_Device_Count; ++row) {
        const Device_Names &names = Names()[static_cast<std::size_t>(row - 1)];
        Append_Text(root, names.Enable, Flag(devices.Cell(Device_Col::Enable, row)));
        Append_Text(root, names.Min_Max, Flag(devices.Cell(Device_Col::Min_Max, row)));
        Append_Text(root, names.Recall_Level, devices.Cell(Device_Col::Recall_Level, row).toUtf8().constData());
    }
    return Xml_To_Bytes(doc);
}

QString Save_DALI_Access(const QString &path, const Rule_Table &devices)
{
    return Save_File_Atomic(path, DALI_Access_Bytes(devices));
}
