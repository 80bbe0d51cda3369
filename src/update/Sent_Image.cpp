#include "update/Sent_Image.h"

#include "common/Active_Configuration.h"
#include "common/IP_Address.h"
#include "common/Xml_File.h"
#include "image/Image_Dump.h"
#include "language/UI_Texts.h"
#include "platform/File_Save.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <pugixml.hpp>

#include <array>

namespace {

const char Record_Root[] = "Sent_Image";

QByteArray Digest(const QByteArray &image)
{
    return QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex();
}

QString Bin_Folder(const QString &project_folder)
{
    const QString image = Active_Configuration::Image_File_In(project_folder);
    return image.left(image.lastIndexOf(u'/'));
}

// One address however its bytes are written ("010" and "10"); a text that is no address stays as
// it is.
QString Same_Address(const QString &text)
{
    std::array<QString, 4> parts;
    if (!Split_IP_Address(text, parts))
        return text.trimmed();
    QStringList numbers;
    for (const QString &part : parts)
        numbers << QString::number(part.trimmed().toInt());
    return numbers.join(u'.');
}

} // namespace

QString Sent_Image_Path(const QString &project_folder)
{
    return Bin_Folder(project_folder) + QStringLiteral("/bank.sent.bin");
}

QString Sent_Record_Path(const QString &project_folder)
{
    return Bin_Folder(project_folder) + QStringLiteral("/bank.sent.xml");
}

QString Keep_Sent_Image(const QString &project_folder, const QByteArray &image, const QString &ip_address,
                        const QDateTime &time)
{
    QString reason = Save_File_Atomic(Sent_Image_Path(project_folder), image);
    if (!reason.isEmpty())
        return reason;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Record_Root);
    root.append_child("IP_Address").text().set(ip_address.toStdString().c_str());
    root.append_child("Time").text().set(time.toUTC().toString(Qt::ISODate).toStdString().c_str());
    root.append_child("SHA256").text().set(Digest(image).constData());
    return Save_Xml_Atomic(Sent_Record_Path(project_folder), doc);
}

std::optional<Sent_Image> Read_Sent_Image(const QString &project_folder)
{
    Sent_Image sent;
    if (!Read_Image_File(Sent_Image_Path(project_folder), sent.Image).isEmpty())
        return std::nullopt;
    Xml_File xml;
    if (xml.Load(Sent_Record_Path(project_folder)) != Xml_Outcome::Loaded)
        return std::nullopt;
    const pugi::xml_node root = xml.Document().child(Record_Root);
    if (!root || Digest(sent.Image) != QByteArray(root.child("SHA256").text().get()))
        return std::nullopt;
    sent.IP_Address = QString::fromUtf8(root.child("IP_Address").text().get());
    sent.Time = QDateTime::fromString(QString::fromUtf8(root.child("Time").text().get()), Qt::ISODate);
    return sent;
}

Sent_Changes Changes_Since_Sent(const QString &project_folder, const QString &ip_address, const UI_Texts &texts)
{
    Sent_Changes changes;
    const std::optional<Sent_Image> sent = Read_Sent_Image(project_folder);
    if (!sent || Same_Address(sent->IP_Address) != Same_Address(ip_address)) {
        changes.Description = texts[968].arg(ip_address);
        return changes;
    }
    const QString when = QLocale().toString(sent->Time.toLocalTime(), QLocale::ShortFormat);
    const QString image_file = Active_Configuration::Image_File_In(project_folder);
    QByteArray image;
    QString reason = Read_Image_File(image_file, image);
    if (reason.isEmpty())
        changes.Differences = Image_Diff::Compare_Images(sent->Image, image, texts, reason);
    if (!reason.isEmpty()) {
        changes.Result = Sent_Changes::Kind::Not_Readable;
        changes.Description = QDir::toNativeSeparators(image_file) + QStringLiteral(": ") + reason;
        return changes;
    }
    changes.Result = changes.Differences.isEmpty() ? Sent_Changes::Kind::Same : Sent_Changes::Kind::Changed;
    changes.Description = texts[changes.Differences.isEmpty() ? 969 : 967].arg(sent->IP_Address, when);
    return changes;
}
