/*
 * Finds problems that show only when rows are compared with one another or with the areas and
 * chains they point into. Check_Across lays the rules over the data areas, then runs the checks of
 * areas, function chains, shared registers and disabled rows, and appends their problems in that
 * order. The checks keep no state between calls: they read the tables, build local lists and
 * return Problems whose message comes from UI_Texts through Fill_Places. Rows are counted from 1
 * in problems and from 0 in the vectors, so most steps convert between the two.
 */
#include "config/Cross_Checks.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace Config {

namespace {

// The result is a view into the caller's text, so that text must outlive it. Text made only of
// blanks gives an empty view, which the checks below take as an empty cell.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// False for an absent cell as well as for text that is no integer. Callers set their own default
// again after a failure instead of relying on what value then holds.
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

// row is the table row counted from 1 and line the line in the XML file. text_number is more than
// a label: Check_Configuration compares it to leave out a problem that a page check has already
// reported on the same row.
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
    // Rows 2, 4, 5, 6, 9: j stays on 2, then runs from 4 to 6, then stays on 9, which gives three
    // parts. The rows must be ascending without duplicates, since only a step of exactly one
    // extends a run.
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

// The Function cell alone decides: a row with a blank Function counts as empty even when its other
// cells are filled.
bool Has_Content(const Function_Row &row)
{
    return !Trimmed(row[Function_Attribute::Function].Text).empty();
}

// The number the image stores in the one byte of Next_Function.
int Next_Of(const Function_Row &row)
{
    // A missing or unreadable number counts as 0, which ends the chain. Others keep their low
    // byte: 257 leads to function 1, -1 to 255, and 256 becomes 0 and ends the chain too.
    qint64 next = 0;
    if (!Integer(row[Function_Attribute::Next_Function], next))
        next = 0;
    return int(next & 0xFF);
}

} // namespace

// Fills whichever of "%d" and "%s" comes next, so one list of strings serves both kinds of place.
// Surplus values are ignored and surplus places stay in the text as they are.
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
        // The search goes on behind the inserted value, so a "%d" inside a cell's own text is not
        // taken for a place and filled by the next value.
        from = at + value.size();
    }
    return text;
}

QString Overlap_Text(const Data_Area &area, const Area_Overlap &overlap, const UI_Texts &texts)
{
    // overlap.Spans holds indexes into area.Spans, not row numbers, so they are translated first.
    // Row_List joins neighbours only if the translated rows ascend.
    std::vector<int> rows;
    rows.reserve(overlap.Spans.size());
    for (std::size_t s : overlap.Spans)
        rows.push_back(area.Spans[s].Row);
    return Fill_Places(texts.Text(Check_Text::Overlap), {Row_List(rows), Byte_Range_Text(overlap.First, overlap.Last)});
}

Problems Check_Data_Areas(const Data_Map &map, const UI_Texts &texts)
{
    Problems problems;
    for (const Data_Area &area : map.Area) {
        const bool dali2 = area.Kind == Area_Kind::DALI2;
        for (const Area_Span &span : area.Spans) {
            // With a Size of 100, a span 98-101 is reported for bytes 100-101. A span 90-99 fits,
            // and one that starts at 100 is left to the page check.
            if (span.Last < area.Size || span.First >= area.Size)
                continue; // a Position past the end is the page's own error
            problems << Make(dali2 ? Severity::Warning : Severity::Error, area.File, area.Table, span.Row,
                             area.Position_Column, span.Line, Check_Text::Past_End,
                             Fill_Places(texts.Text(Check_Text::Past_End),
                                         {N(span.Row), Byte_Range_Text(area.Size, span.Last), N(area.Size)}));
        }
        // One warning for each run of bytes that two rules or more fill, on the second of its rows.
        for (const Area_Overlap &overlap : area.Overlaps) {
            // An overlap has to name at least two spans, because index 1 is read without a test.
            const Area_Span &second = area.Spans[overlap.Spans[1]];
            problems << Make(Severity::Warning, area.File, area.Table, second.Row, area.Position_Column, second.Line,
                             Check_Text::Overlap, Overlap_Text(area, overlap, texts));
        }
    }
    return problems;
}

