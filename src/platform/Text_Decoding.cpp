#include "platform/Text_Decoding.h"

// Placeholder until the language file reader lands.
QString Decode_Language_Text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
