#include "image/Compile_And_Write_Image.h"

#include "common/Active_Configuration.h"
#include "common/Page_Messages.h"
#include "image/Image_Compiler.h"
#include "platform/File_Save.h"

#include <QFileInfo>

QString Compile_And_Write_Image(const QString &project_folder, const QString &image_file)
{
    Image_Compiler compiler;
    const QString error = compiler.Compile_Image(Image_Sources::In_Folder(project_folder));
    if (!error.isEmpty())
        return error;
    const bool in_bin = image_file.isEmpty();
    const QString file = in_bin ? Active_Configuration::Image_File_In(project_folder) : image_file;
    // The one place that makes the image's folder (bin/ when missing): a folder that cannot be
    // made is reported like a file that cannot be written, with the system's reason.
    const QString folder = in_bin ? Active_Configuration::Bin_Folder_In(project_folder) : QFileInfo(file).path();
    QString reason = Make_Folder_Path(folder);
    if (reason.isEmpty())
        reason = Save_File_Atomic(file, compiler.Image());
    if (!reason.isEmpty())
        return Cannot_Write_Text(file, reason);
    return {};
}
