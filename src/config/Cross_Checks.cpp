#include "config/Cross_Checks.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"
#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace Config {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool Integer(const Text_Cell &cell, qint64 &value)
{
    return cell.Present && Read_Integer_Text(std::string_view(cell.Text), value);
}

QString N(qint64 number)
{
    return QString::number(number);
}

QString Utf8(const std::string &text)
{
    return Utf8_Text(text);
}

Problem Make(Severity level, const char *file, const char *table, int row, const char *column, int line,
             int text_number, QString message)
{
    Problem problem;
    problem.Level = level;
    problem.File = QLatin1String(file);
    problem.Table = QLatin1String(table);
    problem.Row = row;
    problem.Column = QLatin1String(column);
    problem.Line = line;
    problem.Text_Number = text_number;
    problem.Message = std::move(message);
    return problem;
}

// "2, 4-6, 9": rows in ascending order.
QString Row_List(const std::vector<int> &rows)
{
    QStringList parts;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        parts << Byte_Range_Text(rows[i], rows[j]);
        i = j + 1;
    }
    return parts.join(QLatin1String(", "));
}

constexpr const char *DALI2_File = "DALI2_Access.xml";
constexpr const char *Functions_Table = "DALI2_Functions_Rules";
constexpr const char *Rules_Table = "DALI2_SetAccess_Rules";
constexpr const char *Modbus_File = "ModbusTCPM_SetAccess.xml";
// Function records 1..255 follow the empty record 0.
constexpr std::size_t Function_Records = 255;

bool Has_Content(const Function_Row &row)
{
    return !Trimmed(row[Function_Attribute::Function].Text).empty();
}

// The number the image stores in the one byte of Next_Function.
int Next_Of(const Function_Row &row)
{
    qint64 next = 0;
    if (!Integer(row[Function_Attribute::Next_Function], next))
        next = 0;
    return int(next & 0xFF);
}

} // namespace

