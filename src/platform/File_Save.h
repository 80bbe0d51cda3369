#pragma once

#include <QByteArray>
#include <QString>

namespace pugi {
class xml_document;
}

// Every file the program writes goes through here: written whole to a temporary file beside the
// target and renamed over it, so a crash or a full disk never leaves half a file.
// Returns an empty text on success, else the reason.
QString Save_File_Atomic(const QString &path, const QByteArray &data);

// The XML form every page file uses: no declaration, no indentation, UTF-8.
QByteArray Xml_To_Bytes(const pugi::xml_document &doc);

// Xml_To_Bytes, then Save_File_Atomic.
QString Save_Xml_Atomic(const QString &path, const pugi::xml_document &doc);



