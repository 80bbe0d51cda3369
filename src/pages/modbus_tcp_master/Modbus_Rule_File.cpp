/*
 * Reads Modbus read and write rules from an XML file into two tables and writes them back. Two
 * attribute lists tie the XML names to table columns, and the same load and save code runs over
 * both. Loading takes the read section, then the write section, stops at the first missing section
 * or required attribute, and keeps the rows loaded until then. Saving builds the whole document in
 * memory before handing it to an atomic file write.
 */
#include "pages/modbus_tcp_master/Modbus_Rule_File.h"

#include "common/Page_Messages.h"
#include "common/Xml_File.h"
#include "language/UI_Texts.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "platform/File_Save.h"

#include <pugixml.hpp>

#include <span>

namespace Modbus {

namespace {

// Used when saving; loading takes the file's first node without comparing its name.
constexpr const char *Root_Name = "PROFINET_Master_to_Modbus_TCP_Master";
constexpr const char *Read_Name = "Modbus_Read";
constexpr const char *Write_Name = "Modbus_Write";
constexpr const char *Version_Comment = "SW_VERSION = 1.201";

// One attribute of a row and the column it fills. Default is the text a missing attribute gives
// (null: the attribute is required); Saved, when set, is written whatever the cell holds.
struct Attribute
{
    const char *Name;
    int Column;
    // Applies only when the attribute is absent: an Enable that is present but empty loads as an
    // empty cell, not as "Y".
    const char *Default = nullptr;
    const char *Saved = nullptr;
};

const Attribute Read_Attributes[] = {
    {"Enable", Read::Enable, "Y"},   {"IP_Address", Read::IP_Address}, {"Port", Read::Port},
    {"Slave_ID", Read::Slave_ID},    {"Type", Read::Type},             {"Address", Read::Address},
    {"NPoint", Read::NPoint},        {"PollTime", Read::PollTime},     {"MaxError", Read::MaxError},
    {"Position", Read::Position},    {"Bit", Read::Bit},               {"Swap", Read::Swap, "N"},
    {"Mnemonic", Read::Mnemonic},
};

// The hidden write flags are no longer used by the gateway: they are always saved as "N".
const Attribute Write_Attributes[] = {
    {"Enable", Write::Enable, "Y"},    {"IP_Address", Write::IP_Address},  {"Port", Write::Port},
    {"Slave_ID", Write::Slave_ID},     {"Type", Write::Type},              {"Address", Write::Address},
    {"NPoint", Write::NPoint},         {"PollTime", Write::PollTime},      {"OnChange", Write::OnChange, nullptr, "N"},
    {"OnCMD", Write::OnCMD, "N", "N"}, {"MaxError", Write::MaxError},      {"Position", Write::Position},
    {"Bit", Write::Bit},               {"Swap", Write::Swap, "N"},         {"Mnemonic", Write::Mnemonic},
};

// Sizes the value buffer in Load_Section for both lists: 15 write attributes and 13 read ones. If
// the read list ever became the longer one, this would have to follow it.
constexpr std::size_t Max_Attributes = std::size(Write_Attributes);

struct Section
{
    const char *Name;
    int Caption; // UI text of the table's tab
    std::span<const Attribute> Attributes;
};

const Section Read_Section{Read_Name, 1106, Read_Attributes};
const Section Write_Section{Write_Name, 1107, Write_Attributes};

// Loads one section into its table; false when the loading must stop.
bool Load_Section(const pugi::xml_node &section, const Section &what, Rule_Table &table, const QString &file,
                  const UI_Texts &texts, Load_Result &result)
{
    int row = 0;
    int left_out = 0;
    const std::size_t count = what.Attributes.size();
    for (pugi::xml_node element = section.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element)
            continue;
        // A full table does not end the loop, because the surplus is counted for the message: with
        // 100 rule rows and 103 elements, 3 are left out. The attributes of surplus rows are not
        // checked.
        if (row == table.Rule_Rows()) {
            ++left_out;
            continue;
        }
        ++row;
        // The whole row is read before any cell is written, so a row that stops the loading
        // leaves its table row as prepared.
        const char *values[Max_Attributes];
        // The pointers collected here refer to the parsed document or to string literals, so they
        // stay valid until they are copied into the cells below.
        for (std::size_t k = 0; k < count; ++k) {
            const Attribute &a = what.Attributes[k];
            const pugi::xml_attribute attribute = element.attribute(a.Name);
            if (attribute) {
                values[k] = attribute.value();
            } else if (a.Default) {
                values[k] = a.Default;
            } else {
                result.Read_Whole = false;
                result.Errors.append(QStringLiteral("%1: row %2 of the %3 table has no attribute %4; "
                                                    "the rules from there on were not loaded.")
                                         .arg(file)
                                         .arg(row)
                                         .arg(texts.Text(what.Caption), QLatin1String(a.Name)));
                return false;
            }
        }
        for (std::size_t k = 0; k < count; ++k)
            table.Cell_At(what.Attributes[k].Column, row).Text = QString::fromUtf8(values[k]);
    }
    // Surplus rows mark the file as not read whole but the function still returns true, so the
    // section after this one is loaded as well.
    if (left_out > 0) {
        result.Read_Whole = false;
        result.Errors.append(
            Rows_Left_Out_Text(texts, QStringLiteral("%1 of %2").arg(QLatin1String(what.Name), file), left_out));
    }
    return true;
}

void Save_Section(pugi::xml_node root, const Section &what, const Rule_Table &table)
{
    pugi::xml_node section = root.append_child(what.Name);
    // The key column decides where the content ends, so a row after an empty key is not saved.
    const int rows = Content_Row_Count(table, Key_Column);
    for (int row = 1; row <= rows; ++row) {
        pugi::xml_node element = section.append_child("row");
        for (const Attribute &a : what.Attributes) {
            pugi::xml_attribute attribute = element.append_attribute(a.Name);
            if (a.Saved)
                attribute.set_value(a.Saved);
            else
                attribute.set_value(table.Cell_At(a.Column, row).Text.toUtf8().constData());
        }
    }
}

} // namespace

