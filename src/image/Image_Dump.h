#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A readable form of a configuration image: the used records of the three rule tables with their
// decoded fields, every parameter block field by name, the device flags that are set, every
// reserved byte that is not zero and whether the checksum holds, so two images that differ in any
// byte never dump alike. Both forms carry the same content. An image that is not 43264 bytes gives
// an empty result and the reason in error.
QString Dump_Image_Text(const QByteArray &image, QString &error);
QJsonObject Dump_Image_Json(const QByteArray &image, QString &error);

// Reads an image file for the dump: only a regular file, and only when its size is that of an
// image, checked before anything is read. Returns an empty text and the bytes, else the reason.
QString Read_Image_File(const QString &path, QByteArray &image);
