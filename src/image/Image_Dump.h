#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A readable form of a configuration image: the used records of the three rule tables with their
// decoded fields, every parameter block field by name, the device flags that are set and whether
// the checksum holds. Both forms carry the same content. An image that is not 43264 bytes gives an
// empty result and the reason in error.
QString Dump_Image_Text(const QByteArray &image, QString &error);
QJsonObject Dump_Image_Json(const QByteArray &image, QString &error);
