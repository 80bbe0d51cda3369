#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The configuration image last handed to the update tool, kept in the configuration's bin/ as
// bank.sent.bin, with a small record beside it (bank.sent.xml: the gateway's address, the time and
// a digest of the image, so a record never vouches for another image than its own).
struct Sent_Image
{
    QByteArray Image;
    QString IP_Address;
    QDateTime Time; // UTC
};

QString Sent_Image_Path(const QString &project_folder);
QString Sent_Record_Path(const QString &project_folder);

// Keeps image as the one sent to ip_address at time: the image first, then the record, each saved
// whole. An empty text, else the reason.
QString Keep_Sent_Image(const QString &project_folder, const QByteArray &image, const QString &ip_address,
                        const QDateTime &time);

// The image kept, when the image and its record are there and belong together.
std::optional<Sent_Image> Read_Sent_Image(const QString &project_folder);

// The bytes of a regular file of at most max_size bytes; nothing for any other file.
std::optional<QByteArray> Read_Small_File(const QString &path, qint64 max_size);

// True when both texts name one address, however its bytes are written ("010" and "10").
bool Same_IP_Address(const QString &a, const QString &b);

// What the update dialog's "Changes…" lists: the image about to be sent against the one last sent
// to the address in the fields, one line per difference.
struct Sent_Changes
{
    enum class Kind {
        None_Sent, // nothing kept, or kept for another address
        Same,
        Changed,
        Not_Readable, // the image about to be sent cannot be read
    };
    Kind Result = Kind::None_Sent;
    QString Description; // the line above the list
    QStringList Lines;
};

// Finds the changes for a configuration folder and an address; the program's comes from where the
// image and its diff are known.
using Changes_Finder = std::function<Sent_Changes(const QString &project_folder, const QString &ip_address)>;
