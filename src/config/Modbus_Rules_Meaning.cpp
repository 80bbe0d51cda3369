// What the gateway gets from each Modbus rule, what stops the compilation, the page's checks, and
// what a save changes in the image.
#include "config/Modbus_Rules_File.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "config/Data_Areas.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "language/UI_Texts.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Text.h"

namespace Config {

namespace V = Modbus_Vocabulary;
using A = std::size_t;

namespace {

QString Latin(const char *text)
{
    return QString::fromLatin1(text);
}

const QString &File_Name()
{
    static const QString name = Latin(V::File_Name);
    return name;
}

// What the compiler stops on for the file as a whole.
bool Stops_Compilation(File_Finding::Kind kind)
{
    return kind == File_Finding::Kind::Not_Read || kind == File_Finding::Kind::Not_Utf8 ||
           kind == File_Finding::Kind::Section_Missing;
}

// False means the text is no integer. The callers then don't use value as the row's number: strict
// stops the reading, Port goes back to its default, and the page's number gives -1.
bool Integer(const Text_Cell &cell, qint64 &value)
{
    return Read_Integer_Text(std::string_view(cell.Text), value);
}
bool Integer(const Text_View &cell, qint64 &value)
{
    return Read_Integer_Text(cell.Text.c_str(), value);
}

// The meaning of a row, whether its texts are the data's own or the loaded document's.
template <typename Row>
bool Taken(const Row &row)
{
    // An absent Enable takes the row, but one that is present and empty does not. The exact
    // comparison settles the usual text without trimming; " y " passes only through the second
    // one, which drops the blanks and ignores letter case.
    const auto &enable = row[Modbus_Attribute::Enable];
    if (!enable.Present || enable.Text == V::Yes)
        return true;
    return V::Equal_Ignoring_Case(Trimmed_View(std::string_view(enable.Text)), V::Yes);
}

// The order of the checks decides which attribute is named when several are bad: IP_Address,
// Slave_ID, Type, NPoint, Address, PollTime, MaxError, Position, then Bit. Port and Swap never
// stop a rule. A row that is not taken returns before any of its other cells is looked at, so bad
// texts in it do no harm.
template <typename Row>
Modbus_Rule_Reading Read_Rule(Modbus_Table table, const Row &row)
{
    Modbus_Rule_Reading r;
    if (!Taken(row))
        return r;
    r.Taken = true;
    // Marks r and also returns a copy, so that a check can leave the function in one statement.
    // strict ignores the copy; its callers return r, which already carries the reason.
    const auto stop = [&r](Modbus_Stop why, A attribute) {
        r.Stop = why;
        r.Attribute = attribute;
        return r;
    };
    // A required attribute as an integer; false once the reading stopped.
    const auto strict = [&](A attribute, qint64 &value) {
        const auto &cell = row[attribute];
        if (!cell.Present) {
            stop(Modbus_Stop::Missing, attribute);
            return false;
        }
        if (!Integer(cell, value)) {
            stop(Modbus_Stop::Not_Integer, attribute);
            return false;
        }
        return true;
    };

    // The address as the page's check reads it: a part outside 0 to 255 stops here rather than
    // carry into the part before it.
    const auto &ip = row[Modbus_Attribute::IP_Address];
    // Presence is tested first so that a missing attribute and an unreadable address give
    // different messages.
    if (!ip.Present)
        return stop(Modbus_Stop::Missing, Modbus_Attribute::IP_Address);
    const std::optional<IP_Parts> address = Read_IP_Address(std::string_view(ip.Text));
    if (!address)
        return stop(Modbus_Stop::Not_Address, Modbus_Attribute::IP_Address);

    // Only bit has a starting value, because a register rule may pass its reading by. The others
    // are used only after strict has returned true for them.
    qint64 slave_id, npoint, data_address, poll_time, max_error, position, bit = 0;
    if (!strict(Modbus_Attribute::Slave_ID, slave_id))
        return r;
    // Type only has to be present here. A text outside the page's list is no stop at this point;
    // Check_Modbus_Rules is where it is refused.
    if (!row[Modbus_Attribute::Type].Present)
        return stop(Modbus_Stop::Missing, Modbus_Attribute::Type);
    // The || chain ends at the first failure, so a later attribute cannot overwrite the one
    // already recorded in r.
    if (!strict(Modbus_Attribute::NPoint, npoint) || !strict(Modbus_Attribute::Address, data_address) ||
        !strict(Modbus_Attribute::PollTime, poll_time) || !strict(Modbus_Attribute::MaxError, max_error) ||
        !strict(Modbus_Attribute::Position, position))
        return r;
    // The code depends on the number of points as well as on the table and the Type text, so
    // NPoint has to be read before this line.
    const std::uint8_t code = V::Function_Code(table, row[Modbus_Attribute::Type].Text, npoint);
    // A register rule does not use its start bit: left empty, as the page leaves it, it is 0.
    const auto &bit_cell = row[Modbus_Attribute::Bit];
    // The attribute must be there even for a register rule; only its text may be empty.
    if (!bit_cell.Present)
        return stop(Modbus_Stop::Missing, Modbus_Attribute::Bit);
    // For a register rule a blank text leaves bit at 0, "3" is read as 3, and "x" still stops the
    // compilation. A bit function always needs an integer.
    if (V::Bit_Function(code) || !Trimmed_View(std::string_view(bit_cell.Text)).empty())
        if (!strict(Modbus_Attribute::Bit, bit))
            return r;

    // A Port that does not read as an integer gives the default instead of a stop. It is assigned
    // again after a failed read, so the result does not depend on what that read left in port.
    qint64 port = V::Port_Default;
    if (!Integer(row[Modbus_Attribute::Port], port))
        port = V::Port_Default;
    const std::string_view swap = row[Modbus_Attribute::Swap].Text;

    Modbus_Rule_Value &v = r.Value;
    // The casts keep only the low bits that fit the field: a Position of 65536 becomes 0 and a
    // Slave_ID of 257 becomes 1. No range is checked here; that is done in Check_Modbus_Rules.
    v.Position = std::uint16_t(position);
    v.Bit = std::uint16_t(bit);
    v.PollTime = std::uint32_t(poll_time);
    v.Slave_ID = std::uint8_t(slave_id);
    v.Function_Code = code;
    v.Address = std::uint16_t(data_address);
    v.NPoint = std::uint16_t(npoint);
    v.Port = std::uint16_t(port);
    v.IP_Address = std::uint32_t((*address)[0]) << 24 | std::uint32_t((*address)[1]) << 16 |
                   std::uint32_t((*address)[2]) << 8 | std::uint32_t((*address)[3]);
    v.MaxError = std::uint32_t(max_error);
    // The write rules compare in upper case, the read rules exactly.
    v.Swap = table == Modbus_Table::Write ? V::Equal_Ignoring_Case(swap, V::Yes) : swap == V::Yes;
    return r;
}

// row_number counts from 1, and reading must come from the same row, because the quoted text is
// taken from the cell that reading.Attribute names.
template <typename Row>
QString Stop_Message(Modbus_Table table, int row_number, const Row &row, const Modbus_Rule_Reading &reading)
{
    const QString where =
        QStringLiteral("%1: %2 row %3: ").arg(File_Name(), Latin(V::Section_Name(table))).arg(row_number);
    const QString name = Latin(V::Attribute_Name[reading.Attribute]);
    const std::string_view text_bytes = row[reading.Attribute].Text;
    const QString text = Utf8_Text(text_bytes);
    switch (reading.Stop) {
    // A reading without a stop leaves the switch and gives an empty text.
    case Modbus_Stop::None:
        break;
    case Modbus_Stop::Missing:
        return where + QStringLiteral("attribute %1 is missing").arg(name);
    case Modbus_Stop::Not_Integer:
        // Both texts go into one arg call, which fills them in a single pass. With two chained
        // calls, a "%2" inside the name or the cell text could be taken for a placeholder.
        return where + QStringLiteral("attribute %1 \"%2\" is not an integer").arg(name, text);
    case Modbus_Stop::Not_Address:
        return where +
               QStringLiteral("attribute IP_Address \"%1\" is not an address of four integers from 0 to 255").arg(text);
    }
    return {};
}

} // namespace

bool Modbus_Rule_Taken(const Modbus_Row &row)
{
    return Taken(row);
}
bool Modbus_Rule_Taken(const Modbus_Row_View &row)
{
    return Taken(row);
}

Modbus_Rule_Reading Read_Modbus_Rule(Modbus_Table table, const Modbus_Row &row)
{
    return Read_Rule(table, row);
}
Modbus_Rule_Reading Read_Modbus_Rule(Modbus_Table table, const Modbus_Row_View &row)
{
    return Read_Rule(table, row);
}

QString Modbus_Stop_Message(Modbus_Table table, int row_number, const Modbus_Row &row,
                            const Modbus_Rule_Reading &reading)
{
    return Stop_Message(table, row_number, row, reading);
}
QString Modbus_Stop_Message(Modbus_Table table, int row_number, const Modbus_Row_View &row,
                            const Modbus_Rule_Reading &reading)
{
    return Stop_Message(table, row_number, row, reading);
}

QString Modbus_Too_Many_Message()
{
    // The second arg fills both places marked %2.
    return QStringLiteral("%1: more than %2 enabled rules in Modbus_Read and Modbus_Write; the image holds %2")
        .arg(File_Name())
        .arg(Modbus_Records);
}

// The first stopping finding in the report's order wins; other findings are passed over.
QString Modbus_File_Stop(const File_Report &report)
{
    for (const File_Finding &finding : report.Findings)
        if (Stops_Compilation(finding.What))
            return finding.Text;
    return {};
}

Problems Modbus_Compile_Stops(const Modbus_Rules_Data &data, const File_Report &report)
{
    Problems problems;
    const auto add = [&](const QString &table, int row, const QString &column, int line, const QString &message) {
        Problem p;
        p.File = File_Name();
        p.Table = table;
        p.Row = row;
        p.Column = column;
        p.Line = line;
        p.Message = message;
        problems.append(p);
    };
    for (const File_Finding &finding : report.Findings)
        if (Stops_Compilation(finding.What)) {
            // Row 0 marks a problem of the file as a whole; rules are numbered from 1.
            add(finding.Table, 0, finding.Column, finding.Line, finding.Text);
            return problems; // the compiler reads no rule then
        }
    std::size_t taken = 0;
    bool too_many = false;
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        const std::vector<Modbus_Row> &rows = data.Rows(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Modbus_Rule_Reading reading = Read_Modbus_Rule(table, rows[i]);
            if (!reading.Taken)
                continue;
            // Tested before counting, so 1024 rules pass and the next taken one is reported. The
            // count runs on from the read table: with 1000 taken read rules, the 25th taken write
            // rule is the one named. Later taken rules add nothing, not even their own stops.
            if (taken == Modbus_Records) {
                if (!too_many)
                    add(Latin(V::Section_Name(table)), int(i + 1), {}, rows[i].Line, Modbus_Too_Many_Message());
                too_many = true;
                continue;
            }
            // A rule that stops still uses up one of the records, so it counts towards the limit.
            ++taken;
            if (reading.Stop != Modbus_Stop::None)
                add(Latin(V::Section_Name(table)), int(i + 1), Latin(V::Attribute_Name[reading.Attribute]),
                    rows[i].Line, Modbus_Stop_Message(table, int(i + 1), rows[i], reading));
        }
    }
    return problems;
}

