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

QString Load_Xml_File(const QString &path, pugi::xml_document &doc)
{
    doc.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                          pugi::parse_default | pugi::parse_comments);
    if (!result) {
        doc.reset();
        return QString::fromUtf8(result.description()) + QStringLiteral(" (offset %1)").arg(result.offset);
    }
    return {};
}
