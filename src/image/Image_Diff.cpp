/*
 * Compares two configuration images and lists their differences as finished lines with the data
 * behind them. Each image is decoded into tables and counts of used records; where both sides are
 * folders, the files' rows are compared as well, so that changes the gateway does not get are
 * found too. Tables of rows are first aligned, so that an inserted row does not make all later
 * rows differ, and then compared pair by pair, while the other settings are compared field by
 * field. All sections append to one list through a shared writer, in the order of Comparison::Run.
 * What the sections do not name is picked up by the image-only pass and at the very end by a plain
 * byte comparison. The list can be given out as text or as JSON.
 */
#include "image/Image_Diff.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_Vocabulary.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "config/Par_Gen_Vocabulary.h"
#include "config/Problem_Place.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

using namespace Image;

namespace Image_Diff {
namespace {

// The texts of the lines.
namespace Text {
// Numbers of entries in the language's text table. Device_0 is the first of a run: the text of
// device i is Device_0 + i.
constexpr int Set_Communication = 400;
constexpr int Device_0 = Config::Row_Text::Device_0;
constexpr int SetAccess_Rule = Config::Row_Text::Rules;
constexpr int Function = Config::Row_Text::Functions;
constexpr int Modbus_Read_Rule = Config::Row_Text::Modbus_Read;
constexpr int Modbus_Write_Rule = Config::Row_Text::Modbus_Write;
constexpr int Added = 959;
constexpr int Removed = 960;
constexpr int Moved_From = 961;
constexpr int File_Only = 962;
constexpr int On = 963;
constexpr int Off = 964;
} // namespace Text

const QString Arrow = QStringLiteral(" \u2192 ");
const QString Dash = QStringLiteral("\u2013");

// A field as compared and as shown: two renderings that show alike may still differ (a value
// beside its rendering), and two that differ in how they were derived may compare alike.
struct Value
{
    // Alone decides whether two values differ. A listed code has the code as its key and the
    // list's words as Shown, so unlike words for one code make no line.
    QString Key;
    QString Shown;
};

Value Plain(const QString &text)
{
    return {text, text};
}

Value Number(quint64 value)
{
    return Plain(QString::number(value));
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The digits are a least width, not a limit: 0x1A with 4 digits gives 0x001A, and a longer number
// is not cut. Only the digits are turned to upper case, the x stays small.
QString Hex(quint32 value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

// The highest byte comes first: 0x01020304 gives 1.2.3.4.
QString Dotted(quint32 value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

// The shortest text that reads back as the same float; -0 and the bits of what is no number kept
// apart, as the gateway keeps them.
QString Float_Text(float value)
{
    // -0 and 0 compare equal as floats, so the sign has to be asked for.
    if (value == 0.0f && std::signbit(value))
        return QStringLiteral("-0");
    // Different bit patterns of NaN would all read "nan", so the bits are shown instead.
    if (!std::isfinite(value))
        return Hex(std::bit_cast<quint32>(value), 8);
    char buffer[32];
    // to_chars writes no terminating zero, so the length is taken from the pointer it returns. The
    // shortest form of a float, such as 0.1, is far below the 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// ---- the lists of the pages, by the codes the compiler gives them ----

namespace DALI2 = Config::DALI2;
namespace MV = Config::Modbus_Vocabulary;

QString Latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The list text of a code, or the code itself where no list entry has it.
QString Listed(std::string_view text, unsigned code)
{
    return text.empty() ? QString::number(code) : Latin(text);
}

// Codes from Target_Count on have no text in the list and are shown as their number.
QString Target_Name(unsigned code)
{
    if (code < unsigned(DALI2::Target_Count))
        return QString::fromStdString(DALI2::Target_Text(int(code)));
    return QString::number(code);
}

// The value with the event the page would show for it under that condition.
Value Event_Value(float value, unsigned condition)
{
    // The key is the number without the event's name. The name depends on the condition, so a
    // changed condition would otherwise also be reported as a changed value. Numbers that are not
    // finite, and -0, are shown without a name.
    const QString number = Float_Text(value);
    if (std::isfinite(value) && !(value == 0.0f && std::signbit(value)))
        if (const DALI2::Event_Entry *event = DALI2::Event_Under(condition, value))
            return {number, number + QStringLiteral(" (") + Latin(event->Text) + u')'};
    return Plain(number);
}

// ---- tables of rows ----

struct Row
{
    std::vector<Value> Gateway; // what the gateway gets; empty for a row it does not get
    // The file's row behind this one, null where the table is not compared by files. It points
    // into the Side's own rows, so the Side must outlive the table.
    const File_Row *File = nullptr;
};

// A column of a file's rows, in the words of its page.
struct File_Column
{
    // Index into File_Row::Cells, that is the attribute's place in the file's row.
    std::size_t Attribute;
    QString Name;
};

struct Table
{
    Section Where = Section::Image;
    int Entity_Text = 0;
    std::vector<QString> Fields;      // names of the gateway's fields
    std::vector<File_Column> Columns; // the file's columns compared where the gateway gets nothing
    int Enable_Attribute = -1;        // the file's enable column, or -1
    int Mnemonic_Attribute = -1;      // the file's mnemonic column, or -1
    std::vector<Row> A;
    std::vector<Row> B;
    bool By_Files = false; // both sides are folders: rows are the pages' rows
};

// Fills a Difference's single fields and its finished line together, so that the text and the JSON
// output tell the same. It holds references to the texts and to the result list and owns neither.
class Writer
{
public:
    Writer(const UI_Texts &texts, Differences &out) : t_(texts), out_(out) {}

    QString Word(int index) const { return t_[index]; }
    QString On_Off(bool on) const { return t_[on ? Text::On : Text::Off]; }

    // Puts the row number where the text has its %1; a text without one stays as it is.
    QString Entity(int text, const QString &row) const { return Word(text).replace(QStringLiteral("%1"), row); }

    // The row is the number to be given out: counted from 1 for table rows, from 0 for devices,
    // and 0 where there is no row. file_only marks a change that does not reach the gateway and
    // adds the words for it to the line.
    void Changed(Section where, int row, const QString &entity, const QString &field, const QString &before,
                 const QString &after, bool file_only)
    {
        Difference d;
        d.Kind = Change::Changed;
        d.Where = where;
        d.Row = row;
        d.Field = field;
        d.Before = before;
        d.After = after;
        d.File_Only = file_only;
        d.Line = entity + QStringLiteral(": ") + field + u' ' + before + Arrow + after;
        if (file_only)
            d.Line += u' ' + Word(Text::File_Only);
        out_.append(d);
    }

    // For a row that stands on one side only. An added row has its number in b, a removed one its
    // number in a.
    void Whole(Change kind, Section where, int row, const QString &entity, bool file_only)
    {
        Difference d;
        d.Kind = kind;
        d.Where = where;
        d.Row = row;
        d.File_Only = file_only;
        d.Line = entity + QStringLiteral(": ") + Word(kind == Change::Added ? Text::Added : Text::Removed);
        if (file_only)
            d.Line += u' ' + Word(Text::File_Only);
        out_.append(d);
    }

    // One line for a block of rows that kept its order. Rows 3 and 4 of a that are 5 and 6 of b
    // come with row 5, row_before 3 and rows 2, and are shown as 5–6 and 3–4; a single row is
    // shown without a range.
    void Moved(Section where, int entity_text, int row, int row_before, int rows)
    {
        const auto range = [rows](int first) {
            return rows == 1 ? QString::number(first)
                             : QString::number(first) + Dash + QString::number(first + rows - 1);
        };
        Difference d;
        d.Kind = Change::Moved;
        d.Where = where;
        d.Row = row;
        d.Row_Before = row_before;
        d.Rows = rows;
        d.Line = Entity(entity_text, range(row)) + QStringLiteral(": ") +
                 Word(Text::Moved_From).replace(QStringLiteral("%1"), range(row_before));
        out_.append(d);
    }

private:
    const UI_Texts &t_;
    Differences &out_;
};

// Rows are aligned as a text diff aligns lines, weighing a row left out or put in as two changed
// rows: a row inserted in the middle then costs less than every row below it changed, while two
// rules that both changed stay paired by their row.
struct Step
{
    int A; // -1: a row of b put in
    int B; // -1: a row of a left out
};

// Works in two steps: Keys turns the cells into numbers so that rows compare quickly, and Align
// finds the cheapest way from a's rows to b's using these numbers alone.
class Aligner
{
public:
    // Each row as one number per compared column, equal numbers for equal texts.
    static std::vector<std::vector<int>> Keys(const std::vector<std::vector<const QString *>> &rows,
                                              std::size_t columns, std::vector<QHash<QString, int>> &seen)
    {
        // Both sides must be passed with the same seen, one hash for each column, or their numbers
        // mean different texts. If a column of a holds A, B, A, it gets 0, 1, 0; b with B, C then
        // gets 1, 2.
        std::vector<std::vector<int>> keys(rows.size(), std::vector<int>(columns));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns; ++c) {
                QHash<QString, int> &ids = seen[c];
                const auto found = ids.constFind(*rows[r][c]);
                if (found != ids.constEnd()) {
                    keys[r][c] = found.value();
                } else {
                    // The size before the insertion is the next free number, so the numbers of a
                    // column run from 0 without gaps.
                    const int id = int(ids.size());
                    ids.insert(*rows[r][c], id);
                    keys[r][c] = id;
                }
            }
        return keys;
    }

    static std::vector<Step> Align(const std::vector<std::vector<int>> &a, const std::vector<std::vector<int>> &b,
                                   std::size_t columns)
    {
        // Gives the steps in row order, with each row of a and of b in exactly one of them. For a
        // = P, Q, R and b = P, X, Q, R the head is 1 and the tail 2, which leaves only X: the
        // steps are 0 with 0, X put in, 1 with 2, and 2 with 3.
        const int n = int(a.size());
        const int m = int(b.size());
        // Equal rows at both ends are paired at once. The table below grows with the product of
        // the remaining rows, so for nearly equal files it stays small.
        int head = 0;
        while (head < n && head < m && a[std::size_t(head)] == b[std::size_t(head)])
            ++head;
        // The tail stops where the head ended, so that no row is used twice: two equal rows
        // against three of the same give head 2 and tail 0.
        int tail = 0;
        while (tail < n - head && tail < m - head && a[std::size_t(n - 1 - tail)] == b[std::size_t(m - 1 - tail)])
            ++tail;
        std::vector<Step> steps;
        for (int i = 0; i < head; ++i)
            steps.push_back({i, i});
        const int rows = n - head - tail;
        const int cols = m - head - tail;
        // The number of compared columns is the unit of all costs, which keeps their proportions
        // the same for narrow and wide tables.
        const int F = int(columns);
        // Equal rows cost nothing, changed ones between F + 1 and 2F, and a row left out or put in
        // costs 2F. With 6 columns one changed cell costs 7, a wholly changed row 12. Leaving a
        // row out and putting another in costs 24, so two rows that can be paired in place are not
        // split.
        const auto cost = [&](int i, int j) {
            const std::vector<int> &x = a[std::size_t(head + i)];
            const std::vector<int> &y = b[std::size_t(head + j)];
            int differing = 0;
            for (std::size_t c = 0; c < columns; ++c)
                differing += x[c] != y[c];
            return differing == 0 ? 0 : F + differing;
        };
        // d[i][j]: the cheapest alignment of the last rows-i rows of a with the last cols-j of b,
        // so the walk back runs forward and prefers pairing on ties.
        const std::size_t width = std::size_t(cols) + 1;
        // The last corner, where no rows are left on either side, keeps its 0 and is the start of
        // the calculation.
        std::vector<int> d((std::size_t(rows) + 1) * width, 0);
        const auto at = [&](int i, int j) -> int & { return d[std::size_t(i) * width + std::size_t(j)]; };
        // Runs from the end to the start, because each entry needs those of the next row and the
        // next column.
        for (int i = rows; i >= 0; --i)
            for (int j = cols; j >= 0; --j) {
                if (i == rows && j == cols)
                    continue;
                // The corner is skipped above, so at least one of the three cases applies and
                // replaces this value before it is stored.
                int best = std::numeric_limits<int>::max();
                if (i < rows && j < cols)
                    best = cost(i, j) + at(i + 1, j + 1);
                if (i < rows)
                    best = std::min(best, 2 * F + at(i + 1, j));
                if (j < cols)
                    best = std::min(best, 2 * F + at(i, j + 1));
                at(i, j) = best;
            }
        int i = 0;
        int j = 0;
        // Walks from the first rows along the stored costs, taking at each place a step that
        // explains the cost there.
        while (i < rows || j < cols) {
            // Asked first, so that of equally cheap ways the one that pairs rows is taken.
            if (i < rows && j < cols && at(i, j) == cost(i, j) + at(i + 1, j + 1)) {
                steps.push_back({head + i, head + j});
                ++i;
                ++j;
            } else if (i < rows && at(i, j) == 2 * F + at(i + 1, j)) {
                steps.push_back({head + i, -1});
                ++i;
            } else {
                // Needs no test of its own: if neither of the others gave the least cost, putting
                // in did, and then b still has a row here.
                steps.push_back({-1, head + j});
                ++j;
            }
        }
        // The equal rows at the end are counted back from each side's own length, as a and b may
        // differ in length.
        for (int k = 0; k < tail; ++k)
            steps.push_back({n - tail + k, m - tail + k});
        return steps;
    }
};

// A cell the row does not have reads as empty instead of reaching past the list.
QString Cell(const File_Row &row, std::size_t attribute)
{
    return attribute < row.Cells.size() ? row.Cells[attribute] : QString();
}

// A file's text as a line shows it: quoted when blanks at its ends or emptiness would hide it.
QString Shown_Text(const QString &text)
{
    // The test for an empty text has to come first, since front and back need at least one
    // character.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return Quoted(text);
    return text;
}

// Compares two aligned rows in two layers: first what the gateway gets, then, when both rows come
// from files, what stands only there. The row number is that of b.
void Compare_Pair(const Table &table, Writer &w, const Row &a, const Row &b, int row)
{
    const QString entity = w.Entity(table.Entity_Text, QString::number(row));
    const bool a_sent = !a.Gateway.empty();
    const bool b_sent = !b.Gateway.empty();
    if (a_sent && b_sent) {
        // Both value lists and Fields have the same length and order, so one index serves all
        // three.
        for (std::size_t f = 0; f < table.Fields.size(); ++f)
            if (a.Gateway[f].Key != b.Gateway[f].Key)
                w.Changed(table.Where, row, entity, table.Fields[f], a.Gateway[f].Shown, b.Gateway[f].Shown, false);
    }
    if (!table.By_Files || a.File == nullptr || b.File == nullptr)
        return;
    // A row switched on or off does change what the gateway gets, so this line is not marked as
    // file only. A table without an enable column has -1 here, which matches no attribute.
    if (a_sent != b_sent)
        for (const File_Column &column : table.Columns)
            if (int(column.Attribute) == table.Enable_Attribute)
                w.Changed(table.Where, row, entity, column.Name, w.On_Off(a_sent), w.On_Off(b_sent), false);
    // With both rows sent only the mnemonic is left to compare. If one of them is not sent, all
    // cells but the enable cell are compared, and each difference is marked as being in the file
    // only.
    for (const File_Column &column : table.Columns) {
        if (int(column.Attribute) == table.Enable_Attribute)
            continue;
        const bool mnemonic = int(column.Attribute) == table.Mnemonic_Attribute;
        // Where both rows go to the gateway, their fields were compared above.
        if (a_sent && b_sent && !mnemonic)
            continue;
        const QString before = Cell(*a.File, column.Attribute);
        const QString after = Cell(*b.File, column.Attribute);
        if (before != after)
            w.Changed(table.Where, row, entity, column.Name, mnemonic ? Quoted(before) : Shown_Text(before),
                      mnemonic ? Quoted(after) : Shown_Text(after), true);
    }
}

// Aligns the rows of both sides, then turns each step into lines: a row put in is added, one left
// out is removed, a pair is compared, and pairs whose row numbers differ are first announced as
// moved.
void Compare_Table(const Table &table, Writer &w)
{
    // The rows as compared: the files' cells for two folders, else the gateway's fields.
    const std::size_t columns = table.By_Files ? table.Columns.size() : table.Fields.size();
    // Collects pointers rather than copies of the texts. They stay valid because the table is not
    // changed here and the empty text is static.
    const auto texts_of = [&](const std::vector<Row> &rows) {
        std::vector<std::vector<const QString *>> texts(rows.size());
        static const QString empty;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            texts[r].reserve(columns);
            for (std::size_t c = 0; c < columns; ++c) {
                if (table.By_Files) {
                    // Relies on Fill having set File in each row of a table that is compared by
                    // files.
                    const File_Row &file = *rows[r].File;
                    const std::size_t attribute = table.Columns[c].Attribute;
                    texts[r].push_back(attribute < file.Cells.size() ? &file.Cells[attribute] : &empty);
                } else {
                    texts[r].push_back(&rows[r].Gateway[c].Key);
                }
            }
        }
        return texts;
    };
    // One set of numbers for both sides; separate ones would make equal texts look different.
    std::vector<QHash<QString, int>> seen(columns);
    const auto keys_a = Aligner::Keys(texts_of(table.A), columns, seen);
    const auto keys_b = Aligner::Keys(texts_of(table.B), columns, seen);
    const std::vector<Step> steps = Aligner::Align(keys_a, keys_b, columns);

    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step &step = steps[s];
        if (step.A < 0) {
            const Row &row = table.B[std::size_t(step.B)];
            // A row without gateway values is one the gateway does not get, so its coming or going
            // is marked as file only. Row numbers are shown from 1, steps count from 0.
            w.Whole(Change::Added, table.Where, step.B + 1, w.Entity(table.Entity_Text, QString::number(step.B + 1)),
                    row.Gateway.empty());
            continue;
        }
        if (step.B < 0) {
            const Row &row = table.A[std::size_t(step.A)];
            w.Whole(Change::Removed, table.Where, step.A + 1, w.Entity(table.Entity_Text, QString::number(step.A + 1)),
                    row.Gateway.empty());
            continue;
        }
        // A pair gets unequal numbers when more rows were put in than left out before it, or the
        // reverse. One row added above ten unchanged ones gives one line for the added row and one
        // for the ten that moved.
        if (step.A != step.B) {
            // A block of rows that moved by the same number of rows: one line, then their changes.
            std::size_t end = s + 1;
            // The block goes on while both numbers rise by one; a row added or removed, with its
            // -1, ends it.
            while (end < steps.size() && steps[end].A == steps[end - 1].A + 1 && steps[end].B == steps[end - 1].B + 1)
                ++end;
            w.Moved(table.Where, table.Entity_Text, step.B + 1, step.A + 1, int(end - s));
            for (std::size_t k = s; k < end; ++k)
                Compare_Pair(table, w, table.A[std::size_t(steps[k].A)], table.B[std::size_t(steps[k].B)],
                             steps[k].B + 1);
            // The loop's own increment then goes on with the first step after the block.
            s = end - 1;
            continue;
        }
        Compare_Pair(table, w, table.A[std::size_t(step.A)], table.B[std::size_t(step.B)], step.B + 1);
    }
}

// ---- the gateway's reading of an image ----

struct Decoded
{
    Image_Tables Tables;
    std::size_t Modbus_Used = 0; // records taken as rules
    std::size_t Modbus_Read = 0; // of them, the read rules
    // Leading records taken as set access rules, found in the same way as Modbus_Used.
    std::size_t SetAccess_Used = 0;
    std::size_t Functions_Last = 0; // the last record that holds a function
};

// The range has to lie within the image. Decode keeps to this by asking only after Decode_Image
// has accepted the bytes, and only for records of the table.
bool Zero_Bytes(const QByteArray &image, std::size_t offset, std::size_t size)
{
    for (std::size_t i = offset; i < offset + size; ++i)
        if (image[qsizetype(i)] != 0)
            return false;
    return true;
}

bool Is_Write_Code(unsigned code)
{
    // The range test comes before the cast, which would otherwise cut 0x105 down to 0x05 and ask
    // about another code.
    return code <= 0xFF && MV::Write_Function(std::uint8_t(code));
}

// Gives nothing for bytes that Decode_Image refuses, otherwise the tables with the number of
// records in use. Those numbers decide which records the comparison shows as rows.
std::optional<Decoded> Decode(const QByteArray &image)
{
    std::optional<Image_Tables> tables = Decode_Image(image);
    if (!tables)
        return std::nullopt;
    Decoded d{*tables};
    // A record counts as a rule when the count covers it or it holds anything at all.
    const auto used = [&](std::size_t count, std::size_t records, std::size_t offset, std::size_t size) {
        // Looks from the last record back to the count. With a count of 3 and something in the
        // sixth record the result is 6, so data behind the count is still compared; a count above
        // the table's size is cut to that size.
        std::size_t n = std::min(count, records);
        for (std::size_t i = records; i > n; --i)
            if (!Zero_Bytes(image, offset + (i - 1) * size, size))
                return i;
        return n;
    };
    d.Modbus_Used =
        used(d.Tables.Par.U32(Par::Modbus_Rule_Count), Modbus_Rule_Records, Modbus_Offset, Modbus_Rule_Size);
    // The read rules come first; the first write code starts the write rules.
    d.Modbus_Read = d.Modbus_Used;
    for (std::size_t i = 0; i < d.Modbus_Used; ++i)
        if (Is_Write_Code(d.Tables.Modbus[i].Function_Code)) {
            d.Modbus_Read = i;
            break;
        }
    d.SetAccess_Used = used(d.Tables.Par.U32(Par::SetAccess_Rule_Count), SetAccess_Rule_Records, SetAccess_Offset,
                            SetAccess_Rule_Size);
    // No count is passed for the functions, so the last record that holds anything decides. If
    // that is record 4, used gives 5, and without record 0 four functions remain.
    d.Functions_Last = used(0, Function_Rule_Records, Function_Offset, Function_Rule_Size);
    if (d.Functions_Last > 0)
        --d.Functions_Last;
    return d;
}

// The values stand in the order of the Fields set in Comparison::Modbus and must be changed
// together with them. write names the table the record is shown in, which need not fit its
// function code.
std::vector<Value> Modbus_Values(const Writer &w, const Modbus_Rule &r, bool write)
{
    const MV::Coded_Type coded = MV::Type_Of_Code(r.Function_Code);
    QString type = coded.Entry != nullptr ? QString::fromLatin1(coded.Entry->Text) : QString::number(r.Function_Code);
    // In an image all records from the first write code on belong to the write table, so a read
    // code may follow there. Its number is then added to the type, as the words alone would not
    // tell the direction.
    if (Is_Write_Code(r.Function_Code) != write && r.Function_Code != 0)
        type += QStringLiteral(" (code %1)").arg(r.Function_Code);
    // How far the stored byte count is from the calculated one: 0 when they agree. As this is the
    // key, a changed point count with a fitting byte count gives one line, not two.
    const int excess = int(r.Byte_Count) - int(MV::Byte_Count(r.Function_Code, r.NPoint));
    return {Plain(Dotted(r.IP_Address)),
            Number(r.Port),
            Number(r.Slave_ID),
            {QString::number(r.Function_Code), type},
            Number(r.Address),
            Number(r.NPoint),
            Number(r.PollTime),
            Number(r.MaxError),
            Number(r.Position),
            Number(r.Bit),
            Plain(w.On_Off((r.Flags & MV::Swap_Flag) != 0)),
            // Only a count the rest does not give, or flags beyond Swap, make a difference.
            {QString::number(excess), QString::number(r.Byte_Count)},
            Plain(Hex(r.Flags & ~unsigned(MV::Swap_Flag), 2))};
}

// In the order of the Fields set in Comparison::SetAccess. The type's words depend on the sensor
// bit but its key is the code alone, so changing only the sensor bit gives no second line for the
// type. The last value holds the bits of the rule word that no other value covers.
std::vector<Value> SetAccess_Values(const SetAccess_Rule &r)
{
    const DALI2::Rule_Word_Parts word = DALI2::Unpack_Rule_Word(r.Rule_Word);
    return {Plain(Latin(DALI2::Device_Sensor_Text(word.Sensor))),
            {QString::number(word.Type_Code), Listed(DALI2::Type_Text(word.Sensor, word.Type_Code), word.Type_Code)},
            Number(word.Channel),
            Number(word.Instance),
            Number(word.Event_Code),
            Number(r.Command),
            Number(r.TimeSend),
            Number(r.TimeOut),
            Number(r.Function),
            Number(r.Position),
            Plain(Latin(DALI2::Num_Bytes[word.Two_Bytes ? 1 : 0])),
            Plain(Hex(word.Unused, 8))};
}

// In the order of the Fields set in Comparison::Functions. Codes are compared as numbers and shown
// in the words of the lists, or as numbers where a list has no entry.
std::vector<Value> Function_Values(const Function_Rule &r)
{
    return {{QString::number(r.Function_Code), Listed(DALI2::Function_Text(r.Function_Code), r.Function_Code)},
            {QString::number(r.Condition_Code), Listed(DALI2::Condition_Text(r.Condition_Code), r.Condition_Code)},
            Event_Value(r.Value, r.Condition_Code),
            {QString::number(r.Target_Code), Target_Name(r.Target_Code)},
            Number(r.Val),
            Number(r.Next_Function)};
}

// ---- the whole comparison ----

class Comparison
{
public:
    // Keeps references to all it is given, so both sides, both decoded images, the texts and the
    // list must live until Run has returned.
    Comparison(const Side &a, const Side &b, const Decoded &da, const Decoded &db, const UI_Texts &texts,
               Differences &out)
        : a_(a), b_(b), da_(da), db_(db), t_(texts), w_(texts, out)
    {
    }

    // The order of these calls is the order of the lines in the result. Image_Only comes last, as
    // it passes over the fields the calls before it have named.
    void Run()
    {
        Communication();
        Devices();
        SetAccess();
        Functions();
        Modbus(false);
        Modbus(true);
        Image_Only();
    }

private:
    QString T(int index) const { return t_[index]; }
    QString Trimmed(int index) const { return t_[index].trimmed(); }
    // With an image on either side there are no file rows to set against each other, and both
    // sides are compared by the gateway's fields alone.
    bool By_Files() const { return a_.Is_Folder && b_.Is_Folder; }

    // Compares the settings of the parameter block that a page shows, then, for two folders, the
    // two values a switch may have kept out of the image.
    void Communication()
    {
        const Par_Block &pa = da_.Tables.Par;
        const Par_Block &pb = db_.Tables.Par;
        const QString entity = T(Text::Set_Communication);
        // The four bytes are shown in the order they are stored in, which is the order
        // Read_Par_Block writes them in.
        const auto address = [](const Par_Block &p, std::size_t at) {
            return QStringLiteral("%1.%2.%3.%4")
                .arg(p.Bytes[at])
                .arg(p.Bytes[at + 1])
                .arg(p.Bytes[at + 2])
                .arg(p.Bytes[at + 3]);
        };
        const auto field = [&](const QString &name, const QString &before, const QString &after) {
            if (before != after)
                w_.Changed(Section::Communication, 0, entity, name, before, after, false);
        };
        field(T(559), address(pa, Par::Gateway_IP_Address), address(pb, Par::Gateway_IP_Address));
        field(T(560), address(pa, Par::Subnet_Mask), address(pb, Par::Subnet_Mask));
        field(T(561), address(pa, Par::Default_Gateway), address(pb, Par::Default_Gateway));
        const QString modbus = Trimmed(558) + u' ';
        field(modbus + T(562), QString::number(pa.U32(Par::Modbus_TCP_Master_TimeOut)),
              QString::number(pb.U32(Par::Modbus_TCP_Master_TimeOut)));
        field(T(563), QString::number(pa.U32(Par::Modbus_TCP_Master_Cyclic)),
              QString::number(pb.U32(Par::Modbus_TCP_Master_Cyclic)));
        constexpr auto map_flag = Config::Par_Gen_Words::Modbus_Flag_DALI_Map;
        field(T(1264), w_.On_Off(pa.Bytes[Par::Modbus_Flags] & map_flag),
              w_.On_Off(pb.Bytes[Par::Modbus_Flags] & map_flag));
        field(T(464), QString::number(pa.U16(Par::DALI_CONSOLE_PORT)), QString::number(pb.U16(Par::DALI_CONSOLE_PORT)));
        field(Trimmed(463) + u' ' + T(554), QString::number(pa.U32(Par::DALI_Switch_Off_Time)),
              QString::number(pb.U32(Par::DALI_Switch_Off_Time)));
        field(T(1290), w_.On_Off(pa.U32(Par::DALI_Flags) & Config::Par_Gen_Words::DALI_Flag_Disable_Scan),
              w_.On_Off(pb.U32(Par::DALI_Flags) & Config::Par_Gen_Words::DALI_Flag_Disable_Scan));
        field(T(1292), w_.On_Off(pa.U32(Par::DALI_Flags) & Config::Par_Gen_Words::DALI_Flag_Enable_DALI_2),
              w_.On_Off(pb.U32(Par::DALI_Flags) & Config::Par_Gen_Words::DALI_Flag_Enable_DALI_2));
        // With the switch-off function off on both sides and times of 30 and 60 in the files, both
        // images hold 0; only this part then reports 30 → 60, marked as file only.
        if (By_Files() && a_.Files.Has_Par_Gen && b_.Files.Has_Par_Gen) {
            const File_Side &fa = a_.Files;
            const File_Side &fb = b_.Files;
            // Values the gateway gets on neither side, or gets on one side only (then the line
            // above already names what it gets).
            if (fa.Has_Default_Gateway && fb.Has_Default_Gateway && fa.Default_Gateway != fb.Default_Gateway)
                w_.Changed(Section::Communication, 0, entity, T(561), Shown_Text(fa.Default_Gateway),
                           Shown_Text(fb.Default_Gateway), true);
            if (fa.Has_DALI_TimeOut && fb.Has_DALI_TimeOut && fa.DALI_TimeOut != fb.DALI_TimeOut)
                w_.Changed(Section::Communication, 0, entity, Trimmed(463) + u' ' + T(554), Shown_Text(fa.DALI_TimeOut),
                           Shown_Text(fb.DALI_TimeOut), true);
        }
    }

    // Compares the flag words of the devices bit by bit. The row given out is the device's index
    // from 0, unlike the rows of the tables.
    void Devices()
    {
        namespace DALI = Config::DALI;
        const auto recall = [](quint16 word) { return QString::fromStdString(DALI::Recall_Text(word)); };
        constexpr quint16 known = DALI::Known_Flags;
        for (std::size_t i = 0; i < Device_Count; ++i) {
            const quint16 a = da_.Tables.Flags.Words[i];
            const quint16 b = db_.Tables.Flags.Words[i];
            if (a == b)
                continue;
            const QString entity = T(Text::Device_0 + int(i));
            const int row = int(i);
            // Makes a line only if the bits under the mask differ, so one word can give several
            // lines, one for each named flag.
            const auto bit = [&](const QString &name, quint16 mask) {
                if ((a & mask) != (b & mask))
                    w_.Changed(Section::DALI_Devices, row, entity, name, w_.On_Off(a & mask), w_.On_Off(b & mask),
                               false);
            };
            bit(T(759), DALI::Enabled_Flag);
            bit(T(762), DALI::Min_Max_Flag);
            if (recall(a) != recall(b))
                w_.Changed(Section::DALI_Devices, row, entity, T(763), recall(a), recall(b), false);
            bit(Latin(DALI::Start_Break_Text), DALI::Start_Break_Flag);
            // Bits without a name are not told one by one: the line shows both words whole, the
            // known flags included.
            if ((a & ~known) != (b & ~known))
                w_.Changed(Section::DALI_Devices, row, entity, QStringLiteral("Flags"), Hex(a, 4), Hex(b, 4), false);
        }
    }

    // The file's rows with the records the gateway gets: the k-th row that is sent has record k.
    template <typename Values>
    void Fill(const Table &table, std::vector<Row> &rows, const std::vector<File_Row> &file, std::size_t first,
              std::size_t count, Values values) const
    {
        if (table.By_Files) {
            // Counts up only at rows that are sent: with first 0 and rows sent, not sent, sent,
            // they get record 0, none and record 1. A sent row beyond the given count gets no
            // values and is then treated as not sent.
            std::size_t record = first;
            rows.reserve(file.size());
            for (const File_Row &f : file) {
                Row row;
                row.File = &f;
                if (f.Sent && record < first + count)
                    row.Gateway = values(record++);
                rows.push_back(std::move(row));
            }
            return;
        }
        rows.reserve(count);
        // Without files each record is a row, in the order of the image, and has no file row
        // behind it.
        for (std::size_t k = first; k < first + count; ++k)
            rows.push_back(Row{values(k), nullptr});
    }

    // Builds the set access table of both sides, from the files' rows where both are folders and
    // from the records otherwise, and hands it to the common comparison.
    void SetAccess()
    {
        Table table;
        table.Where = Section::SetAccess_Rules;
        table.Entity_Text = Text::SetAccess_Rule;
        // One name for each value of SetAccess_Values, in the same order.
        table.Fields = {T(2502), T(2503), T(2504), T(2505), QStringLiteral("Event"),    T(2510), T(2507),
                        T(2508), T(2513), T(2509), T(2558), QStringLiteral("Rule_Word")};
        table.By_Files = By_Files() && a_.Files.Has_DALI2 && b_.Files.Has_DALI2;
        if (table.By_Files) {
            // Each number is the attribute's place in the file's row. The enable column is listed
            // too: it counts when rows are aligned, though Compare_Pair treats it apart.
            table.Columns = {
                {0, T(2501)}, {1, T(2502)}, {2, T(2503)}, {3, T(2504)}, {4, T(2505)},  {5, QStringLiteral("Event")},
                {6, T(2510)}, {7, T(2507)}, {8, T(2508)}, {9, T(2513)}, {10, T(2509)}, {11, T(2558)},
                {12, T(2514)}};
            table.Enable_Attribute = 0;
            table.Mnemonic_Attribute = 12;
        }
        Fill(table, table.A, a_.Files.SetAccess, 0, da_.SetAccess_Used,
             [&](std::size_t k) { return SetAccess_Values(da_.Tables.SetAccess[k]); });
        Fill(table, table.B, b_.Files.SetAccess, 0, db_.SetAccess_Used,
             [&](std::size_t k) { return SetAccess_Values(db_.Tables.SetAccess[k]); });
        Compare_Table(table, w_);
    }

    void Functions()
    {
        // Enable_Attribute keeps its -1, since a function row cannot be switched off.
        Table table;
        table.Where = Section::Functions;
        table.Entity_Text = Text::Function;
        table.Fields = {T(2540), T(2541), T(2542), T(2560), T(2561), T(2543)};
        table.By_Files = By_Files() && a_.Files.Has_DALI2 && b_.Files.Has_DALI2;
        if (table.By_Files) {
            // The last column, the mnemonic, has no counterpart among the gateway's fields above.
            table.Columns = {{0, T(2540)}, {1, T(2541)}, {2, T(2542)}, {3, T(2560)},
                             {4, T(2561)}, {5, T(2543)}, {6, T(2544)}};
            table.Mnemonic_Attribute = 6;
        }
        // Function k is record k; record 0 holds none. From a file every row is a function, also
        // one whose record is all zero.
        const auto count = [&](const Side &side, const Decoded &d) {
            return table.By_Files ? std::min(side.Files.Functions.size(), Function_Rule_Records - 1) : d.Functions_Last;
        };
        // Starts at record 1, as the compiler does, so that row k of the file meets record k.
        Fill(table, table.A, a_.Files.Functions, 1, count(a_, da_),
             [&](std::size_t k) { return Function_Values(da_.Tables.Functions[k]); });
        Fill(table, table.B, b_.Files.Functions, 1, count(b_, db_),
             [&](std::size_t k) { return Function_Values(db_.Tables.Functions[k]); });
        Compare_Table(table, w_);
    }

    // Called once for the read and once for the write rules. Both lie in one run of records, the
    // write rules behind the read rules, so each call first has to find where the read rules end.
    void Modbus(bool write)
    {
        Table table;
        table.Where = write ? Section::Modbus_Write : Section::Modbus_Read;
        table.Entity_Text = write ? Text::Modbus_Write_Rule : Text::Modbus_Read_Rule;
        // Column titles of the read table and of the write table.
        const int ip = write ? 1124 : 1110;
        // Up to ip + 6 the titles run alike in both tables. After that they part: 1117 is ip + 7
        // for the read table, 1133 is ip + 9 for the write table, so the later columns have
        // starting numbers of their own.
        const int max_error = write ? 1133 : 1117;
        const int position = write ? 1134 : 1118;
        table.Fields = {T(ip),
                        T(ip + 1),
                        T(ip + 2),
                        T(ip + 3),
                        T(ip + 4),
                        T(ip + 5),
                        T(ip + 6),
                        T(max_error),
                        T(position),
                        T(position + 1),
                        T(position + 2),
                        QStringLiteral("Byte_Count"),
                        QStringLiteral("Flags")};
        table.By_Files = By_Files() && a_.Files.Has_Modbus && b_.Files.Has_Modbus;
        // Attributes 8 and 9 of the list below, OnChange and OnCMD, get no column, so they take no
        // part in aligning or comparing.
        if (table.By_Files) {
            // The file's attributes: Enable, IP_Address, Port, Slave_ID, Type, Address, NPoint,
            // PollTime, OnChange, OnCMD, MaxError, Position, Bit, Swap, Mnemonic.
            table.Columns = {{0, T(ip - 1)},       {1, T(ip)},        {2, T(ip + 1)},        {3, T(ip + 2)},
                             {4, T(ip + 3)},       {5, T(ip + 4)},    {6, T(ip + 5)},        {7, T(ip + 6)},
                             {10, T(max_error)},   {11, T(position)}, {12, T(position + 1)}, {13, T(position + 2)},
                             {14, T(position + 3)}};
            table.Enable_Attribute = 0;
            table.Mnemonic_Attribute = 14;
        }
        const auto values_a = [&](std::size_t k) { return Modbus_Values(w_, da_.Tables.Modbus[k], write); };
        const auto values_b = [&](std::size_t k) { return Modbus_Values(w_, db_.Tables.Modbus[k], write); };
        // From a folder the read rules are counted in its file; an image tells them only by their
        // function codes.
        const auto read_count = [&](const Side &side, const Decoded &d) {
            if (!table.By_Files)
                return d.Modbus_Read;
            std::size_t taken = 0;
            for (const File_Row &row : side.Files.Modbus_Read)
                taken += row.Sent;
            // Never more than the used records, because the count is subtracted from Modbus_Used
            // below, and an unsigned number would wrap instead of going negative.
            return std::min(taken, d.Modbus_Used);
        };
        const std::size_t read_a = read_count(a_, da_);
        const std::size_t read_b = read_count(b_, db_);
        if (write) {
            // The write rules start right after the read rules: with 5 records in use and 3 of
            // them read rules, they are records 3 and 4.
            Fill(table, table.A, a_.Files.Modbus_Write, read_a, da_.Modbus_Used - read_a, values_a);
            Fill(table, table.B, b_.Files.Modbus_Write, read_b, db_.Modbus_Used - read_b, values_b);
        } else {
            Fill(table, table.A, a_.Files.Modbus_Read, 0, read_a, values_a);
            Fill(table, table.B, b_.Files.Modbus_Read, 0, read_b, values_b);
        }
        Compare_Table(table, w_);
    }

    // What no page shows: the fixed fields of the parameter block, its checksum and unassigned
    // bytes, the flag words beyond the devices and every reserved byte.
    void Image_Only()
    {
        const QString entity = QStringLiteral("Image");
        const Par_Block &pa = da_.Tables.Par;
        const Par_Block &pb = db_.Tables.Par;
        const auto field = [&](const QString &name, const QString &before, const QString &after) {
            if (before != after)
                w_.Changed(Section::Image, 0, entity, name, before, after, false);
        };
        // Marks the bytes that belong to a named field. It is filled before any field is passed
        // over, so a field left out here on purpose does not come back as a single byte below.
        std::array<bool, Par_Block_Size> assigned{};
        for (const Par_Field &f : Par_Fields) {
            // Four bytes is right for both 32-bit kinds, which the switch leaves to its default.
            std::size_t width = 4;
            switch (f.Kind) {
            case Field_Kind::U8:
                width = 1;
                break;
            case Field_Kind::U16:
                width = 2;
                break;
            case Field_Kind::Text8:
            case Field_Kind::Bytes8:
                width = 8;
                break;
            default:
                break;
            }
            for (std::size_t i = 0; i < width; ++i)
                assigned[f.Offset + i] = true;
            const QString name = QString::fromLatin1(f.Name);
            const auto bytes = [&](const Par_Block &p) {
                return QByteArray(reinterpret_cast<const char *>(p.Bytes.data() + f.Offset), qsizetype(width));
            };
            // The text for the line only; most fields below are compared by their bytes.
            const auto shown = [&](const Par_Block &p) {
                switch (f.Kind) {
                case Field_Kind::U8:
                    return QString::number(p.Bytes[f.Offset]);
                case Field_Kind::U16:
                    return QString::number(p.U16(f.Offset));
                case Field_Kind::U32:
                    return QString::number(p.U32(f.Offset));
                case Field_Kind::Hex32:
                    return Hex(p.U32(f.Offset), 8);
                default:
                    return QString::fromLatin1(bytes(p).toHex(' ').toUpper());
                }
            };
            // Counts follow from the rules, and the page fields were named above; the flag bytes
            // count here only for their bits no page sets.
            if (f.Offset == Par::SetAccess_Position_End) {
                // Where it is what the rules give on both sides, their lines say it already.
                if (bytes(pa) != bytes(pb) && !(Position_End_Follows(da_) && Position_End_Follows(db_)))
                    field(name, shown(pa), shown(pb));
                continue;
            }
            // The checksum is passed over here because it differs with nearly any change; it has
            // its own test after the loop.
            if (f.Offset == Par::Modbus_Rule_Count || f.Offset == Par::SetAccess_Rule_Count ||
                f.Offset == Par::Checksum || f.Offset == Par::Gateway_IP_Address || f.Offset == Par::Subnet_Mask ||
                f.Offset == Par::Default_Gateway || f.Offset == Par::Modbus_TCP_Master_TimeOut ||
                f.Offset == Par::Modbus_TCP_Master_Cyclic || f.Offset == Par::DALI_CONSOLE_PORT ||
                f.Offset == Par::DALI_Switch_Off_Time)
                continue;
            if (f.Offset == Par::Modbus_Flags) {
                constexpr unsigned known = Config::Par_Gen_Words::Modbus_Flag_DALI_Map;
                // With the known bit masked out, flags that differ in that bit alone give equal
                // texts and no line, as Communication has reported it.
                field(name, Hex(pa.Bytes[f.Offset] & ~known, 2), Hex(pb.Bytes[f.Offset] & ~known, 2));
                continue;
            }
            if (f.Offset == Par::DALI_Flags) {
                constexpr quint32 known =
                    Config::Par_Gen_Words::DALI_Flag_Disable_Scan | Config::Par_Gen_Words::DALI_Flag_Enable_DALI_2;
                field(name, Hex(pa.U32(f.Offset) & ~known, 8), Hex(pb.U32(f.Offset) & ~known, 8));
                continue;
            }
            if (bytes(pa) != bytes(pb))
                field(name, shown(pa), shown(pb));
        }
        // Two checksums that both fit their blocks differ only because the contents do, so they
        // make no line. As soon as one does not fit, both are shown, with a note at the one that
        // fails.
        const auto holds = [](const Par_Block &p) { return p.U32(Par::Checksum) == p.Compute_Checksum(); };
        if (!holds(pa) || !holds(pb))
            field(QStringLiteral("Checksum"),
                  Hex(pa.U32(Par::Checksum), 8) + (holds(pa) ? QString() : QStringLiteral(" (does not hold)")),
                  Hex(pb.U32(Par::Checksum), 8) + (holds(pb) ? QString() : QStringLiteral(" (does not hold)")));
        // Takes the bytes of the block that no entry of Par_Fields covers.
        for (std::size_t i = 0; i < Par_Block_Size; ++i)
            if (!assigned[i] && pa.Bytes[i] != pb.Bytes[i])
                field(QStringLiteral("Par_Block byte %1").arg(i), Hex(pa.Bytes[i], 2), Hex(pb.Bytes[i], 2));
        // The words after the last device, which Devices does not reach.
        for (std::size_t i = Device_Count; i < Device_Flag_Words; ++i)
            field(QStringLiteral("Device flag word %1").arg(i), Hex(da_.Tables.Flags.Words[i], 4),
                  Hex(db_.Tables.Flags.Words[i], 4));
        field(QStringLiteral("Device flags reserved word"), Hex(da_.Tables.Flags.Reserved, 8),
              Hex(db_.Tables.Flags.Reserved, 8));
        Unused_Records();
        // Bytes no field holds: what is left after the fields are written back.
        const QByteArray fields_a = Assemble_Image(da_.Tables);
        const QByteArray fields_b = Assemble_Image(db_.Tables);
        for (qsizetype i = 0; i < qsizetype(Image_Size); ++i) {
            const auto rest_a = static_cast<unsigned char>(a_.Image[i] ^ fields_a[i]);
            const auto rest_b = static_cast<unsigned char>(b_.Image[i] ^ fields_b[i]);
            if (rest_a != rest_b)
                field(QStringLiteral("Reserved byte %1").arg(Hex(quint32(i), 4)),
                      Hex(static_cast<unsigned char>(a_.Image[i]), 2), Hex(static_cast<unsigned char>(b_.Image[i]), 2));
        }
    }

    // The end of the set access positions as the compiler gives it: the largest Position + 1
    // among the rules, 0 without rules.
    static bool Position_End_Follows(const Decoded &d)
    {
        // Rules with positions 4 and 9 give 10. If the stored end fits on both sides, a change of
        // it follows from the rules' own lines and Image_Only leaves it out.
        std::uint32_t end = 0;
        for (std::size_t k = 0; k < d.SetAccess_Used; ++k)
            end = std::max(end, std::uint32_t(d.Tables.SetAccess[k].Position) + 1);
        return d.Tables.Par.U32(Par::SetAccess_Position_End) == end;
    }

    // Function record 0 holds no function; the gateway finds nothing there but zero.
    void Unused_Records()
    {
        const Function_Rule &a = da_.Tables.Functions[0];
        const Function_Rule &b = db_.Tables.Functions[0];
        // Taken from the image's bytes rather than from the decoded record, so that each bit
        // counts. Compare has decoded both images before, so the range lies inside them.
        const QByteArray ra = a_.Image.mid(qsizetype(Function_Offset), qsizetype(Function_Rule_Size));
        const QByteArray rb = b_.Image.mid(qsizetype(Function_Offset), qsizetype(Function_Rule_Size));
        (void)a;
        (void)b;
        if (ra != rb)
            w_.Changed(Section::Image, 0, QStringLiteral("Image"), QStringLiteral("Function record 0"),
                       QString::fromLatin1(ra.toHex(' ').toUpper()), QString::fromLatin1(rb.toHex(' ').toUpper()),
                       false);
    }

    const Side &a_;
    const Side &b_;
    const Decoded &da_;
    const Decoded &db_;
    const UI_Texts &t_;
    Writer w_;
};

// These words are values in the JSON output and are not translated, unlike the lines. The empty
// text at the end is reached only by a value outside the enumeration.
QString Change_Name(Change kind)
{
    switch (kind) {
    case Change::Changed:
        return QStringLiteral("changed");
    case Change::Added:
        return QStringLiteral("added");
    case Change::Removed:
        return QStringLiteral("removed");
    case Change::Moved:
        return QStringLiteral("moved");
    }
    return {};
}

// Fixed words for the JSON output, independent of the language, like those of Change_Name.
QString Section_Name(Section where)
{
    switch (where) {
    case Section::Communication:
        return QStringLiteral("communication");
    case Section::DALI_Devices:
        return QStringLiteral("dali_devices");
    case Section::SetAccess_Rules:
        return QStringLiteral("setaccess_rules");
    case Section::Functions:
        return QStringLiteral("functions");
    case Section::Modbus_Read:
        return QStringLiteral("modbus_read");
    case Section::Modbus_Write:
        return QStringLiteral("modbus_write");
    case Section::Image:
        return QStringLiteral("image");
    }
    return {};
}

} // namespace

// The one way in for all comparisons. error is empty after a comparison that was carried out;
// otherwise it holds the reason and the list is empty, which alone would look like two equal
// images.
Differences Compare(const Side &a, const Side &b, const UI_Texts &texts, QString &error)
{
    error.clear();
    const std::optional<Decoded> da = Decode(a.Image);
    const std::optional<Decoded> db = Decode(b.Image);
    if (!da || !db) {
        // If neither image can be decoded, the message is about a.
        const QByteArray &bad = da ? b.Image : a.Image;
        error = QStringLiteral("the image has %1 bytes, not %2").arg(bad.size()).arg(Image_Size);
        return {};
    }
    Differences out;
    Comparison(a, b, *da, *db, texts, out).Run();
    // Nothing above may miss a byte: the line then says where the images part.
    if (out.isEmpty() && a.Image != b.Image) {
        // The search needs no end test: both images were decoded, so they have the same size, and
        // they are known to differ.
        qsizetype first = 0;
        while (a.Image[first] == b.Image[first])
            ++first;
        Difference d;
        d.Where = Section::Image;
        d.Field = QStringLiteral("byte %1").arg(Hex(quint32(first), 4));
        d.Before = Hex(static_cast<unsigned char>(a.Image[first]), 2);
        d.After = Hex(static_cast<unsigned char>(b.Image[first]), 2);
        d.Line = QStringLiteral("Image: ") + d.Field + u' ' + d.Before + Arrow + d.After;
        out.append(d);
    }
    return out;
}

// Gives each side its image and nothing else, so there are no file rows to compare.
Differences Compare_Images(const QByteArray &a, const QByteArray &b, const UI_Texts &texts, QString &error)
{
    Side sa;
    sa.Image = a;
    Side sb;
    sb.Image = b;
    return Compare(sa, sb, texts, error);
}

// Each line ends with a line break, the last one too; no differences give an empty text.
QString Lines(const Differences &differences)
{
    QString out;
    for (const Difference &d : differences)
        out += d.Line + u'\n';
    return out;
}

// Gives one object with the list and a flag that is true when the list is empty, so a reader need
// not count entries.
QJsonObject To_Json(const Differences &differences)
{
    QJsonArray list;
    for (const Difference &d : differences) {
        QJsonObject o{{QStringLiteral("change"), Change_Name(d.Kind)},
                      {QStringLiteral("section"), Section_Name(d.Where)},
                      {QStringLiteral("line"), d.Line},
                      {QStringLiteral("file_only"), d.File_Only}};
        // Row 0 means that there is no row and is left out, except for devices, where it is the
        // first device.
        if (d.Row > 0 || d.Where == Section::DALI_Devices)
            o.insert(QStringLiteral("row"), d.Row);
        // For a moved block row is its first row in b, row_before its first row in a, and rows its
        // length.
        if (d.Kind == Change::Moved) {
            o.insert(QStringLiteral("row_before"), d.Row_Before);
            o.insert(QStringLiteral("rows"), d.Rows);
        }
        // Only a changed value has a field with a before and an after; for the other kinds the
        // keys are absent rather than empty.
        if (d.Kind == Change::Changed) {
            o.insert(QStringLiteral("field"), d.Field);
            o.insert(QStringLiteral("before"), d.Before);
            o.insert(QStringLiteral("after"), d.After);
        }
        list.append(o);
    }
    return {{QStringLiteral("same"), differences.isEmpty()}, {QStringLiteral("differences"), list}};
}

} // namespace Image_Diff
