#include "image/Update_Device.h"

#include "image/Image_Compiler.h"

#include <QDir>

QString Compile_And_Write_Image(const Runtime_State &state)
{
    Image_Compiler compiler;
    const QString error = compiler.Compile_Image(Image_Sources::From(state.Files));
    if (!error.isEmpty())
        return error;
    const QString file = state.Image_File();
    const QString reason = compiler.Write_Image(file);
    if (!reason.isEmpty())
        return QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(file), reason);
    return {};
}
