/*
 * Writes the XML file that tells the update tool which images to send to which device.
 * Compile_XML_Parameter has Control_File_Bytes build the document in memory through Build, then
 * saves the bytes in one atomic step. Build writes the common settings first and then one
 * Operation for each image that the update option selects.
 */
#include "update/Control_File.h"

#include "common/Active_Configuration.h"
#include "platform/File_Save.h"

#include <QDir>
#include <QFileInfo>

#include <pugixml.hpp>

namespace {

// pugixml copies the text into the document, so the temporary UTF-8 bytes need to live only for
// this statement.
void Add_Text(pugi::xml_node parent, const char *name, const QString &text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

// A relative path is resolved against this program's current folder; the file need not exist.
QString Absolute_Native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The values that differ between the two operations; Add_Operation writes the rest as constants.
// The pointers are not copied here, so they must outlive the call, as string literals do.
struct Operation
{
    QString File_Name;
    const char *Start_Address;
    const char *Bank_Type;
    const char *Write_CSS;
    const char *Address_CSS;
    bool Go_To_App_After;
};

// Appends one Operation with its elements in a fixed order. Ope_Protection_Enabled and
// Ope_IP_Address are written as empty elements; the device's address stands once, under the root.
void Add_Operation(pugi::xml_node operations, const Operation &op, bool read_back)
{
    pugi::xml_node node = operations.append_child("Operation");
    const auto add = [&node](const char *name, const char *text) { node.append_child(name).text().set(text); };
    node.append_child("Ope_Protection_Enabled");
    add("Ope_GoToBoot_Before", "0");
    add("Ope_GoToApp_Before", "0");
    node.append_child("Ope_IP_Address");
    add("Ope_Port", "2008");
    add("Ope_Port_Sec", "2007");
    add("Ope_Erase_Memory", "0");
    Add_Text(node, "Ope_FileName", op.File_Name);
    add("Ope_Start_Address", op.Start_Address);
    add("Ope_Memory_Type", "0");
    add("Ope_Bank_Type", op.Bank_Type);
    add("Ope_Read_Back", read_back ? "1" : "0");
    add("Ope_Write_CSS", op.Write_CSS);
    add("Ope_Address_CSS", op.Address_CSS);
    add("Ope_Command_CSS", "0x0B");
    add("Ope_GoToApp_After", op.Go_To_App_After ? "1" : "0");
}

void Build(pugi::xml_document &doc, const Update_Request &request, const QString &master_folder,
           const QString &project_folder)
{
    pugi::xml_node root = doc.append_child("Field_Loader");
    const auto add = [&root](const char *name, const char *text) { root.append_child(name).text().set(text); };
    add("Version", "1000");
    add("Title", "Velmor - KQ30417 Field Loader");
    Add_Text(root, "IP_Address_Dev", request.IP_Address);
    add("Application_Port", "10000");
    add("Boot_Port", "2008");
    add("Boot_Port_Sec", "2007");
    add("Address_Protection", "0x78000");
    Add_Text(root.append_child("Protections"), "Protection", Control_File::Protection);

    pugi::xml_node operations = root.append_child("Operations");
    // Option 0 writes firmware and then configuration, 1 only firmware, 2 only configuration. Any
    // other value leaves Operations empty.
    const int option = request.Update_Option;
    if (option == 0 || option == 1) {
        // Alone, the firmware operation is the last one and sends the gateway back to its application.
        Add_Operation(operations,
                      {Absolute_Native(Firmware_Image_Path(master_folder)), "0x8000", "1", "1", "0x78100", option == 1},
                      request.Read_Back);
    }
    if (option == 0 || option == 2) {
        // When present, this operation is the last, so its Ope_GoToApp_After is "1" in both cases.
        // With option 0 the firmware operation before it has "0", and the device is sent back only
        // once, after both images.
        Add_Operation(operations,
                      {Absolute_Native(Active_Configuration::Image_File_In(project_folder)), "0x5E000", "2", "0",
                       "0x50100", true},
                      request.Read_Back);
    }
}

} // namespace

QString Control_File_Path(const QString &program_folder)
{
    return Path_Join(program_folder, QStringLiteral("Field_Loader.xml"));
}

QString Firmware_Image_Path(const QString &master_folder)
{
    return Path_Join(master_folder, QStringLiteral("Fwi30417.sim"));
}

QByteArray Control_File_Bytes(const Update_Request &request, const QString &master_folder,
                              const QString &project_folder)
{
    pugi::xml_document doc;
    Build(doc, request, master_folder, project_folder);
    // The bytes are built apart from saving, so the content can be examined without touching the
    // disk.
    return Xml_To_Bytes(doc);
}

QString Compile_XML_Parameter(const Update_Request &request, const QString &program_folder,
                              const QString &master_folder, const QString &project_folder)
{
    // The error text of the save is passed on unchanged.
    return Save_File_Atomic(Control_File_Path(program_folder),
                            Control_File_Bytes(request, master_folder, project_folder));
}