QString Fill_Places(QString text, std::initializer_list<QString> values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype d = text.indexOf(QLatin1String("%d"), from);
        const qsizetype s = text.indexOf(QLatin1String("%s"), from);
        qsizetype at = d < 0 ? s : (s < 0 ? d : std::min(d, s));
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

Problems Check_Data_Areas(const Data_Map &map, const UI_Texts &texts)
{
    Problems problems;
    for (const Data_Area &area : map.Area) {
        const bool dali2 = area.Kind == Area_Kind::DALI2;
        for (const Area_Span &span : area.Spans) {
            if (span.Last < area.Size || span.First >= area.Size)
                continue; // a Position past the end is the page's own error
            problems << Make(dali2 ? Severity::Warning : Severity::Error, area.File, area.Table, span.Row,
                             area.Position_Column, span.Line, Check_Text::Past_End,
                             Fill_Places(texts.Text(Check_Text::Past_End),
                                         {N(span.Row), Byte_Range_Text(area.Size, span.Last), N(area.Size)}));
        }
        for (const Area_Overlap &overlap : area.Overlaps) {
            const Area_Span &earlier = area.Spans[overlap.Earlier];
            const Area_Span &later = area.Spans[overlap.Later];
            problems << Make(Severity::Warning, area.File, area.Table, later.Row, area.Position_Column, later.Line,
                             Check_Text::Overlap,
                             Fill_Places(texts.Text(Check_Text::Overlap),
                                         {N(earlier.Row), N(later.Row), Byte_Range_Text(overlap.First, overlap.Last)}));
        }
    }
    return problems;
}

Problems Check_Functions(const DALI2_Access_Data &dali2, const UI_Texts &texts)
{
    Problems problems;
    const std::vector<Function_Row> &functions = dali2.Functions;
    const int count = int(std::min(functions.size(), Function_Records));
    const auto row_of = [&](int k) -> const Function_Row & { return functions[std::size_t(k - 1)]; };
    const auto empty_function = [&](int k) { return k > count || !Has_Content(row_of(k)); };
    const QString empty_text = texts.Text(Check_Text::Empty_Function);

    std::vector<bool> reached(std::size_t(count) + 1, false);
    std::vector<int> starts;

    // The rules' first functions.
    for (std::size_t i = 0; i < dali2.Rules.size(); ++i) {
        const SetAccess_Row &rule = dali2.Rules[i];
        if (!SetAccess_Row_Taken(rule))
            continue;
        const std::int64_t number = DALI2::Function_Number(rule[SetAccess_Attribute::Function].Text);
        if (number <= 0)
            continue;
        const int k = int(std::min<std::int64_t>(number, 0x7FFFFFFF));
        if (empty_function(k)) {
            problems << Make(Severity::Warning, DALI2_File, Rules_Table, int(i + 1), "Function", rule.Line,
                             Check_Text::Empty_Function, Fill_Places(empty_text, {N(k)}));
            continue;
        }
        starts.push_back(k);
    }

    // Each function's next: past the table, into an empty function, or on.
    for (int k = 1; k <= count; ++k) {
        const Function_Row &row = row_of(k);
        if (!Has_Content(row))
            continue;
        const int next = Next_Of(row);
        if (next == 0)
            continue;
        if (next > count)
            problems << Make(Severity::Error, DALI2_File, Functions_Table, k, "Next_Function", row.Line,
                             Check_Text::Chain_Past_Table,
                             Fill_Places(texts.Text(Check_Text::Chain_Past_Table), {N(next), N(count)}));
        else if (!Has_Content(row_of(next)))
            problems << Make(Severity::Warning, DALI2_File, Functions_Table, k, "Next_Function", row.Line,
                             Check_Text::Empty_Function, Fill_Places(empty_text, {N(next)}));
    }

    // Loops: each chain followed once; a function met again on the walk that is still open closes a
    // loop, reported once, on its smallest function.
    std::vector<int> state(std::size_t(count) + 1, 0); // 0 unseen, 1 on the current walk, 2 done
    for (int start = 1; start <= count; ++start) {
        if (state[std::size_t(start)] != 0)
            continue;
        std::vector<int> walk;
        int k = start;
        while (k >= 1 && k <= count && state[std::size_t(k)] == 0) {
            state[std::size_t(k)] = 1;
            walk.push_back(k);
            k = Next_Of(row_of(k));
        }
        if (k >= 1 && k <= count && state[std::size_t(k)] == 1) {
            const auto from = std::find(walk.begin(), walk.end(), k);
            std::vector<int> loop(from, walk.end());
            const auto smallest = std::min_element(loop.begin(), loop.end());
            std::rotate(loop.begin(), smallest, loop.end());
            QStringList chain;
            for (int member : loop)
                chain << N(member);
            chain << N(loop.front());
            problems << Make(Severity::Error, DALI2_File, Functions_Table, loop.front(), "Next_Function",
                             row_of(loop.front()).Line, Check_Text::Chain_Loop,
                             Fill_Places(texts.Text(Check_Text::Chain_Loop),
                                         {N(loop.front()), chain.join(QStringLiteral(" \u2192 "))}));
        }
        for (int member : walk)
            state[std::size_t(member)] = 2;
    }

    // What the rules reach through the chains.
    for (int k : starts) {
        while (k >= 1 && k <= count && !reached[std::size_t(k)]) {
            reached[std::size_t(k)] = true;
            k = Next_Of(row_of(k));
        }
    }

    for (int k = 1; k <= count; ++k) {
        const Function_Row &row = row_of(k);
        if (!Has_Content(row))
            continue;
        if (!reached[std::size_t(k)])
            problems << Make(Severity::Note, DALI2_File, Functions_Table, k, "Function", row.Line,
                             Check_Text::Unreached_Function,
                             Fill_Places(texts.Text(Check_Text::Unreached_Function), {N(k)}));
        const Text_Cell &val = row[Function_Attribute::Val];
        if (Trimmed(val.Text).empty())
            continue;
        qint64 value = 0;
        const bool number = Integer(val, value);
        if (number && value >= 0 && value <= 255)
            continue;
        problems << Make(
            Severity::Warning, DALI2_File, Functions_Table, k, "Val", row.Line, Check_Text::Brightness,
            Fill_Places(texts.Text(Check_Text::Brightness), {Utf8(val.Text), N(number ? (value & 0xFF) : 0)}));
    }
    return problems;
}

Problems Check_Same_Registers(const Modbus_Rules_Data &modbus, const UI_Texts &texts)
{
    struct Poll
    {
        std::uint32_t Address_Key;
        qint64 Port;
        qint64 Slave;
        int Family;
        qint64 First;
        qint64 Last;
        int Row;
    };
    Problems problems;
    for (const Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        const std::vector<Modbus_Row> &rows = modbus.Rows(table);
        const bool read = table == Modbus_Table::Read;
        std::vector<Poll> polls;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Modbus_Row &row = rows[i];
            if (!Modbus_Rule_Taken(row))
                continue;
            const std::optional<IP_Parts> ip =
                Read_IP_Address(std::string_view(row[Modbus_Attribute::IP_Address].Text));
            qint64 slave = 0, address = 0, npoint = 0, port = 502;
            if (!ip || !Integer(row[Modbus_Attribute::Slave_ID], slave) ||
                !Integer(row[Modbus_Attribute::Address], address) || !Integer(row[Modbus_Attribute::NPoint], npoint) ||
                npoint < 1)
                continue;
            if (!Integer(row[Modbus_Attribute::Port], port))
                port = 502;
            // Coils and registers are separate spaces; the write codes for one and many points
            // reach the same ones.
            QString type = QString::fromUtf8(row[Modbus_Attribute::Type].Text.c_str()).toUpper();
            int family = 0;
            if (type == QLatin1String("COIL STATUS"))
                family = 1;
            else if (read && type == QLatin1String("INPUT STATUS"))
                family = 2;
            else if (type == QLatin1String("HOLDING REGISTER"))
                family = 3;
            else if (read && type == QLatin1String("INPUT REGISTER"))
                family = 4;
            if (family == 0)
                continue;
            const IP_Parts &p = *ip;
            const std::uint32_t key =
                std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
            polls.push_back({key, port & 0xFFFF, slave & 0xFF, family, address, address + npoint - 1, int(i + 1)});
        }
        std::stable_sort(polls.begin(), polls.end(), [](const Poll &a, const Poll &b) {
            return std::tie(a.Address_Key, a.Port, a.Slave, a.Family, a.First) <
                   std::tie(b.Address_Key, b.Port, b.Slave, b.Family, b.First);
        });
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < polls.size(); ++i) {
            const Poll &poll = polls[i];
            std::erase_if(open, [&](std::size_t o) {
                const Poll &other = polls[o];
                return std::tie(other.Address_Key, other.Port, other.Slave, other.Family) !=
                           std::tie(poll.Address_Key, poll.Port, poll.Slave, poll.Family) ||
                       other.Last < poll.First;
            });
            for (std::size_t o : open) {
                const Poll &other = polls[o];
                const int earlier = std::min(other.Row, poll.Row);
                const int later = std::max(other.Row, poll.Row);
                const std::size_t earlier_index = earlier == poll.Row ? i : o;
                const std::size_t later_index = earlier == poll.Row ? o : i;
                const Poll &e = polls[earlier_index];
                const Poll &l = polls[later_index];
                const Modbus_Row &row = rows[std::size_t(later - 1)];
                const qint64 first = std::max(e.First, l.First);
                const qint64 last = std::min(e.Last, l.Last);
                Problem problem = Make(
                    Severity::Note, Modbus_File, read ? "Modbus_Read" : "Modbus_Write", later, "Address", row.Line,
                    Check_Text::Same_Registers,
                    Fill_Places(texts.Text(Check_Text::Same_Registers),
                                {N(earlier), N(later), Utf8(std::string(Trimmed(row[Modbus_Attribute::Type].Text))),
                                 first == last ? N(first) : QStringLiteral("%1-%2").arg(first).arg(last),
                                 Utf8(std::string(Trimmed(row[Modbus_Attribute::IP_Address].Text))), N(l.Slave)}));
                problems << problem;
            }
            open.push_back(i);
        }
    }
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return std::tie(a.Table, a.Row) < std::tie(b.Table, b.Row);
    });
    return problems;
}