// ---- the page's checks ----

namespace {

// Upper limit for PollTime and MaxError; it fits the 32-bit fields of the record, so a checked
// value is not cut.
constexpr qint64 Max_Time = 100000000;

// The texts of the eleven checks; the write table's come eleven entries after the read table's.
enum Check_Text {
    // The numbers run on by one from here, T_Last_Byte being 1149, and the write table uses 1150
    // to 1160. The order must match the text table, and a new entry would also change the offset
    // of 11 in Check_Modbus_Rules.
    T_IP_Address = 1139,
    T_Port,
    T_Slave_ID,
    T_Type,
    T_Address,
    T_NPoint,
    T_PollTime,
    T_MaxError,
    T_Position,
    T_Bit,
    T_Last_Byte,
};

} // namespace

// Each failed check moves on to the next row, so a row gives at most one problem. The order
// matters too: Type comes before NPoint, whose limit depends on it, and the last byte is worked
// out only from values that have passed.
Problems Check_Modbus_Rules(const Modbus_Rules_Data &data, const UI_Texts &texts, int nbyte_in, int nbyte_out)
{
    Problems problems;
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        const bool read = table == Modbus_Table::Read;
        const int area_size = read ? nbyte_in : nbyte_out;
        const int text_offset = read ? 0 : 11;
        const std::vector<Modbus_Row> &rows = data.Rows(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Modbus_Row &row = rows[i];
            if (!Modbus_Rule_Taken(row))
                continue;
            const int row_number = int(i + 1);
            const auto fail = [&](A attribute, int text, const QString &limit = QString()) {
                Problem p;
                p.File = File_Name();
                p.Table = Latin(V::Section_Name(table));
                p.Row = row_number;
                p.Column = Latin(V::Attribute_Name[attribute]);
                p.Line = row.Line;
                p.Text_Number = text + text_offset;
                // The line is the common opening, the row number, the text of the check and, for
                // NPoint and Position, the limit that applies to this row.
                p.Message = texts.Text(1138) + QString::number(row_number) + texts.Text(p.Text_Number) + limit;
                problems.append(p);
            };
            // -1 stands for a text that is not an integer. This works because each range below
            // starts at 0 or 1, so a new check that allows negative values could not use it.
            const auto number = [&](A attribute) {
                qint64 value;
                return Integer(row[attribute], value) ? value : -1;
            };
            const auto in = [](qint64 value, qint64 low, qint64 high) { return value >= low && value <= high; };

            if (!Read_IP_Address(std::string_view(row[Modbus_Attribute::IP_Address].Text))) {
                fail(Modbus_Attribute::IP_Address, T_IP_Address);
                continue;
            }
            // Stricter than the compilation, which would put the default in place of a Port that
            // is not an integer.
            if (!in(number(Modbus_Attribute::Port), 0, 65535)) {
                fail(Modbus_Attribute::Port, T_Port);
                continue;
            }
            if (!in(number(Modbus_Attribute::Slave_ID), 1, 247)) {
                fail(Modbus_Attribute::Slave_ID, T_Slave_ID);
                continue;
            }
            const V::Type_Entry *type = V::Find_Type(table, row[Modbus_Attribute::Type].Text);
            if (type == nullptr) {
                fail(Modbus_Attribute::Type, T_Type);
                continue;
            }
            if (!in(number(Modbus_Attribute::Address), 0, 65535)) {
                fail(Modbus_Attribute::Address, T_Address);
                continue;
            }
            const bool bits = type->Bits;
            // A read may ask for 2000 bits or 125 registers, a write may send 1968 bits or 123
            // registers: the most one Modbus request allows.
            const qint64 npoint_limit = read ? (bits ? 2000 : 125) : (bits ? 1968 : 123);
            const qint64 npoint = number(Modbus_Attribute::NPoint);
            if (!in(npoint, 1, npoint_limit)) {
                fail(Modbus_Attribute::NPoint, T_NPoint, QString::number(npoint_limit));
                continue;
            }
            // A read rule needs a poll time of at least 1; a write rule may have 0.
            if (!in(number(Modbus_Attribute::PollTime), read ? 1 : 0, Max_Time)) {
                fail(Modbus_Attribute::PollTime, T_PollTime);
                continue;
            }
            if (!in(number(Modbus_Attribute::MaxError), 0, Max_Time)) {
                fail(Modbus_Attribute::MaxError, T_MaxError);
                continue;
            }
            const qint64 position = number(Modbus_Attribute::Position);
            // Positions count from 0, so the last one allowed is one less than the size of the
            // table's own area, and that number is shown in the message.
            if (!in(position, 0, area_size - 1)) {
                fail(Modbus_Attribute::Position, T_Position, QString::number(area_size - 1));
                continue;
            }
            // A register rule may leave its start bit empty (0); otherwise it is a bit 0 to 7.
            const bool no_bit = !bits && Trimmed_View(std::string_view(row[Modbus_Attribute::Bit].Text)).empty();
            const qint64 bit = no_bit ? 0 : number(Modbus_Attribute::Bit);
            if (!in(bit, 0, 7)) {
                fail(Modbus_Attribute::Bit, T_Bit);
                continue;
            }
            // The start byte is inside the area by now, but the points that follow it may run past
            // the end. The problem is filed under Position, with a text of its own.
            const qint64 last_byte = Modbus_Last_Byte(bits, position, npoint, bit);
            if (last_byte >= area_size)
                fail(Modbus_Attribute::Position, T_Last_Byte);
        }
    }
    return problems;
}

