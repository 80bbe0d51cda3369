#include "config/Data_Areas.h"

#include "common/Integer_Text.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"

#include <algorithm>
#include <string_view>

namespace Config {

namespace {

bool Equal_Upper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

bool Integer(const Text_Cell &cell, qint64 &value)
{
    return cell.Present && Read_Integer_Text(std::string_view(cell.Text), value);
}

// The image decides a rule's kind by its function code, from the type in upper case, untrimmed:
// only the coil and input status codes move bits.
bool Is_Bit_Type(const Modbus_Row &row, Modbus_Table table)
{
    const std::string &type = row[Modbus_Attribute::Type].Text;
    if (Equal_Upper(type, "COIL STATUS"))
        return true;
    return table == Modbus_Table::Read && Equal_Upper(type, "INPUT STATUS");
}

void Find_Overlaps(Data_Area &area)
{
    // Sweep by first byte; each span meets only the spans still open when it starts.
    std::vector<std::size_t> order(area.Spans.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return area.Spans[a].First < area.Spans[b].First; });
    std::vector<std::size_t> open;
    for (std::size_t index : order) {
        const Area_Span &span = area.Spans[index];
        std::erase_if(open, [&](std::size_t o) { return area.Spans[o].Last < span.First; });
        for (std::size_t o : open) {
            const Area_Span &other = area.Spans[o];
            Area_Overlap overlap;
            overlap.Earlier = std::min(o, index);
            overlap.Later = std::max(o, index);
            overlap.First = span.First;
            overlap.Last = std::min(span.Last, other.Last);
            area.Overlaps.push_back(overlap);
        }
        open.push_back(index);
    }
    std::sort(area.Overlaps.begin(), area.Overlaps.end(), [](const Area_Overlap &a, const Area_Overlap &b) {
        return a.Later != b.Later ? a.Later < b.Later : a.Earlier < b.Earlier;
    });
}

void Map_Modbus(const std::vector<Modbus_Row> &rows, Modbus_Table table, Data_Area &area)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Modbus_Row &row = rows[i];
        if (!Modbus_Rule_Taken(row))
            continue;
        qint64 position = 0;
        qint64 npoint = 0;
        // A rule without a readable Position or NPoint stops the compile; it fills nothing.
        if (!Integer(row[Modbus_Attribute::Position], position) || !Integer(row[Modbus_Attribute::NPoint], npoint))
            continue;
        if (position < 0 || npoint < 1 || position > 0xFFFF)
            continue;
        const bool bits = Is_Bit_Type(row, table);
        qint64 bit = 0;
        if (!bits || !Integer(row[Modbus_Attribute::Bit], bit))
            bit = 0;
        const qint64 last = Modbus_Last_Byte(bits, position, npoint, bit);
        Area_Span span;
        span.Row = int(i + 1);
        span.First = int(position);
        span.Last = int(std::min<qint64>(last, 0x7FFFFFF));
        span.Mnemonic = row[Modbus_Attribute::Mnemonic].Text;
        span.Line = row.Line;
        area.Spans.push_back(std::move(span));
    }
}

void Map_DALI2(const std::vector<SetAccess_Row> &rows, Data_Area &area)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SetAccess_Row &row = rows[i];
        if (!SetAccess_Row_Taken(row))
            continue;
        // The image stores a Position that is no number, or a negative one, as 0.
        qint64 position = 0;
        if (!Integer(row[SetAccess_Attribute::Position], position) || position < 0)
            position = 0;
        if (position > 0xFFFF)
            continue; // past the page's range; its check reports it
        // Only a sensor rule reads Num Bytes; a two-byte value is the image's rule flag.
        const bool sensor = DALI2::Is_Sensor(row[SetAccess_Attribute::DeviceSensor].Text);
        qint64 bytes = 0;
        const bool two = sensor && Integer(row[SetAccess_Attribute::NumBytes], bytes) && bytes == 2;
        Area_Span span;
        span.Row = int(i + 1);
        span.First = int(position);
        span.Last = int(position) + (two ? 1 : 0);
        span.Mnemonic = row[SetAccess_Attribute::Mnemonic].Text;
        span.Line = row.Line;
        area.Spans.push_back(std::move(span));
    }
}

} // namespace

bool SetAccess_Row_Taken(const SetAccess_Row &row)
{
    const Text_Cell &enable = row[SetAccess_Attribute::Enable];
    return enable.Present && enable.Text == "Y";
}

QString Byte_Range_Text(int first, int last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

std::vector<std::size_t> Data_Area::Owners(int byte) const
{
    std::vector<std::size_t> owners;
    for (std::size_t i = 0; i < Spans.size(); ++i)
        if (Spans[i].First <= byte && byte <= Spans[i].Last)
            owners.push_back(i);
    return owners;
}

qint64 Modbus_Last_Byte(bool bits, qint64 position, qint64 npoint, qint64 bit)
{
    const qint64 last = bits ? position + (npoint + bit - 1) / 8 : position + 2 * npoint - 1;
    return std::max(last, position);
}

Data_Map Map_Data_Areas(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2)
{
    Data_Map map;
    Data_Area &input = map.Area[static_cast<std::size_t>(Area_Kind::Input)];
    input.Kind = Area_Kind::Input;
    input.Size = NByte_IN;
    input.File = "ModbusTCPM_SetAccess.xml";
    input.Table = "Modbus_Read";
    Map_Modbus(modbus.Read, Modbus_Table::Read, input);

    Data_Area &output = map.Area[static_cast<std::size_t>(Area_Kind::Output)];
    output.Kind = Area_Kind::Output;
    output.Size = NByte_OUT;
    output.File = "ModbusTCPM_SetAccess.xml";
    output.Table = "Modbus_Write";
    Map_Modbus(modbus.Write, Modbus_Table::Write, output);

    Data_Area &dali = map.Area[static_cast<std::size_t>(Area_Kind::DALI2)];
    dali.Kind = Area_Kind::DALI2;
    dali.Size = DALI2_Positions;
    dali.File = "DALI2_Access.xml";
    dali.Table = "DALI2_SetAccess_Rules";
    Map_DALI2(dali2.Rules, dali);

    for (Data_Area &area : map.Area)
        Find_Overlaps(area);
    return map;
}

} // namespace Config
