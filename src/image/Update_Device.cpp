#include "image/Update_Device.h"

// Placeholder until the compiler lands.
QString Compile_And_Write_Image(const Runtime_State &)
{
    return QStringLiteral("The image compiler is not available.");
}
