#pragma once

#include "image/Image_Diff.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class UI_Texts;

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

// What the update dialog's "Changes…" shows: the image about to be sent (bin/bank.bin) against the
// one last sent to the address in the fields.
struct Sent_Changes
{
    enum class Kind {
        None_Sent, // nothing kept, or kept for another address
        Same,
        Changed,
        Not_Readable, // bin/bank.bin cannot be read
    };
    Kind Result = Kind::None_Sent;
    QString Description; // the line above the list
    Image_Diff::Differences Differences;
};

Sent_Changes Changes_Since_Sent(const QString &project_folder, const QString &ip_address, const UI_Texts &texts);