// ---- what saving changes ----

namespace {

// The compilation's outcome for the Modbus file, rule by rule.
struct Image_Reading
{
    // The first message that stops the compilation; empty when the rules compile.
    QString Stop;
    // Index 0 is the read table, 1 the write table. Rows that are not taken have an entry too, so
    // entry i belongs to row i + 1.
    std::vector<Modbus_Rule_Reading> Rules[2];
};

// Takes the rules in the same order and with the same limit as Modbus_Compile_Stops, but keeps
// only the first stop and knows nothing of the file's findings. The two must stay in step.
Image_Reading Read_Image(const Modbus_Rules_Data &data)
{
    Image_Reading image;
    std::size_t taken = 0;
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        const std::vector<Modbus_Row> &rows = data.Rows(table);
        std::vector<Modbus_Rule_Reading> &rules = image.Rules[table == Modbus_Table::Read ? 0 : 1];
        rules.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rules.push_back(Read_Modbus_Rule(table, rows[i]));
            if (!rules.back().Taken || !image.Stop.isEmpty())
                continue;
            // Compares the count before raising it, so the 1025th taken rule sets the message. The
            // limit is tested before the rule's own stop, which is therefore not reported for that
            // rule.
            if (taken++ == Modbus_Records)
                image.Stop = Modbus_Too_Many_Message();
            else if (rules.back().Stop != Modbus_Stop::None)
                image.Stop = Modbus_Stop_Message(table, int(i + 1), rows[i], rules.back());
        }
    }
    return image;
}

