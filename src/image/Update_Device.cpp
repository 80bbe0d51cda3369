/*
 * Turns a project folder into an image file on disk, stopping at the first step that fails and
 * returning its message.
 */
#include "image/Update_Device.h"

#include "common/Active_Configuration.h"
#include "common/Page_Messages.h"
#include "image/Image_Compiler.h"
#include "platform/File_Save.h"

#include <QDir>

QString Compile_And_Write_Image(const QString &project_folder, const QString &image_file)
{
    Image_Compiler compiler;
    const QString error = compiler.Compile_Image(Image_Sources::In_Folder(project_folder));
    // Returning here leaves an existing image file untouched when compiling fails.
    if (!error.isEmpty())
        return error;
    const QString file = image_file.isEmpty() ? Active_Configuration::Image_File_In(project_folder) : image_file;
    // The folder first, with the system's reason when it cannot be made.
    const qsizetype slash = file.lastIndexOf(u'/');
    // For "bin/bank.bin" this makes "bin"; a bare name or a file directly under "/" needs no
    // folder.
    QString reason = slash > 0 ? Make_Folder_Path(file.left(slash)) : QString();
    if (reason.isEmpty())
        reason = compiler.Write_Image(file);
    if (!reason.isEmpty())
        return Cannot_Write_Text(file, reason);
    return {};
}
