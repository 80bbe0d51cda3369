/*
 * Keeps a copy of the image sent to a gateway, with a record of its address, time and SHA-256, and
 * reads both back later. Keep_Sent_Image writes the two files into the project's bin folder;
 * Read_Sent_Image returns them only if the digest in the record matches the image. Same_IP_Address
 * compares addresses by their numbers.
 */
#include "update/Sent_Image.h"

#include "common/Active_Configuration.h"
#include "common/IP_Address.h"
#include "common/Xml_File.h"
#include "platform/File_Save.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

namespace {

const char Record_Root[] = "Sent_Image";
// Far above the size of an image: a kept file larger than this is not one.
constexpr qint64 Largest_Kept_Image = 1 << 20;

QByteArray Digest(const QByteArray &image)
{
    return QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex();
}

// An address as its four numbers, as the one address reader reads it, so "10.0.0.007" and
// "10.0.0.7" name the same gateway.
QString Canonical_Address(const QString &text)
{
    // Text that is no address is compared as it stands, without its outer blanks.
    const std::optional<IP_Parts> parts = Read_IP_Address(text);
    if (!parts)
        return text.trimmed();
    return QStringLiteral("%1.%2.%3.%4").arg((*parts)[0]).arg((*parts)[1]).arg((*parts)[2]).arg((*parts)[3]);
}

} // namespace

QString Sent_Image_Path(const QString &project_folder)
{
    return Active_Configuration::Bin_Folder_In(project_folder) + QStringLiteral("/bank.sent.bin");
}

QString Sent_Record_Path(const QString &project_folder)
{
    return Active_Configuration::Bin_Folder_In(project_folder) + QStringLiteral("/bank.sent.xml");
}

QString Keep_Sent_Image(const QString &project_folder, const QByteArray &image, const QString &ip_address,
                        const QDateTime &time)
{
    // The image is saved before its record. If the second step fails, an older record no longer
    // fits a changed image, and Read_Sent_Image rejects the pair by its digest.
    QString reason = Make_Folder_Path(Active_Configuration::Bin_Folder_In(project_folder));
    if (reason.isEmpty())
        reason = Save_File_Atomic(Sent_Image_Path(project_folder), image);
    if (!reason.isEmpty())
        return reason;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(Record_Root);
    root.append_child("IP_Address").text().set(ip_address.toStdString().c_str());
    // Stored in UTC, so the record does not depend on the time zone; this format drops
    // milliseconds.
    root.append_child("Time").text().set(time.toUTC().toString(Qt::ISODate).toStdString().c_str());
    root.append_child("SHA256").text().set(Digest(image).constData());
    return Save_Xml_Atomic(Sent_Record_Path(project_folder), doc);
}

std::optional<QByteArray> Read_Small_File(const QString &path, qint64 max_size)
{
    // A FIFO or a device could block the read: only a regular file is opened.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > max_size)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte beyond the limit, so a file that grew after the size test is noticed. A
    // file of exactly max_size bytes is accepted.
    QByteArray bytes = file.read(max_size + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > max_size)
        return std::nullopt;
    return bytes;
}

std::optional<Sent_Image> Read_Sent_Image(const QString &project_folder)
{
    const std::optional<QByteArray> image = Read_Small_File(Sent_Image_Path(project_folder), Largest_Kept_Image);
    if (!image)
        return std::nullopt;
    Xml_File xml;
    if (xml.Load(Sent_Record_Path(project_folder)) != Xml_Outcome::Loaded)
        return std::nullopt;
    const pugi::xml_node root = xml.Document().child(Record_Root);
    // Both sides are lower-case hex. A missing SHA256 element reads as empty text and cannot
    // match.
    if (!root || Digest(*image) != QByteArray(root.child("SHA256").text().get()))
        return std::nullopt;
    Sent_Image sent;
    sent.Image = *image;
    // The digest covers only the image: a missing address gives an empty text here, and an
    // unreadable time an invalid QDateTime.
    sent.IP_Address = QString::fromUtf8(root.child("IP_Address").text().get());
    sent.Time = QDateTime::fromString(QString::fromUtf8(root.child("Time").text().get()), Qt::ISODate);
    return sent;
}

bool Same_IP_Address(const QString &a, const QString &b)
{
    return Canonical_Address(a) == Canonical_Address(b);
}
