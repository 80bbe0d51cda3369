/*
 * Works out which bytes of each data area the rules occupy and where they collide. Map_Data_Areas
 * sets up the three areas, turns the rule tables into Area_Spans, and only then cuts each area
 * into runs. Cover_Runs does the cutting in one sweep over the sorted starts with a heap of open
 * ends, and Find_Overlaps keeps the runs that two spans or more share. Items in runs and overlaps
 * are indices into Spans, so its order must not change afterwards.
 */
#include "config/Data_Areas.h"

#include "common/Integer_Text.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string_view>

namespace Config {

namespace {

bool Integer(const Text_Cell &cell, qint64 &value)
{
    return cell.Present && Read_Integer_Text(std::string_view(cell.Text), value);
}

// The image decides a rule's kind by its function code, from the type in upper case, untrimmed:
// only the coil and input status codes move bits.
bool Is_Bit_Type(const Modbus_Row &row, Modbus_Table table)
{
    // A Type with no entry in the table counts as registers, two bytes a point.
    const Modbus_Vocabulary::Type_Entry *entry = Modbus_Vocabulary::Find_Type(table, row[Modbus_Attribute::Type].Text);
    return entry != nullptr && entry->Bits;
}

void Find_Overlaps(Data_Area &area)
{
    std::vector<std::pair<qint64, qint64>> items;
    items.reserve(area.Spans.size());
    for (const Area_Span &span : area.Spans)
        items.emplace_back(span.First, span.Last);
    area.Runs = Cover_Runs(items, true);
    // Without any span end is 0 and the whole area becomes one free run. In an area of 128 bytes
    // whose last span ends at byte 9, the run 10-127 is added; a span that reaches byte 127 or
    // further leaves nothing to add.
    const qint64 end = area.Runs.empty() ? 0 : area.Runs.back().Last + 1;
    if (end < area.Size)
        area.Runs.push_back({end, area.Size - 1, {}});
    for (const Cover_Run &run : area.Runs)
        if (run.Items.size() > 1)
            area.Overlaps.push_back({int(run.First), int(run.Last), run.Items});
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
        // Registers have no start bit, and a Bit that cannot be read counts as 0.
        if (!bits || !Integer(row[Modbus_Attribute::Bit], bit))
            bit = 0;
        const qint64 last = Modbus_Last_Byte(bits, position, npoint, bit);
        Area_Span span;
        // Skipped rows are counted too, so this is the row in the table and not the place in
        // Spans.
        span.Row = int(i + 1);
        span.First = int(position);
        // NPoint has no upper bound here, so the end is cut before it is narrowed to int.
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
        // A two-byte sensor value at position 20 gives 20-21; every other rule there gives 20-20.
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

// Steps from one place where the set of open items changes to the next and closes a run there.
// Items 0-3, 2-5 and 4-7 give 0-1 for the first alone, 2-5 shared by all three, and 6-7 for the
// third alone. No item may end before it starts.
std::vector<Cover_Run> Cover_Runs(const std::vector<std::pair<qint64, qint64>> &items, bool from_zero)
{
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].first < items[b].first; });

    // The items open at the sweep's place, the one that ends first on top.
    using End = std::pair<qint64, std::size_t>;
    std::priority_queue<End, std::vector<End>, std::greater<End>> open;
    std::vector<Cover_Run> runs;
    Cover_Run run; // the run being built: its first place, and its items
    run.First = from_zero || order.empty() ? 0 : items[order.front()].first;
    std::size_t next = 0;
    std::vector<std::size_t> starters;
    while (next < order.size() || !open.empty()) {
        // The next place where an item starts or the place after one ends.
        qint64 at = next < order.size() ? items[order[next]].first : open.top().first + 1;
        if (!open.empty())
            at = std::min(at, open.top().first + 1);
        // Taken before the pops and pushes below change the heap: these tell how the run now
        // ending was filled.
        const bool was_shared = open.size() > 1;
        const std::size_t alone = open.size() == 1 ? open.top().second : 0;
        const bool had_alone = open.size() == 1;
        while (!open.empty() && open.top().first < at)
            open.pop();
        starters.clear();
        for (; next < order.size() && items[order[next]].first == at; ++next) {
            starters.push_back(order[next]);
            open.push({items[order[next]].second, order[next]});
        }
        if (was_shared && open.size() > 1) {
            // Still filled twice or more: the same shared run, with the items that start here.
            run.Items.insert(run.Items.end(), starters.begin(), starters.end());
            continue;
        }
        // No run is cut when an item starts right at the first place. With from_zero and a first
        // item at 5, this cuts the free run 0-4.
        if (at > run.First) {
            run.Last = at - 1;
            std::sort(run.Items.begin(), run.Items.end());
            runs.push_back(std::move(run));
        }
        run = Cover_Run{};
        run.First = at;
        if (open.size() == 1) {
            run.Items.push_back(open.top().second);
        } else if (open.size() > 1) {
            // At most one item was open before, so the new shared run holds that one, if it
            // reaches this place, and those that start here.
            if (had_alone && items[alone].second >= at)
                run.Items.push_back(alone);
            run.Items.insert(run.Items.end(), starters.begin(), starters.end());
        }
    }
    // The run still in hand is the free one behind the last item; it is not returned, and
    // Find_Overlaps adds the area's tail itself.
    return runs;
}

bool SetAccess_Row_Taken(const SetAccess_Row &row)
{
    const Text_Cell &enable = row[SetAccess_Attribute::Enable];
    // A missing Enable leaves the rule out, and so do "y" and "Y ".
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
    // Ten bit points from bit 7 at position 10 reach (10 + 7 - 1) / 8 = 2 bytes further, to 12;
    // three registers at position 10 end at 15.
    const qint64 last = bits ? position + (npoint + bit - 1) / 8 : position + 2 * npoint - 1;
    // A negative Bit could put the end before the start, which the sweep in Cover_Runs does not
    // allow.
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
