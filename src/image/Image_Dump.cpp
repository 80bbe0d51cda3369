/*
 * Turns the raw bytes of a configuration image into a readable listing, as text or as JSON. Build
 * decodes the image once into a Dump of named values, and both output functions only format that
 * Dump, so their content cannot drift apart. Decoding drops the bytes that belong to no field, so
 * Build goes back to the raw image for them and lists each non-zero one with its place.
 * Read_Image_File is a separate step before this: it gets the bytes from disk and hands them over
 * only when the size is right.
 */
#include "image/Image_Dump.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_Vocabulary.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "image/Image_Layout.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QStringList>

#include <bit>
#include <cmath>
#include <optional>

using namespace Image;

namespace {

using Fields = QList<QPair<QString, QJsonValue>>;

// One listed entry: its number and its named values. The values are a list and not a JSON object,
// so the text form can print them in the order they were added.
struct Record
{
    // Counted from 0. Unused entries are left out of the lists, so this can jump and is not the
    // position in the list.
    int Index;
    Fields Values;
};

// The content both outputs are made from. Build appends to the lists, so it needs a fresh Dump
// each time.
struct Dump
{
    QList<Record> Modbus;
    QList<Record> SetAccess;
    QList<Record> Functions;
    Fields Par;
    QList<Record> Devices;
    QList<Record> Reserved; // Index is the byte's offset in the image
    quint32 Stored_Checksum = 0;
    quint32 Computed_Checksum = 0;
};

// Pads with zeros on the left and never cuts: 0x1F with 4 digits gives 0x001F, and a value too
// long for the digits is shown whole. The prefix is added after toUpper, so its x stays small.
QString Hex(quint32 value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString Hex32(quint32 value)
{
    return Hex(value, 8);
}

// Takes the highest byte as the first part: 0xC0A802CD gives 192.168.2.205. This suits the rule
// records, which hold the address as one 32-bit number; the parameter block keeps its addresses as
// four bytes in reading order and is handled in Par_Value.
QString Dotted(quint32 value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

// By the bytes, not the decoded fields: a value of -0.0 compares equal to 0.
bool All_Zero(const QByteArray &image, std::size_t offset, std::size_t size)
{
    // The range has to lie inside the image; Build calls this only after Decode_Image has accepted
    // the size.
    for (std::size_t i = offset; i < offset + size; ++i)
        if (image[qsizetype(i)] != 0)
            return false;
    return true;
}

// A float as its value; -0 as a text (a number -0 prints and compares as 0), and as its bits when it
// is no finite number (NaNs differ in their bits).
QJsonValue Float_Value(float value)
{
    // The comparison is true for both zeros, so only the sign bit tells them apart.
    if (value == 0.0f && std::signbit(value))
        return QStringLiteral("-0");
    // Every float fits a double exactly, so nothing is lost here.
    if (std::isfinite(value))
        return double(value);
    // JSON has no number for infinity or NaN. Positive infinity comes out as the text 0x7F800000.
    return Hex32(std::bit_cast<quint32>(value));
}

// Reserved_At uses these widths to tell which bytes a field covers, so they must agree with the
// number of bytes Par_Value reads for the same kind.
std::size_t Field_Width(Field_Kind kind)
{
    switch (kind) {
    case Field_Kind::U8:
        return 1;
    case Field_Kind::U16:
        return 2;
    case Field_Kind::U32:
    case Field_Kind::Hex32:
    case Field_Kind::Address4:
        return 4;
    case Field_Kind::Text8:
    case Field_Kind::Bytes8:
        return 8;
    }
    // Reached only by a kind without a case above. With width 0 such a field covers nothing, and
    // its non-zero bytes would be listed as reserved.
    return 0;
}

// The bytes of the image that no field holds: the record gaps, the parameter block between its
// fields, and the reserved word and the tail of the device flag block.
struct Reserved_Place
{
    // The key of the same section in the JSON form, so a reader can match the two.
    const char *Section;
    std::size_t Record; // within the section; 0 for the two blocks
    std::size_t Byte;   // within the record or block
};

// Finds the section by comparing the offset with the start of the next one, so the tests must stay
// in the order of the image. Within a rule table the remainder is the byte in the record and the
// quotient the record: Modbus_Offset + 2 * Modbus_Rule_Size + 28 gives record 2, byte 28. Nothing
// is returned for a byte that a field holds.
std::optional<Reserved_Place> Reserved_At(std::size_t offset)
{
    if (offset < SetAccess_Offset) {
        const std::size_t b = (offset - Modbus_Offset) % Modbus_Rule_Size;
        // These gaps, and those of the two tables below, must match the bytes that
        // Assemble_Image_Into zeroes and Decode_Image skips. If a gap becomes a field, all three
        // places change together.
        if ((b >= 20 && b < 24) || b == 28 || b == 29)
            return Reserved_Place{"modbus_rules", (offset - Modbus_Offset) / Modbus_Rule_Size, b};
        return std::nullopt;
    }
    if (offset < Function_Offset) {
        const std::size_t b = (offset - SetAccess_Offset) % SetAccess_Rule_Size;
        if (b == 15)
            return Reserved_Place{"setaccess_rules", (offset - SetAccess_Offset) / SetAccess_Rule_Size, b};
        return std::nullopt;
    }
    if (offset < Par_Block_Offset) {
        const std::size_t b = (offset - Function_Offset) % Function_Rule_Size;
        if (b == 3 || b == 10 || b == 11)
            return Reserved_Place{"functions", (offset - Function_Offset) / Function_Rule_Size, b};
        return std::nullopt;
    }
    if (offset < Device_Flags_Offset) {
        // The gaps here are not written down but follow from Par_Fields: a byte within no listed
        // field is reserved. Adding a field to that table takes its bytes off the reserved list
        // without a change here.
        const std::size_t b = offset - Par_Block_Offset;
        for (const Par_Field &field : Par_Fields)
            if (b >= field.Offset && b < field.Offset + Field_Width(field.Kind))
                return std::nullopt;
        return Reserved_Place{"par_block", 0, b};
    }
    const std::size_t b = offset - Device_Flags_Offset;
    // The block starts with a 4-byte reserved word, then come the 2-byte device words; what
    // follows them is the tail.
    if (b < 4 || b >= 4 + 2 * Device_Flag_Words)
        return Reserved_Place{"device_flags", 0, b};
    return std::nullopt;
}

// Gives a JSON number where the value reads best as one and a text otherwise. The bytes are taken
// from the block itself, with the kind deciding how many and in what form.
QJsonValue Par_Value(const Par_Block &p, const Par_Field &field)
{
    switch (field.Kind) {
    case Field_Kind::U8:
        return int(p.Bytes[field.Offset]);
    case Field_Kind::U16:
        return int(p.U16(field.Offset));
    case Field_Kind::U32:
        // As an int, a value above 2147483647 would turn negative; a double holds all 32-bit
        // values exactly.
        return double(p.U32(field.Offset));
    case Field_Kind::Hex32:
        return Hex32(p.U32(field.Offset));
    case Field_Kind::Address4:
        return QStringLiteral("%1.%2.%3.%4")
            .arg(p.Bytes[field.Offset])
            .arg(p.Bytes[field.Offset + 1])
            .arg(p.Bytes[field.Offset + 2])
            .arg(p.Bytes[field.Offset + 3]);
    case Field_Kind::Text8: {
        // Up to the last byte that is not zero; a zero before it and a backslash are escaped, so
        // no two fields read alike.
        std::size_t end = 8;
        // Drops the zero padding at the end only: V, 1 and six zeros read as V1, while A, 0, B and
        // five zeros keep the inner zero and read as A\0B.
        while (end > 0 && p.Bytes[field.Offset + end - 1] == 0)
            --end;
        QString text;
        for (std::size_t i = 0; i < end; ++i) {
            const std::uint8_t byte = p.Bytes[field.Offset + i];
            if (byte == 0)
                text += QStringLiteral("\\0");
            else if (byte == '\\')
                text += QStringLiteral("\\\\");
            else
                text += QChar(static_cast<char16_t>(byte));
        }
        return text;
    }
    case Field_Kind::Bytes8: {
        QStringList bytes;
        // Two digits for each byte, so eight bytes of 8 read as 08 08 08 08 08 08 08 08.
        for (std::size_t i = 0; i < 8; ++i)
            bytes << QStringLiteral("%1").arg(p.Bytes[field.Offset + i], 2, 16, QLatin1Char('0')).toUpper();
        return bytes.join(u' ');
    }
    }
    return {};
}

// Fills the dump for both output forms. Returns false with the reason in error, and the dump
// untouched, when the size is wrong; on success error is left as it was.
bool Build(const QByteArray &image, Dump &dump, QString &error)
{
    const std::optional<Image_Tables> decoded = Decode_Image(image);
    if (!decoded) {
        error = QStringLiteral("the image has %1 bytes, not %2").arg(image.size()).arg(Image_Size);
        return false;
    }
    const Image_Tables &t = *decoded;
    // The counts come from the image and may be larger than the table. They only decide what is
    // skipped, while the loops stop at the table's own size.
    const quint32 modbus_count = t.Par.U32(Par::Modbus_Rule_Count);
    const quint32 setaccess_count = t.Par.U32(Par::SetAccess_Rule_Count);

    // A record is used when the count covers it or when it holds anything at all.
    for (std::size_t i = 0; i < Modbus_Rule_Records; ++i) {
        const Modbus_Rule &r = t.Modbus[i];
        // With a count of 3, records 0 to 2 are listed even when they are all zero, and record 7
        // only if it holds a non-zero byte. The test covers the gaps too.
        if (i >= modbus_count && All_Zero(image, Modbus_Offset + i * Modbus_Rule_Size, Modbus_Rule_Size))
            continue;
        // Swap is one bit of Flags. The whole Flags value is listed as well, so the other bits are
        // seen too.
        dump.Modbus.append({int(i),
                            {{QStringLiteral("IP_Address"), Dotted(r.IP_Address)},
                             {QStringLiteral("Port"), int(r.Port)},
                             {QStringLiteral("Slave_ID"), int(r.Slave_ID)},
                             {QStringLiteral("Function_Code"), int(r.Function_Code)},
                             {QStringLiteral("Address"), int(r.Address)},
                             {QStringLiteral("NPoint"), int(r.NPoint)},
                             {QStringLiteral("PollTime"), double(r.PollTime)},
                             {QStringLiteral("MaxError"), double(r.MaxError)},
                             {QStringLiteral("Position"), int(r.Position)},
                             {QStringLiteral("Bit"), int(r.Bit)},
                             {QStringLiteral("Byte_Count"), int(r.Byte_Count)},
                             {QStringLiteral("Swap"), (r.Flags & Config::Modbus_Vocabulary::Swap_Flag) != 0},
                             {QStringLiteral("Flags"), int(r.Flags)}}});
    }
    for (std::size_t i = 0; i < SetAccess_Rule_Records; ++i) {
        const SetAccess_Rule &r = t.SetAccess[i];
        if (i >= setaccess_count && All_Zero(image, SetAccess_Offset + i * SetAccess_Rule_Size, SetAccess_Rule_Size))
            continue;
        // The parts are unpacked for reading; the raw word stays beside them, so a difference in
        // any of its bits shows.
        const Config::DALI2::Rule_Word_Parts w = Config::DALI2::Unpack_Rule_Word(r.Rule_Word);
        dump.SetAccess.append({int(i),
                               {{QStringLiteral("Rule_Word"), Hex32(r.Rule_Word)},
                                {QStringLiteral("Instance"), int(w.Instance)},
                                {QStringLiteral("ChannelNumber"), int(w.Channel)},
                                {QStringLiteral("Type_Code"), int(w.Type_Code)},
                                {QStringLiteral("DeviceSensor"), int(w.Sensor)},
                                {QStringLiteral("Event_Code"), int(w.Event_Code)},
                                {QStringLiteral("Two_Bytes"), w.Two_Bytes},
                                {QStringLiteral("TimeSend"), double(r.TimeSend)},
                                {QStringLiteral("TimeOut"), double(r.TimeOut)},
                                {QStringLiteral("Position"), int(r.Position)},
                                {QStringLiteral("Command"), int(r.Command)},
                                {QStringLiteral("Function"), double(r.Function)}}});
    }
    for (std::size_t i = 0; i < Function_Rule_Records; ++i) {
        const Function_Rule &r = t.Functions[i];
        // No count is consulted for this table, so an all-zero record is simply left out. The
        // index keeps its true number, which is what shows the gap.
        if (All_Zero(image, Function_Offset + i * Function_Rule_Size, Function_Rule_Size))
            continue;
        dump.Functions.append({int(i),
                               {{QStringLiteral("Function_Code"), int(r.Function_Code)},
                                {QStringLiteral("Condition_Code"), int(r.Condition_Code)},
                                {QStringLiteral("Value"), Float_Value(r.Value)},
                                {QStringLiteral("Target_Code"), int(r.Target_Code)},
                                {QStringLiteral("Val"), int(r.Val)},
                                {QStringLiteral("Next_Function"), int(r.Next_Function)}}});
    }
    for (const Par_Field &field : Par_Fields)
        dump.Par.append({QString::fromLatin1(field.Name), Par_Value(t.Par, field)});
    for (std::size_t i = 0; i < Device_Flag_Words; ++i) {
        const quint16 word = t.Flags.Words[i];
        // A device without any flag is not listed. Its absence therefore means a word of 0.
        if (word == 0)
            continue;
        QJsonArray set;
        const QPair<quint16, const char *> bits[] = {{Config::DALI::Enabled_Flag, "Enabled"},
                                                     {Config::DALI::Start_Break_Flag, "Start_Break"},
                                                     {Config::DALI::Min_Max_Flag, "Min_Max_Value"},
                                                     {Config::DALI::Recall_Min_Max_Flag, "Recall_Min_Max_Level"},
                                                     {Config::DALI::Recall_Old_Value_Flag, "Recall_Old_Value_Level"}};
        // A bit without a name here adds nothing to the set, but still shows in the Word value.
        for (const auto &bit : bits)
            if (word & bit.first)
                set.append(QString::fromLatin1(bit.second));
        dump.Devices.append({int(i), {{QStringLiteral("Word"), Hex(word, 4)}, {QStringLiteral("Set"), set}}});
    }
    for (std::size_t offset = 0; offset < Image_Size; ++offset) {
        // Through unsigned char, because a plain char may be signed and 0xFF would then become
        // 0xFFFFFFFF in Hex.
        const auto value = static_cast<unsigned char>(image[qsizetype(offset)]);
        if (value == 0)
            continue;
        // Bytes that a field holds give no place and are skipped, as the sections above already
        // show them.
        if (const std::optional<Reserved_Place> place = Reserved_At(offset))
            dump.Reserved.append({int(offset),
                                  {{QStringLiteral("Section"), QString::fromLatin1(place->Section)},
                                   {QStringLiteral("Record"), int(place->Record)},
                                   {QStringLiteral("Byte"), int(place->Byte)},
                                   {QStringLiteral("Value"), Hex(value, 2)}}});
    }
    dump.Stored_Checksum = t.Par.U32(Par::Checksum);
    // Computed from the decoded block and only compared with the stored one. A mismatch is
    // reported and does not make the dump fail.
    dump.Computed_Checksum = t.Par.Compute_Checksum();
    return true;
}

// The text form of a value. Integers are stored as JSON numbers too, so isDouble covers them along
// with the floats.
QString Text_Of(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    // Ten digits show the largest 32-bit value, 4294967295, in full, and are enough to tell any
    // two floats apart.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 10);
    if (value.isArray()) {
        QStringList parts;
        // Works for arrays of texts only, like the flag names; toString gives an empty text for
        // any other item.
        for (const QJsonValue &v : value.toArray())
            parts << v.toString();
        return parts.join(u',');
    }
    return value.toString();
}

QString Line_Of(const Fields &fields)
{
    QStringList parts;
    for (const auto &field : fields)
        parts << field.first + u'=' + Text_Of(field.second);
    return parts.join(u' ');
}

// A name that occurs twice would keep only its last value, so the names within one record must
// differ. QJsonObject sorts its keys, so the order of the fields is kept in the text form alone.
QJsonObject Object_Of(const Fields &fields)
{
    QJsonObject object;
    for (const auto &field : fields)
        object.insert(field.first, field.second);
    return object;
}

QJsonArray Array_Of(const QList<Record> &records, const QString &index_name)
{
    QJsonArray array;
    for (const Record &record : records) {
        QJsonObject object = Object_Of(record.Values);
        // Inserted after the fields, so an index name equal to a field name would overwrite that
        // field. Keys are case-sensitive: record and Record can stand side by side.
        object.insert(index_name, record.Index);
        array.append(object);
    }
    return array;
}

} // namespace

QString Dump_Image_Text(const QByteArray &image, QString &error)
{
    Dump dump;
    if (!Build(image, dump, error))
        return {};
    QString out;
    // The values go in with the last arg call, so a percent sign in them is not taken for a
    // placeholder.
    const auto section = [&out](const QString &title, const QList<Record> &records) {
        out += QStringLiteral("%1: %2\n").arg(title).arg(records.size());
        for (const Record &record : records)
            out += QStringLiteral("  [%1] %2\n").arg(record.Index).arg(Line_Of(record.Values));
    };
    section(QStringLiteral("Modbus rules"), dump.Modbus);
    section(QStringLiteral("DALI-2 set access rules"), dump.SetAccess);
    section(QStringLiteral("DALI-2 functions"), dump.Functions);
    out += QStringLiteral("Parameter block:\n");
    // One arg call with both texts fills the places in a single pass. With two calls in a row, a
    // %1 or %2 inside an inserted text could be replaced as well.
    for (const auto &field : dump.Par)
        out += QStringLiteral("  %1 = %2\n").arg(field.first, Text_Of(field.second));
    section(QStringLiteral("DALI devices with flags"), dump.Devices);
    section(QStringLiteral("Reserved bytes not zero"), dump.Reserved);
    out += QStringLiteral("Checksum: stored %1, computed %2: %3\n")
               .arg(Hex32(dump.Stored_Checksum), Hex32(dump.Computed_Checksum),
                    dump.Stored_Checksum == dump.Computed_Checksum ? QStringLiteral("holds")
                                                                   : QStringLiteral("does not hold"));
    return out;
}

// Gives an empty object on failure. The sums are plain numbers under checksum, while the Checksum
// field of par_block is hex text.
QJsonObject Dump_Image_Json(const QByteArray &image, QString &error)
{
    Dump dump;
    if (!Build(image, dump, error))
        return {};
    QJsonObject root;
    root.insert(QStringLiteral("modbus_rules"), Array_Of(dump.Modbus, QStringLiteral("record")));
    root.insert(QStringLiteral("setaccess_rules"), Array_Of(dump.SetAccess, QStringLiteral("record")));
    root.insert(QStringLiteral("functions"), Array_Of(dump.Functions, QStringLiteral("record")));
    root.insert(QStringLiteral("par_block"), Object_Of(dump.Par));
    root.insert(QStringLiteral("device_flags"), Array_Of(dump.Devices, QStringLiteral("device")));
    root.insert(QStringLiteral("reserved_bytes"), Array_Of(dump.Reserved, QStringLiteral("offset")));
    root.insert(QStringLiteral("checksum"),
                QJsonObject{{QStringLiteral("stored"), double(dump.Stored_Checksum)},
                            {QStringLiteral("computed"), double(dump.Computed_Checksum)},
                            {QStringLiteral("holds"), dump.Stored_Checksum == dump.Computed_Checksum}});
    return root;
}

QString Read_Image_File(const QString &path, QByteArray &image)
{
    // Cleared first, so after any failure the caller holds no bytes from an earlier read.
    image.clear();
    // A FIFO or a device would block the read or never end: only a regular file is opened.
    const QFileInfo info(path);
    // Asked before isFile, which is also false for a missing file and would give the wrong reason.
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() != qint64(Image_Size))
        return QStringLiteral("the image has %1 bytes, not %2").arg(info.size()).arg(Image_Size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // One byte more than an image, so a file that grew since the check is noticed.
    QByteArray bytes = file.read(qint64(Image_Size) + 1);
    // Checked before the size: a failed read also returns too few bytes, and the size message
    // would hide the real cause.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() != qsizetype(Image_Size))
        return QStringLiteral("the image has %1 bytes, not %2").arg(bytes.size()).arg(Image_Size);
    // Handed over only after every check has passed.
    image = bytes;
    return {};
}