Load_Result Load_Rule_File(const QString &path, Rule_Table &read, Rule_Table &write, Xml_File &xml,
                           const UI_Texts &texts)
{
    Load_Result result;
    const Xml_Outcome outcome = xml.Load(path);
    // A missing file is no error here: the tables keep what the caller prepared and no message is
    // added.
    if (outcome == Xml_Outcome::Missing)
        return result;
    if (outcome == Xml_Outcome::Failed) {
        result.Read_Whole = false;
        result.Errors.append(xml.Error());
        return result;
    }
    const QString file = xml.File_Name();
    const pugi::xml_node root = xml.First_Node();
    const auto missing = [&](const char *name) {
        result.Read_Whole = false;
        result.Errors.append(QStringLiteral("%1: element %2 is missing; the rules from there on were not loaded.")
                                 .arg(file, QLatin1String(name)));
        return result;
    };
    const pugi::xml_node read_section = root.child(Read_Name);
    if (!read_section)
        return missing(Read_Name);
    // False means a row lacked a required attribute; the write section is then not attempted.
    if (!Load_Section(read_section, Read_Section, read, file, texts, result))
        return result;
    const pugi::xml_node write_section = root.child(Write_Name);
    if (!write_section)
        return missing(Write_Name);
    // Nothing follows this section, so its return value is not needed; the outcome is already in
    // result.
    Load_Section(write_section, Write_Section, write, file, texts, result);
    return result;
}

void Build_Rule_Document(pugi::xml_document &doc, const Rule_Table &read, const Rule_Table &write)
{
    // The caller may pass a document used before; without the reset a second root would be
    // appended.
    doc.reset();
    pugi::xml_node root = doc.append_child(Root_Name);
    // Added to the document, not to the root, so the comment follows the root element in the file.
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    Save_Section(root, Read_Section, read);
    Save_Section(root, Write_Section, write);
}

// The caller supplies doc and still holds the built document afterwards, also when writing fails.
QString Save_Rule_File(const QString &path, const Rule_Table &read, const Rule_Table &write, pugi::xml_document &doc)
{
    Build_Rule_Document(doc, read, write);
    return Save_Xml_Atomic(path, doc);
}

} // namespace Modbus
