/*
 * Reads the stored options and the last project name from an XML settings file into the run-time
 * state, and writes them back. Both directions use the same group and element names, so a name
 * changed on one side must be changed on the other. Reading starts from the defaults and
 * overwrites them only once the file has loaded, while saving builds a new document each time.
 */
#include "shell/Settings_File.h"

#include "common/Page_Messages.h"
#include "common/Xml_File.h"
#include "platform/File_Save.h"
#include "platform/Plain_Name.h"

#include <QDir>

#include <optional>

#include <pugixml.hpp>

namespace {

// The text of group/element under the root, as it stands; a missing element is not there at all,
// which an empty element is not.
std::optional<QString> Element_Text(const pugi::xml_node &root, const char *group, const char *element)
{
    // pugixml returns an empty node when child is called on an empty one, so a missing group ends
    // up the same as a missing element.
    const pugi::xml_node node = root.child(group).child(element);
    if (!node)
        return std::nullopt;
    return Xml_Text(node);
}

// Only the text "1" counts as set. A missing element reads as false, even where the default in
// Stored_Options is different.
bool Read_Flag(const pugi::xml_node &root, const char *element)
{
    return Element_Text(root, "lastinternet", element) == QStringLiteral("1");
}

// These two become paths below the program folder, so only a plain name is taken.
QString Read_Name(const pugi::xml_node &root, const char *group, const char *element, const QString &fallback)
{
    const std::optional<QString> text = Element_Text(root, group, element);
    return text && Is_Plain_Name(*text) ? *text : fallback;
}

void Add_Value(pugi::xml_node group, const char *element, const QString &value)
{
    // Always an opening and a closing tag, also for an empty text, so every reader sees the same.
    group.append_child(element).text().set(value.toUtf8().constData());
}

const char *Flag_Text(bool flag)
{
    return flag ? "1" : "0";
}

} // namespace

void Read_Settings(Runtime_State &state, const QString &path)
{
    const Stored_Options defaults;
    // Only the Stored_Options part of the state is replaced. With the name cleared as well, a file
    // that fails to load leaves defaults and no project instead of earlier values.
    static_cast<Stored_Options &>(state) = defaults;
    state.Project_Name.clear();

    Xml_File file;
    if (file.Load(path) != Xml_Outcome::Loaded)
        return;
    const pugi::xml_node root = file.First_Node();
    // Only the name is set; Project_Folder and the file paths stay untouched until the
    // configuration is activated.
    state.Project_Name = Read_Name(root, "lastproj", "projectname", QString());
    // The default steps in only for a missing element; an empty one is taken as an empty address.
    state.Last_IP_Address = Element_Text(root, "lastipadd", "ipaddress").value_or(defaults.Last_IP_Address);
    state.Language_Name = Read_Name(root, "lastlang", "language", defaults.Language_Name);
    state.Enable_Internet = Read_Flag(root, "enable_internet");
    state.Enable_Update = Read_Flag(root, "enable_update");
    state.Enable_Jump_Field_Tables = Read_Flag(root, "enable_jump_field_tables");
    state.Double_Click_Auto_Size = Read_Flag(root, "Double_Click_Auto_Size");
}

// Returns an empty text on success, otherwise the message to show.
QString Save_Setting(const Runtime_State &state, const QString &path)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Add_Value(root.append_child("lastproj"), "projectname", state.Project_Name);
    Add_Value(root.append_child("lastipadd"), "ipaddress", state.Last_IP_Address);
    Add_Value(root.append_child("lastlang"), "language", state.Language_Name);
    pugi::xml_node internet = root.append_child("lastinternet");
    internet.append_child("enable_internet").text().set(Flag_Text(state.Enable_Internet));
    internet.append_child("enable_update").text().set(Flag_Text(state.Enable_Update));
    internet.append_child("enable_jump_field_tables").text().set(Flag_Text(state.Enable_Jump_Field_Tables));
    // XML names are case-sensitive, so the capitals must match those in Read_Settings.
    internet.append_child("Double_Click_Auto_Size").text().set(Flag_Text(state.Double_Click_Auto_Size));
    const QString reason = Save_Xml_Atomic(path, doc);
    if (reason.isEmpty())
        return {};
    return Cannot_Write_Text(path, reason);
}