// Each arg call fills the lowest placeholder left, so the calls must stay in the order %1 to %14.
QString Describe(const Modbus_Rule_Value &v)
{
    return QStringLiteral("%1.%2.%3.%4:%5 slave %6, function %7, address %8, %9 points, position %10 bit %11, "
                          "poll %12, max error %13%14")
        .arg(v.IP_Address >> 24)
        .arg(v.IP_Address >> 16 & 255)
        .arg(v.IP_Address >> 8 & 255)
        .arg(v.IP_Address & 255)
        .arg(v.Port)
        .arg(v.Slave_ID)
        .arg(v.Function_Code)
        .arg(v.Address)
        .arg(v.NPoint)
        .arg(v.Position)
        .arg(v.Bit)
        .arg(v.PollTime)
        .arg(v.MaxError)
        .arg(v.Swap ? QStringLiteral(", swapped") : QString());
}

} // namespace

// Rows are compared by their place, not by their content. If the first of three different rules is
// deleted, rows 1 and 2 are shown as changed and row 3 as lost.
QStringList Modbus_Image_Changes(const Modbus_Rules_Data &before, const Modbus_Rules_Data &after)
{
    const Image_Reading old_image = Read_Image(before);
    const Image_Reading new_image = Read_Image(after);
    if (!old_image.Stop.isEmpty() || !new_image.Stop.isEmpty()) {
        // This holds even when the two reasons differ; a save that only replaces one stop with
        // another gives an empty list.
        if (!old_image.Stop.isEmpty() && !new_image.Stop.isEmpty())
            return {}; // no image either way
        if (!old_image.Stop.isEmpty())
            return {QStringLiteral("the compilation stops today (%1); after saving it does not").arg(old_image.Stop)};
        return {QStringLiteral("after saving the compilation stops: %1").arg(new_image.Stop)};
    }
    // From here on neither side stops, so each taken rule has a complete Value to compare.
    QStringList changes;
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        const int t = table == Modbus_Table::Read ? 0 : 1;
        const std::vector<Modbus_Rule_Reading> &old_rules = old_image.Rules[t];
        const std::vector<Modbus_Rule_Reading> &new_rules = new_image.Rules[t];
        for (std::size_t i = 0; i < std::max(old_rules.size(), new_rules.size()); ++i) {
            // The index is tested first: a row beyond the end of the shorter table counts as not
            // taken, just like a disabled one.
            const bool was = i < old_rules.size() && old_rules[i].Taken;
            const bool is = i < new_rules.size() && new_rules[i].Taken;
            // Edits to a row that is disabled before and after don't reach the image and are not
            // listed.
            if (!was && !is)
                continue;
            const QString where = QStringLiteral("%1 row %2: ").arg(Latin(V::Section_Name(table))).arg(i + 1);
            // Disabling a rule reads the same as deleting the last row, since either way the image
            // no longer holds it.
            if (was && !is)
                changes << where + QStringLiteral("the gateway loses the rule");
            else if (!was)
                changes << where + QStringLiteral("the gateway gets a new rule");
            else if (!(old_rules[i].Value == new_rules[i].Value))
                changes << where + Describe(old_rules[i].Value) + QStringLiteral(" becomes ") +
                               Describe(new_rules[i].Value);
        }
    }
    return changes;
}

} // namespace Config