// Works in passes over the same table: the rules' first functions, the direct successors, loops,
// and finally what the rules reach. Function numbers count from 1 and are kept in 1..count before
// a row is looked up; 0 stands for the end of a chain.
Problems Check_Functions(const DALI2_Access_Data &dali2, const UI_Texts &texts)
{
    Problems problems;
    const std::vector<Function_Row> &functions = dali2.Functions;
    // Rows after the 255th take no part, either as functions or as targets of a chain. An empty
    // table gives 0, and the loops over functions then do nothing.
    const int count = int(std::min(functions.size(), Function_Records));
    const auto row_of = [&](int k) -> const Function_Row & { return functions[std::size_t(k - 1)]; };
    // The comparison with count must come first: it keeps row_of from indexing past the table.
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
        // Clamped before narrowing to int; otherwise a number such as 4294967297 could turn into 1
        // and pass for an existing function.
        const int k = int(std::min<std::int64_t>(number, 0x7FFFFFFF));
        // A number past the table is reported here with the same text as an empty row.
        // Check_Configuration drops it where a page check has already reported that function as an
        // error.
        if (empty_function(k)) {
            problems << Make(Severity::Warning, DALI2_File, Rules_Table, int(i + 1), "Function", rule.Line,
                             Check_Text::Empty_Function, Fill_Places(empty_text, {N(k)}));
            continue;
        }
        // Only functions inside the table that have content get here. Two rules may add the same
        // one; the walk over starts stops at once on the second.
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
        // In a table of 12 rows, a next of 20 is an error, while a next of 7 whose row is empty is
        // only a warning. This test also guards the lookup in the branch after it.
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
        // The walk follows Next_Function without asking Has_Content, so a loop that passes through
        // empty functions is found as well. It ends at 0, past the table, or on a function already
        // seen.
        while (k >= 1 && k <= count && state[std::size_t(k)] == 0) {
            state[std::size_t(k)] = 1;
            walk.push_back(k);
            k = Next_Of(row_of(k));
        }
        // State 1 means the walk came back to itself. State 2 means it ran into an earlier walk,
        // whose loop, if it had one, has already been reported.
        if (k >= 1 && k <= count && state[std::size_t(k)] == 1) {
            const auto from = std::find(walk.begin(), walk.end(), k);
            // The lead-in is cut off and the loop turned to begin at its smallest member. For 1 to
            // 5 to 3 to 5, the walk is 1, 5, 3, the loop 5, 3, and after the rotation the chain
            // reads 3, 5, 3 and is reported on row 3.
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
        // Must happen before the next start: a function left at 1 would make a later walk that
        // merely joins this one look like a loop.
        for (int member : walk)
            state[std::size_t(member)] = 2;
    }

    // What the rules reach through the chains.
    for (int k : starts) {
        // Stopping at a function already reached ends the walk on loops and also spares following
        // a shared tail twice.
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
        // A blank Val is accepted; only text that is there is checked, and this also for functions
        // that no rule reaches.
        if (Trimmed(val.Text).empty())
            continue;
        qint64 value = 0;
        const bool number = Integer(val, value);
        if (number && value >= 0 && value <= 255)
            continue;
        // The message gives the cell's text and the byte that results: 300 becomes 44, -1 becomes
        // 255, and text that is no integer becomes 0.
        problems << Make(
            Severity::Warning, DALI2_File, Functions_Table, k, "Val", row.Line, Check_Text::Brightness,
            Fill_Places(texts.Text(Check_Text::Brightness), {Utf8(val.Text), N(number ? (value & 0xFF) : 0)}));
    }
    return problems;
}

