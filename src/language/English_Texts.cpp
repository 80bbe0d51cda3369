#include "language/UI_Texts.h"

// Placeholder until the full English table lands.
QString English_Text(int index)
{
    (void)index;
    return QStringLiteral(" ");
}