Problems Check_Disabled_Rows(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2, const UI_Texts &texts)
{
    Problems problems;
    const auto note = [&](const char *file, const char *table, const std::vector<int> &rows, int line) {
        if (rows.empty())
            return;
        problems << Make(Severity::Note, file, table, rows.front(), "Enable", line, Check_Text::Disabled_Rows,
                         Fill_Places(texts.Text(Check_Text::Disabled_Rows), {N(qint64(rows.size())), Row_List(rows)}));
    };
    const auto holds_data = [](const auto &row, std::size_t enable_column) {
        for (std::size_t c = 0; c < row.Cell.size(); ++c)
            if (c != enable_column && !Trimmed(row.Cell[c].Text).empty())
                return true;
        return false;
    };
    for (const Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        std::vector<int> rows;
        int line = 0;
        const std::vector<Modbus_Row> &table_rows = modbus.Rows(table);
        for (std::size_t i = 0; i < table_rows.size(); ++i)
            if (!Modbus_Rule_Taken(table_rows[i]) && holds_data(table_rows[i], Modbus_Attribute::Enable)) {
                if (rows.empty())
                    line = table_rows[i].Line;
                rows.push_back(int(i + 1));
            }
        note(Modbus_File, table == Modbus_Table::Read ? "Modbus_Read" : "Modbus_Write", rows, line);
    }
    std::vector<int> rows;
    int line = 0;
    for (std::size_t i = 0; i < dali2.Rules.size(); ++i)
        if (!SetAccess_Row_Taken(dali2.Rules[i]) && holds_data(dali2.Rules[i], SetAccess_Attribute::Enable)) {
            if (rows.empty())
                line = dali2.Rules[i].Line;
            rows.push_back(int(i + 1));
        }
    note(DALI2_File, Rules_Table, rows, line);
    return problems;
}

Problems Check_Across(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2, const UI_Texts &texts)
{
    Problems problems = Check_Data_Areas(Map_Data_Areas(modbus, dali2), texts);
    problems << Check_Functions(dali2, texts);
    problems << Check_Same_Registers(modbus, texts);
    problems << Check_Disabled_Rows(modbus, dali2, texts);
    return problems;
}

} // namespace Config
