#include "platform/File_Save.h"

#include <QFile>
#include <QSaveFile>

#include <pugixml.hpp>

#include <sstream>

QString Save_File_Atomic(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QByteArray Xml_To_Bytes(const pugi::xml_document &doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString Save_Xml_Atomic(const QString &path, const pugi::xml_document &doc)
{
    return Save_File_Atomic(path, Xml_To_Bytes(doc));
}
