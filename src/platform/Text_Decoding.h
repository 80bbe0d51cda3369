#pragma once

#include <QByteArray>
#include <QString>

// Decodes the bytes of a language file: the encoding its byte-order mark announces (UTF-8, UTF-16
// LE or BE, the mark removed); without a mark, the platform's ANSI code page (Windows), elsewhere
// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString Decode_Language_Text(const QByteArray &bytes);
