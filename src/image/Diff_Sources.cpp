#include "image/Diff_Sources.h"

#include "image/Image_Compiler.h"
#include "image/Image_Dump.h"

#include <QDir>
#include <QFileInfo>

QString Load_Diff_Side(const QString &path, Image_Diff::Side &side)
{
    side = {};
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        Image_Compiler compiler;
        const QString error = compiler.Compile_Image(Image_Sources::In_Folder(QFileInfo(path).canonicalFilePath()));
        if (!error.isEmpty())
            return error;
        side.Image = compiler.Image();
        return {};
    }
    const QString reason = Read_Image_File(path, side.Image);
    if (!reason.isEmpty())
        return QStringLiteral("%1 cannot be read: %2").arg(shown, reason);
    return {};
}
