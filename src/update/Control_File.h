#pragma once

#include <QByteArray>
#include <QString>

// What the update dialog hands to the update tool.
struct Update_Request
{
    QString IP_Address;    // the four address fields joined with "."
    int Update_Option = 0; // 0 firmware and configuration, 1 firmware, 2 configuration
    bool Read_Back = true;
};

namespace Control_File {
// The protection number of this product, the same in every control file.
inline const QString Protection = QStringLiteral("0x5A3");
} // namespace Control_File

// Field_Loader.xml in the program folder: the tool finds it beside itself.
QString Control_File_Path(const QString &program_folder);
// The firmware image that comes with the program, in MASTER.
QString Firmware_Image_Path(const QString &master_folder);

// The control file's bytes: no declaration, no comment, no indentation. The two image files are
// named by absolute paths in the platform's own form, since the tool gets no working folder.
QByteArray Control_File_Bytes(const Update_Request &request, const QString &master_folder,
                              const QString &project_folder);

// Writes the control file into program_folder, replacing any earlier one. Returns an empty text
// on success, else the reason.
QString Compile_XML_Parameter(const Update_Request &request, const QString &program_folder,
                              const QString &master_folder, const QString &project_folder);
