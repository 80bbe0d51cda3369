/*
 * Reads and writes an XML file that holds two rule tables, with one element per row and one
 * attribute per cell. Two constant arrays pair attribute names with columns and drive both
 * directions, so an entry added there is read and written alike. The reader treats the two
 * sections separately: if one is missing, that is reported and the other is still read. The writer
 * builds the whole document in memory before anything is saved.
 */
#include "pages/dali/DALI2_Access_File.h"

#include "common/Rule_Table.h"
#include "common/Xml_File.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"

#include <QFileInfo>

#include <pugixml.hpp>

namespace {

struct Attribute_Column
{
    const char *name;
    int column;
};

// The attributes in the order they are written.
constexpr Attribute_Column Rule_Attributes[] = {
    {"Enable", Rule_Col::Enable},        {"DeviceSensor", Rule_Col::Dev_Sen}, {"Type", Rule_Col::Type},
    {"ChannelNumber", Rule_Col::Ch_Number}, {"Instance", Rule_Col::Instance}, {"Command", Rule_Col::Command},
    {"TimeSend", Rule_Col::Time_Send},   {"TimeOut", Rule_Col::Time_Out},    {"Function", Rule_Col::Function},
    {"Position", Rule_Col::Position},    {"NumBytes", Rule_Col::Num_Bytes},  {"Mnemonic", Rule_Col::Mnemonic},
};

// The order of the entries is the order of the attributes in the written file.
constexpr Attribute_Column Function_Attributes[] = {
    {"Function", Function_Col::Function},     {"Condition", Function_Col::Condition},
    {"Value", Function_Col::Event_Value},     {"Channel", Function_Col::Channel},
    {"Val", Function_Col::Brightness},        {"Next_Function", Function_Col::Next_Function},
    {"Mnemonic", Function_Col::Mnemonic},
};

constexpr const char *Root_Name = "DALI2_Access";
constexpr const char *Functions_Name = "DALI2_Functions_Rules";
constexpr const char *Rules_Name = "DALI2_SetAccess_Rules";

// Fills rows 1.. from the section's elements (texts and comments between them are no rows);
// returns how many elements found no row.
template <typename Fill>
int Read_Rows(pugi::xml_node section, int rows, Fill fill)
{
    // Table rows count from 1 and this holds the last row filled, so 0 means none yet.
    int row = 0;
    int left_out = 0;
    // The element's name is not looked at; whatever element stands here counts as a row.
    for (pugi::xml_node element = section.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // The table is full, but the loop goes on to count the rest. With 3 rows and 5 elements,
        // rows 1 to 3 are filled and 2 is returned.
        if (row == rows) {
            ++left_out;
            continue;
        }
        fill(element, ++row);
    }
    return left_out;
}

// Copies the attributes the element has and leaves the prepared cell alone where one is absent.
// The caller handles skip_column itself, or passes -1 to have nothing skipped.
void Read_Attributes(pugi::xml_node element, int row, Rule_Table &table, const Attribute_Column *attributes,
                     std::size_t count, int skip_column)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (attributes[i].column == skip_column)
            continue;
        // An attribute that is present but empty still passes this test and empties the cell.
        if (const pugi::xml_attribute value = element.attribute(attributes[i].name))
            table.Set_Cell(attributes[i].column, row, QString::fromUtf8(value.value()));
    }
}

// Writes the rows up to the count that Content_Row_Count finds for key_column; rows after that are
// not written, whatever their other cells hold.
void Write_Rows(pugi::xml_node section, const Rule_Table &table, int key_column, const Attribute_Column *attributes,
                std::size_t count)
{
    const int used = Content_Row_Count(table, key_column);
    for (int row = 1; row <= used; ++row) {
        pugi::xml_node element = section.append_child("row");
        for (std::size_t i = 0; i < count; ++i) {
            const int column = attributes[i].column;
            // The Enable box is written as its state, every other cell as it stands.
            const QString text = table.Shows_Check_Box(column, row)
                                     ? (table.Is_Checked(column, row) ? QStringLiteral("Y") : QStringLiteral("N"))
                                     : table.Cell(column, row);
            // The temporary UTF-8 bytes live until the end of this statement, which is enough
            // because pugixml copies the value.
            element.append_attribute(attributes[i].name).set_value(text.toUtf8().constData());
        }
    }
}

} // namespace

DALI_File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, Rule_Table &rules, Rule_Table &functions)
{
    DALI_File_Report report;
    // On false the report already carries the outcome, and neither table has been touched by this
    // function.
    if (!Load_For_Report(xml, path, report))
        return report;
    const pugi::xml_node root = xml.Document().child(Root_Name);
    if (!root) {
        report.Errors << QStringLiteral("%1: element %2 is missing").arg(report.File_Name, QLatin1String(Root_Name));
        return report;
    }

    if (const pugi::xml_node section = root.child(Functions_Name)) {
        // Elements that found no row are added up over both sections into one count.
        report.Rows_Left_Out += Read_Rows(section, functions.Rule_Rows(), [&](pugi::xml_node element, int row) {
            Read_Attributes(element, row, functions, Function_Attributes, std::size(Function_Attributes), -1);
        });
    } else {
        report.Errors << QStringLiteral("%1: element %2 is missing").arg(report.File_Name, QLatin1String(Functions_Name));
    }

    if (const pugi::xml_node section = root.child(Rules_Name)) {
        report.Rows_Left_Out += Read_Rows(section, rules.Rule_Rows(), [&](pugi::xml_node element, int row) {
            // Enable is kept out of the plain copy because its column holds a check box, whose
            // state is set separately below.
            Read_Attributes(element, row, rules, Rule_Attributes, std::size(Rule_Attributes), Rule_Col::Enable);
            // Only "N" disables: a rule written without Enable stays enabled.
            rules.Set_Checked(Rule_Col::Enable, row, QLatin1String(element.attribute("Enable").value()) != QLatin1String("N"));
        });
    } else {
        report.Errors << QStringLiteral("%1: element %2 is missing").arg(report.File_Name, QLatin1String(Rules_Name));
    }
    return report;
}

QByteArray DALI2_Access_Bytes(const Rule_Table &rules, const Rule_Table &functions)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Root_Name);
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    // The key columns, Function here and Dev_Sen for the rules, are the ones Check_Functions and
    // Check_SetAccess_Rules count by, so the rows checked and the rows written are the same.
    Write_Rows(root.append_child(Functions_Name), functions, Function_Col::Function, Function_Attributes,
               std::size(Function_Attributes));
    Write_Rows(root.append_child(Rules_Name), rules, Rule_Col::Dev_Sen, Rule_Attributes, std::size(Rule_Attributes));
    return Xml_To_Bytes(doc);
}

QString Save_DALI2_Access(const QString &path, const Rule_Table &rules, const Rule_Table &functions)
{
    return Save_File_Atomic(path, DALI2_Access_Bytes(rules, functions));
}
