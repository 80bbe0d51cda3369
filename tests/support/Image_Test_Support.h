/*
 * Carries a test from row text to a compiled image and back to single fields. The row builders
 * make one row element each, Modbus_File and DALI2_File wrap such rows into a whole file, and
 * Compile_Project writes the files to a temporary folder and compiles them. The functions ending
 * in _At then either compute where a record starts or decode the bytes found there, so a check
 * usually nests one in the other.
 */
#pragma once

#include "image/Image_Compiler.h"

#include "Temp_Folder.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

// What the image tests share: the readers of image fields, the fixture files, and rows as the
// pages write them.

// A fixture below tests/data/image.
inline QString Image_Fixture(const QString &name)
{
    return QStringLiteral(TESSERA_TEST_DATA "/image/") + name;
}

// A file that cannot be opened gives the same empty result as an empty file, so a missing fixture
// shows up only in the comparison that follows.
inline QByteArray Read_File(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads fields out of an image the way the gateway does: little-endian at absolute offsets.
inline std::uint32_t U8_At(const QByteArray &image, std::size_t at)
{
    // The cast keeps a byte such as FF at 255; a signed char would extend to FFFFFFFF and spoil
    // the values put together from it. The offset must lie inside the image.
    return static_cast<unsigned char>(image[qsizetype(at)]);
}

inline std::uint32_t U16_At(const QByteArray &image, std::size_t at)
{
    // The shift binds tighter than the or: bytes 34 12 give 0x34 | 0x1200 = 0x1234, whatever the
    // byte order of the host.
    return U8_At(image, at) | U8_At(image, at + 1) << 8;
}

inline std::uint32_t U32_At(const QByteArray &image, std::size_t at)
{
    return U16_At(image, at) | U16_At(image, at + 2) << 16;
}

inline float F32_At(const QByteArray &image, std::size_t at)
{
    const std::uint32_t bits = U32_At(image, at);
    float value;
    // Copies the bit pattern instead of converting the number: bytes 00 00 80 3F are read as
    // 0x3F800000 and become 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline QByteArray Hex_At(const QByteArray &image, std::size_t at, std::size_t count)
{
    // mid() stops at the end of the image, so a range that runs over gives a shorter text instead
    // of failing.
    return image.mid(qsizetype(at), qsizetype(count)).toHex(' ').toUpper();
}

inline std::size_t Modbus_At(std::size_t record)
{
    // Records count from 0 here and in the two functions below, so record 0 is the start of the
    // table.
    return Image::Modbus_Offset + record * Image::Modbus_Rule_Size;
}
inline std::size_t SetAccess_At(std::size_t record)
{
    return Image::SetAccess_Offset + record * Image::SetAccess_Rule_Size;
}
inline std::size_t Function_At(std::size_t record)
{
    return Image::Function_Offset + record * Image::Function_Rule_Size;
}
inline std::size_t Par_At(std::size_t offset)
{
    return Image::Par_Block_Offset + offset;
}
inline std::size_t Device_Word_At(std::size_t device)
{
    // Four bytes come before the device words, and each word takes two: device 3 is at 4 + 6 = 10
    // from the start of the flags.
    return Image::Device_Flags_Offset + 4 + 2 * device;
}

// A project folder with the given files, compiled.
struct Compiled_Project
{
    Temp_Folder Folder;
    QString Error;
    QByteArray Image;
};

inline void Compile_Project(Compiled_Project &project, std::initializer_list<std::pair<const char *, QByteArray>> files)
{
    // The files must all be in the folder before the compiler is pointed at it. Contents go in as
    // raw bytes, so a test can pass any encoding.
    for (const auto &file : files)
        project.Folder.Write(QString::fromLatin1(file.first), file.second);
    Image_Compiler compiler;
    project.Error = compiler.Compile_Image(Image_Sources::In_Folder(project.Folder.Path()));
    // Taken whatever Compile_Image returned, so a test should look at Error before it reads
    // fields.
    project.Image = compiler.Image();
}

// The files as the pages write them: root first, the version comment after it.
inline QByteArray Page_File(const QByteArray &root)
{
    return root + "<!--SW_VERSION = 1.201-->";
}

inline QByteArray Modbus_File(const QByteArray &read_rows, const QByteArray &write_rows)
{
    // Rows are inserted as they are, without escaping; an empty argument still leaves its section
    // in the file, with no rows.
    return Page_File("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows +
                     "</Modbus_Read><Modbus_Write>" + write_rows +
                     "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
}

inline QByteArray DALI2_File(const QByteArray &function_rows, const QByteArray &rule_rows)
{
    return Page_File("<DALI2_Access><DALI2_Functions_Rules>" + function_rows +
                     "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + rule_rows +
                     "</DALI2_SetAccess_Rules></DALI2_Access>");
}

// A row as the pages write it: the attributes in their order, each given in extra (written
// Name="value" ...) replacing the one of that name in place, the others of extra put first.
inline QByteArray Row_With(const QByteArray &base, const QByteArray &extra)
{
    // Example: base A="1" B="2" with extra B="3" C="4" gives <row C="4" A="1" B="3"/>. Values are
    // copied verbatim in both directions, so special characters must already be escaped by the
    // caller.
    QList<std::pair<QByteArray, QByteArray>> attributes;
    const auto parse = [](const QByteArray &text) {
        QList<std::pair<QByteArray, QByteArray>> list;
        qsizetype i = 0;
        while (true) {
            while (i < text.size() && text[i] == ' ')
                ++i;
            // Looks for the equals sign and the quote together, starting behind the previous
            // value, so an equals sign inside a value does not start a new attribute.
            const qsizetype equals = text.indexOf("=\"", i);
            if (i >= text.size() || equals < 0)
                break;
            // The scan goes on behind this quote, so each value needs its closing one.
            const qsizetype close = text.indexOf('"', equals + 2);
            list.append({text.mid(i, equals - i), text.mid(equals + 2, close - equals - 2)});
            i = close + 1;
        }
        return list;
    };
    attributes = parse(base);
    QList<std::pair<QByteArray, QByteArray>> added;
    // Only the base attributes are searched: a new name given twice in extra is written twice,
    // while for a name of the base the last value wins.
    for (const auto &attribute : parse(extra)) {
        bool replaced = false;
        for (auto &existing : attributes)
            if (existing.first == attribute.first) {
                existing.second = attribute.second;
                replaced = true;
            }
        if (!replaced)
            added.append(attribute);
    }
    QByteArray row = "<row";
    for (const auto &attribute : added + attributes)
        row += " " + attribute.first + "=\"" + attribute.second + "\"";
    return row + "/>";
}

inline QByteArray Read_Row(const QByteArray &extra = {})
{
    // A complete, enabled row, so a test names only the cell it is about: Port="503" as extra
    // changes the port and leaves the rest.
    return Row_With("Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                    "Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" "
                    "Mnemonic=\"\"",
                    extra);
}

inline QByteArray Write_Row(const QByteArray &extra = {})
{
    // Address and slave number differ from those of Read_Row, which keeps the two kinds apart when
    // a test uses both.
    return Row_With("Enable=\"Y\" IP_Address=\"192.168.1.20\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" "
                    "Address=\"0\" NPoint=\"1\" PollTime=\"1000\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" "
                    "Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"\"",
                    extra);
}

inline QByteArray Rule_Row(const QByteArray &extra = {})
{
    return Row_With("Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Led Lamp\" ChannelNumber=\"1\" Instance=\"0\" "
                    "Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"0 - None\" Position=\"0\" "
                    "NumBytes=\"1\" Mnemonic=\"\"",
                    extra);
}

inline QByteArray Function_Row(const QByteArray &extra = {})
{
    return Row_With("Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
                    "Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"0\" Mnemonic=\"\"",
                    extra);
}