// Turns the rules into register ranges, sorts them so that ranges of one slave and one kind lie
// together, and looks for shared runs within each group. Read and write rules are handled
// separately, so a register that is both read and written gives no note.
Problems Check_Same_Registers(const Modbus_Rules_Data &modbus, const UI_Texts &texts)
{
    struct Poll
    {
        // The first four fields identify the group and are compared together; First and Last are
        // both included in the range.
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
            // A row without a usable address, slave, register or point count has no range to
            // compare and is skipped. An unreadable port does not exclude the row; it counts as
            // 502, the standard Modbus TCP port.
            if (!ip || !Integer(row[Modbus_Attribute::Slave_ID], slave) ||
                !Integer(row[Modbus_Attribute::Address], address) || !Integer(row[Modbus_Attribute::NPoint], npoint) ||
                npoint < 1)
                continue;
            if (!Integer(row[Modbus_Attribute::Port], port))
                port = 502;
            // Coils and registers are separate spaces; the write codes for one and many points
            // reach the same ones.
            // The space is named by the read function of the same type: a coil written is a coil read.
            const Modbus_Vocabulary::Type_Entry *entry = Modbus_Vocabulary::Find_Type(
                read ? Modbus_Table::Read : Modbus_Table::Write, row[Modbus_Attribute::Type].Text);
            if (entry == nullptr)
                continue;
            const Modbus_Vocabulary::Type_Entry *space = Modbus_Vocabulary::Find_Type(Modbus_Table::Read, entry->Text);
            if (space == nullptr)
                continue;
            const int family = space->Single_Code;
            const IP_Parts &p = *ip;
            const std::uint32_t key =
                std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
            // Far past any register, so that the sum cannot overflow.
            constexpr qint64 far = qint64(1) << 40;
            address = std::clamp<qint64>(address, -far, far);
            // Needs only an upper limit, as rows with fewer than one point were skipped above.
            npoint = std::min<qint64>(npoint, far);
            // Port and slave are compared as 16 and 8 bits, so slave 257 falls into the group of
            // slave 1. Address 10 with 4 points gives the range 10 to 13.
            polls.push_back({key, port & 0xFFFF, slave & 0xFF, family, address, address + npoint - 1, int(i + 1)});
        }
        // Each slave's registers of one kind on their own line: one note for each run of registers
        // that two rules or more poll, naming them all, on the second of its rows.
        const auto same_slave = [](const Poll &a, const Poll &b) {
            return std::tie(a.Address_Key, a.Port, a.Slave, a.Family) ==
                   std::tie(b.Address_Key, b.Port, b.Slave, b.Family);
        };
        // Has to order by the same fields that same_slave compares, or one slave's ranges would be
        // split over several groups and their overlaps missed.
        std::stable_sort(polls.begin(), polls.end(), [](const Poll &a, const Poll &b) {
            return std::tie(a.Address_Key, a.Port, a.Slave, a.Family) <
                   std::tie(b.Address_Key, b.Port, b.Slave, b.Family);
        });
        std::vector<std::pair<qint64, qint64>> registers;
        std::vector<int> members;
        for (std::size_t from = 0; from < polls.size();) {
            std::size_t to = from + 1;
            while (to < polls.size() && same_slave(polls[from], polls[to]))
                ++to;
            registers.clear();
            for (std::size_t i = from; i < to; ++i)
                registers.emplace_back(polls[i].First, polls[i].Last);
            for (const Cover_Run &run : Cover_Runs(registers, false)) {
                if (run.Items.size() < 2)
                    continue;
                members.clear();
                // Items count from the start of this group's registers, hence the offset from.
                for (std::size_t item : run.Items)
                    members.push_back(polls[from + item].Row);
                // Both Row_List and the choice of members[1] as the reported row need ascending
                // rows.
                std::sort(members.begin(), members.end());
                const Modbus_Row &first = rows[std::size_t(members[0] - 1)];
                const Modbus_Row &second = rows[std::size_t(members[1] - 1)];
                // Type and IP address are quoted as the lowest row writes them; the slave number
                // is the masked one used for grouping.
                problems << Make(
                    Severity::Note, Modbus_File, read ? "Modbus_Read" : "Modbus_Write", members[1], "Address",
                    second.Line, Check_Text::Same_Registers,
                    Fill_Places(
                        texts.Text(Check_Text::Same_Registers),
                        {Row_List(members), Utf8(std::string(Trimmed(first[Modbus_Attribute::Type].Text))),
                         run.First == run.Last ? N(run.First) : QStringLiteral("%1-%2").arg(run.First).arg(run.Last),
                         Utf8(std::string(Trimmed(first[Modbus_Attribute::IP_Address].Text))), N(polls[from].Slave)}));
            }
            from = to;
        }
    }
    // The groups come in order of address and port, so the notes are put back into table and row
    // order here.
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
        // One row is said in the singular.
        const QString message = rows.size() == 1 ? Fill_Places(texts.Text(Check_Text::Disabled_Row), {Row_List(rows)})
                                                 : Fill_Places(texts.Text(Check_Text::Disabled_Rows),
                                                               {N(qint64(rows.size())), Row_List(rows)});
        // The singular message still carries the number Disabled_Rows, so code that looks at
        // Text_Number has one number for both forms.
        problems << Make(Severity::Note, file, table, rows.front(), "Enable", line, Check_Text::Disabled_Rows, message);
    };
    // Enable itself is passed over, so a disabled row that is otherwise blank is not mentioned.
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
                // Remembers the line of the first row collected, because note reports on
                // rows.front() and the two must belong together.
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
    // Several problems may fall on one row here. Check_Configuration removes those that repeat a
    // page error and sorts the rest.
    Problems problems = Check_Data_Areas(Map_Data_Areas(modbus, dali2), texts);
    problems << Check_Functions(dali2, texts);
    problems << Check_Same_Registers(modbus, texts);
    problems << Check_Disabled_Rows(modbus, dali2, texts);
    return problems;
}

} // namespace Config
