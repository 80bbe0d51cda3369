/*
 * Reads ModbusTCPM_SetAccess.xml into rows, reports what stops the compilation, what saving drops
 * and what reads otherwise than it looks, and writes rows back as XML. The public readers load the
 * document and pass it to Read_Loaded, with the file's own bytes where lines are wanted.
 * Read_Loaded runs a Reader over the root, the sections and the rows. A compile reading goes
 * without lines and without most findings. When the Reader meets a repeated attribute, Read_Loaded
 * has the loader refuse the file and starts the report afresh.
 */
#include "config/Modbus_Rules_File.h"

#include "common/Integer_Text.h"
#include "common/Page_Messages.h"
#include "common/Xml_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "language/UI_Texts.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Text.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <cstring>

namespace Config {

namespace V = Modbus_Vocabulary;
using Kind = File_Finding::Kind;

namespace {

QString Latin(const char *text)
{
    return QString::fromLatin1(text);
}

QString Quoted(std::string_view text)
{
    return u'"' + Utf8_Text(text) + u'"';
}

// The names of a table's attributes in the order the page writes them, with the attribute each
// stands for: a row's names are looked for from the one after the last found.
struct Name_Order
{
    std::array<const char *, Modbus_Attribute::Count> Name{};
    std::array<std::size_t, Modbus_Attribute::Count> Attribute{};
    std::size_t Size = 0;

    explicit Name_Order(Modbus_Table table)
    {
        for (std::size_t attribute : V::Attribute_Order(table)) {
            Name[Size] = V::Attribute_Name[attribute];
            Attribute[Size++] = attribute;
        }
    }

    // The attribute a name stands for, or Count.
    std::size_t Find(const char *name, std::size_t &next) const
    {
        // The cursor next belongs to the caller and starts at 0 for each row. While a row follows
        // the page's order, one compare settles each name. A name out of order, or one after a
        // gap, costs a scan that also moves the cursor behind it, so the names after a left-out
        // attribute pass the quick test again. A repeated name is found by the scan too, which
        // lets Read_Row see it twice.
        if (next < Size && std::strcmp(name, Name[next]) == 0)
            return Attribute[next++];
        for (std::size_t i = 0; i < Size; ++i)
            if (std::strcmp(name, Name[i]) == 0) {
                next = i + 1;
                return Attribute[i];
            }
        return Modbus_Attribute::Count;
    }
};

const Name_Order Read_Names(Modbus_Table::Read);
const Name_Order Write_Names(Modbus_Table::Write);

const Name_Order &Order_Of(Modbus_Table table)
{
    return table == Modbus_Table::Read ? Read_Names : Write_Names;
}

// Lines from byte offsets of the file's own bytes, counted forward from the last one asked for:
// the rows come in document order.
class Line_Counter
{
public:
    explicit Line_Counter(const QByteArray &bytes) : bytes_(bytes) {}

    int Line(std::ptrdiff_t offset)
    {
        if (offset < 0)
            return 0;
        const qsizetype end = std::min<qsizetype>(qsizetype(offset), bytes_.size());
        if (end < at_) {
            at_ = 0;
            line_ = 1;
        }
        line_ += int(std::count(bytes_.constData() + at_, bytes_.constData() + end, '\n'));
        at_ = end;
        return line_;
    }

private:
    // Held by reference, so the array passed to the Reader must outlive it.
    const QByteArray &bytes_;
    qsizetype at_ = 0;
    int line_ = 1;
};

// Reads into rows of either kind of cell: the data's own texts (every reading) or views of the
// loaded document (the compiler's).
template <typename Data>
class Reader
{
    using Row = std::remove_cvref_t<decltype(std::declval<Data>().Read.front())>;

public:
    Reader(Data &data, File_Report &report, const Xml_File &xml, const QByteArray &bytes, const UI_Texts &texts,
           bool full)
        : data_(data), report_(report), xml_(xml), lines_(bytes), texts_(texts), file_(report.File_Name), full_(full)
    {
    }

    // False when an element of the file repeats an attribute: the file is then not read at all.
    // The rows of a section not read are left as they were.
    bool Read();
    bool Section_Read(Modbus_Table table) const { return sections_read_[table == Modbus_Table::Read ? 0 : 1]; }

private:
    void Read_Section(pugi::xml_node section, Modbus_Table table);
    void Read_Row(pugi::xml_node element, Modbus_Table table, int row_number, std::size_t &count);
    void Note_Meanings(Modbus_Table table, int row_number, const Row &row);
    void Unknown_Children(pugi::xml_node element, const QString &where);
    void Unknown_Attributes(pugi::xml_node element, const QString &where);

    void Add(Kind kind, int line, const QString &text, Modbus_Table *table = nullptr, int row = 0,
             const char *column = nullptr)
    {
        File_Finding finding;
        finding.What = kind;
        finding.Line = line;
        if (table)
            finding.Table = Latin(V::Section_Name(*table));
        finding.Row = row;
        if (column)
            finding.Column = Latin(column);
        finding.Text = text;
        report_.Findings.append(finding);
    }
    // A compile reading is given an empty array instead of the file's bytes, so it has nothing to
    // count in and its lines are 0.
    int Line(const pugi::xml_node &node) { return full_ ? lines_.Line(node.offset_debug()) : 0; }
    QString At(int line) const { return QStringLiteral("%1, line %2: ").arg(file_).arg(line); }
    QString Row_Place(Modbus_Table table, int row) const
    {
        // Joined, not formatted: a file of many findings builds this once for each.
        return file_ + QLatin1String(", ") + Latin(V::Section_Name(table)) + QLatin1String(" row ") +
               QString::number(row) + QLatin1String(": ");
    }

    Data &data_;
    File_Report &report_;
    const Xml_File &xml_;
    Line_Counter lines_;
    const UI_Texts &texts_;
    // Copied from the report in the constructor, so report.File_Name has to be set before the
    // Reader is built.
    QString file_;
    bool full_; // every finding, with lines; else only what stops the compilation
    // Set by Read_Row and not taken back, so a Reader is good for one call of Read.
    bool repeated_ = false;
    std::array<bool, 2> sections_read_{};
};

// Works from the outside in: the first node, the two sections, then what surrounds them. A repeat
// outside the rows returns false at once, while one inside a row does so only after the sections
// are read, through repeated_. A missing root or section is a finding and does not by itself make
// the result false; Read_Loaded then clears the rows of each section that was not read.
template <typename Data>
bool Reader<Data>::Read()
{
    const pugi::xml_node root = xml_.First_Node();

    // The compiler stops on bytes that are not UTF-8 as on a file that is not XML; the page would
    // replace them. The loader checked the bytes as they were read.
    if (const int line = xml_.Not_Utf8_Line(); line != 0)
        Add(Kind::Not_Utf8, line, QStringLiteral("%1: the bytes of line %2 are not UTF-8 text").arg(file_).arg(line));

    if (!root || root.type() != pugi::node_element) {
        // No rows are read: the whole document is the loader's to look at.
        if (xml_.Repeats_Outside_Rows({}))
            return false;
    }
    if (!root) {
        Add(Kind::Section_Missing, 0, QStringLiteral("%1: the document has no root element").arg(file_));
        return true;
    }
    // A comment or instruction in first place ends the reading even if a root element follows it:
    // both sections are reported missing and neither is marked as read.
    if (root.type() != pugi::node_element) {
        const bool comment = root.type() == pugi::node_comment;
        const QString first = comment ? QStringLiteral("a comment") : QStringLiteral("a processing instruction");
        const int line = Line(root);
        Add(Kind::Root_Not_First, line,
            At(line) + QStringLiteral("the document's first node is %1, not its root element: the gateway "
                                      "reads no rule of this file")
                           .arg(first));
        const QString suffix = QStringLiteral(" (the document's first node is %1, not its root element)").arg(first);
        for (const char *section : {V::Read_Section, V::Write_Section})
            Add(Kind::Section_Missing, 0,
                QStringLiteral("%1: element %2 is missing").arg(file_, Latin(section)) + suffix);
        return true;
    }

    // child gives the first element of that name. A second section of the same name is a different
    // node, so in a full reading the loop below reports it as dropped, and its rows are not read.
    const pugi::xml_node read = root.child(V::Read_Section);
    const pugi::xml_node write = root.child(V::Write_Section);
    for (const auto &[section, name_of] : {std::pair{read, V::Read_Section}, std::pair{write, V::Write_Section}})
        if (!section)
            Add(Kind::Section_Missing, 0, QStringLiteral("%1: element %2 is missing").arg(file_, Latin(name_of)));
    // The rows of the sections read are this reader's to look at for repeated attributes.
    const bool rows_read = full_ || (read && write);
    if (rows_read ? xml_.Repeats_Outside_Rows({read, write}) : xml_.Repeats_Outside_Rows({}))
        return false;
    // The compile reading takes both sections or none: if one is missing, the other is not read
    // either and Read_Loaded empties both tables. It returns before the findings about what saving
    // would drop.
    if (!full_) {
        if (rows_read) {
            Read_Section(read, Modbus_Table::Read);
            Read_Section(write, Modbus_Table::Write);
        }
        return !repeated_;
    }

    if (std::strcmp(root.name(), V::Root) != 0) {
        const int line = Line(root);
        Add(Kind::Unknown_Element, line,
            At(line) + QStringLiteral("the root element %1 is written back as %2")
                           .arg(QString::fromUtf8(root.name()), Latin(V::Root)));
    }
    Unknown_Attributes(root, QStringLiteral("element %1").arg(QString::fromUtf8(root.name())));

    // What else the root holds is not written back.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child == read || child == write)
            continue;
        const int line = Line(child);
        switch (child.type()) {
        case pugi::node_element:
            Add(Kind::Unknown_Element, line,
                At(line) + QStringLiteral("element %1 is not part of the file; saving drops it")
                               .arg(QString::fromUtf8(child.name())));
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            Add(Kind::Comment, line, At(line) + QStringLiteral("a comment or instruction that saving drops"));
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!Trimmed_View(std::string_view(child.value())).empty())
                Add(Kind::Unknown_Element, line, At(line) + QStringLiteral("text that saving drops"));
            break;
        default:
            break;
        }
    }
    if (read)
        Read_Section(read, Modbus_Table::Read);
    if (write)
        Read_Section(write, Modbus_Table::Write);
    // Compiled only for rows that own their texts. Rows of views come from the compile reading
    // alone, which has returned above, so nothing is lost for them. It stands after both sections
    // because it goes over the filled rows.
    if constexpr (std::is_same_v<Row, Modbus_Row>) {
        if (xml_.Not_Utf8_Line() != 0)
            for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write})
                for (std::size_t i = 0; i < data_.Rows(table).size(); ++i)
                    for (std::size_t attribute : V::Attribute_Order(table))
                        Report_Not_Utf8_Value(report_, data_.Rows(table)[i].Line, file_, Latin(V::Section_Name(table)),
                                              int(i) + 1, Latin(V::Attribute_Name[attribute]),
                                              data_.Rows(table)[i][attribute].Text);
    }

    // Before the root, a document type declaration: the rewrite has none.
    for (pugi::xml_node node = xml_.Document().first_child(); node && node != root; node = node.next_sibling())
        if (node.type() == pugi::node_doctype) {
            const int line = Line(node);
            Add(Kind::Comment, line, At(line) + QStringLiteral("the document type declaration is dropped on saving"));
        }

    // After the root: the version comment, once. Anything else is dropped.
    bool version_seen = false;
    for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling()) {
        // Only the start is compared, so a version comment with a different ending passes as well;
        // Modbus_Rules_Bytes writes V::Version_Comment in its place. A second one is reported like
        // any other comment.
        if (node.type() == pugi::node_comment && !version_seen &&
            std::string_view(node.value()).substr(0, V::Version_Comment_Start.size()) == V::Version_Comment_Start) {
            version_seen = true;
            continue;
        }
        if (node.type() == pugi::node_comment || node.type() == pugi::node_pi) {
            const int line = Line(node);
            Add(Kind::Comment, line, At(line) + QStringLiteral("a comment or instruction that saving drops"));
        }
    }
    return !repeated_;
}

template <typename Data>
void Reader<Data>::Read_Section(pugi::xml_node section, Modbus_Table table)
{
    // Rows kept from an earlier reading are filled again: their texts keep their storage.
    sections_read_[table == Modbus_Table::Read ? 0 : 1] = true;
    auto &rows = data_.Rows(table);
    // Counts the rows this reading has filled; Read_Row moves it on. If the data held ten rows and
    // the section has seven, the first seven are overwritten and the resize to 7 cuts off the
    // three old ones.
    std::size_t count = 0;
    int row_number = 0;
    if (!full_) {
        for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                Read_Row(child, table, ++row_number, count);
        rows.resize(count);
        return;
    }
    Unknown_Attributes(section, QStringLiteral("element %1").arg(Latin(V::Section_Name(table))));
    for (pugi::xml_node child = section.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_element:
            Read_Row(child, table, ++row_number, count);
            break;
        case pugi::node_comment:
        case pugi::node_pi: {
            const int line = Line(child);
            Add(Kind::Comment, line, At(line) + QStringLiteral("a comment or instruction that saving drops"), &table);
            break;
        }
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (!Trimmed_View(std::string_view(child.value())).empty()) {
                const int line = Line(child);
                Add(Kind::Unknown_Element, line, At(line) + QStringLiteral("text that saving drops"), &table);
            }
            break;
        default:
            break;
        }
    }
    rows.resize(count);
    // The rows past the limit stay in the data; only this finding tells of them. With 515 rows
    // beyond is 3, and the finding points at index 512, which is row 513.
    if (rows.size() > Modbus_Rows) {
        const int beyond = int(rows.size() - Modbus_Rows);
        Add(Kind::Rows_Beyond, rows[Modbus_Rows].Line,
            Rows_Left_Out_Text(texts_, QStringLiteral("%1 of %2").arg(Latin(V::Section_Name(table)), file_), beyond),
            &table, int(Modbus_Rows) + 1);
    }
}

template <typename Data>
void Reader<Data>::Read_Row(pugi::xml_node element, Modbus_Table table, int row_number, std::size_t &count)
{
    auto &rows = data_.Rows(table);
    // The vector grows only when the rows kept from before are used up. The reference taken below
    // must not be kept past this call, since the next growth may move the rows.
    if (count == rows.size())
        rows.emplace_back();
    Row &row = rows[count++];
    // A reused row still carries the cells of the last reading. Without this, an attribute missing
    // now would keep its old text, and one present now would pass for a repeat.
    for (auto &cell : row.Cell)
        Clear_Cell(cell);
    row.Line = Line(element);
    const Name_Order &order = Order_Of(table);
    std::size_t next = 0;
    bool repeated = false; // kept apart from the member in the loop that every attribute passes
    // A parsed attribute always has a name, so the empty name of the null attribute ends the list.
    for (pugi::xml_attribute a = element.first_attribute();; a = a.next_attribute()) {
        const char *name = a.name();
        if (*name == 0)
            break;
        const std::size_t attribute = order.Find(name, next);
        if (attribute == Modbus_Attribute::Count) {
            // An unknown name has no cell that could show it came before, so it is compared with
            // the earlier attributes of the element. The compile reading makes this check too,
            // since a repeat refuses the file there as well.
            if (Xml_File::Repeats_Among_Earlier(a, element))
                repeated = true;
            if (!full_)
                continue;
            Add(Kind::Unknown_Attribute, row.Line,
                Row_Place(table, row_number) + QLatin1String("attribute ") + QString::fromUtf8(a.name()) +
                    QLatin1String(" is not part of the row; saving drops it"),
                &table, row_number, a.name());
            continue;
        }
        auto &cell = row[attribute];
        // Has to come before Fill_Cell: a cell already present here means the same name stood
        // earlier in this element.
        repeated |= cell.Present;
        Fill_Cell(cell, a.value());
    }
    // The search in Read leaves out the rows of the two sections, so whatever lies below a row has
    // to be searched here.
    if (element.first_child() && xml_.Repeats_Below(element))
        repeated = true;
    repeated_ |= repeated;
    if (!full_)
        return;
    if (std::strcmp(element.name(), V::Row) != 0)
        Add(Kind::Unknown_Element, row.Line,
            Row_Place(table, row_number) + QStringLiteral("element %1 stands in place of row; saving writes it as row")
                                               .arg(QString::fromUtf8(element.name())),
            &table, row_number);
    Unknown_Children(element, Row_Place(table, row_number));

    if (Modbus_Rule_Taken(row)) {
        for (std::size_t attribute : V::Attribute_Order(table))
            if (V::Required(attribute) && !row[attribute].Present)
                Add(Kind::Value_Missing, row.Line,
                    Row_Place(table, row_number) +
                        QStringLiteral("attribute %1 is missing: the compilation stops on this rule")
                            .arg(Latin(V::Attribute_Name[attribute])),
                    &table, row_number, V::Attribute_Name[attribute]);
    }
    Note_Meanings(table, row_number, row);
}

// Texts the gateway reads otherwise than they look. The page shows what the gateway does with
// them and names them when it opens.
template <typename Data>
void Reader<Data>::Note_Meanings(Modbus_Table table, int row_number, const Row &row)
{
    const auto note = [&](std::size_t attribute, const QString &what) {
        Add(Kind::Reads_Otherwise, row.Line, Row_Place(table, row_number) + what, &table, row_number,
            V::Attribute_Name[attribute]);
    };
    const bool taken = Modbus_Rule_Taken(row);
    const auto &enable = row[Modbus_Attribute::Enable];
    if (!enable.Present)
        note(Modbus_Attribute::Enable, QStringLiteral("Enable is missing: the gateway takes the rule"));
    else if (enable.Text != V::Yes && enable.Text != V::No)
        note(Modbus_Attribute::Enable, QStringLiteral("Enable %1 reads as %2: the gateway %3 the rule")
                                           .arg(Quoted(enable.Text), Latin(taken ? V::Yes : V::No),
                                                taken ? QStringLiteral("takes") : QStringLiteral("skips")));
    // The gateway skips this rule, so apart from its Enable none of its texts is noted.
    if (!taken)
        return;

    const auto &type = row[Modbus_Attribute::Type];
    if (type.Present) {
        const V::Type_Entry *entry = V::Find_Type(table, type.Text);
        if (entry == nullptr)
            note(
                Modbus_Attribute::Type,
                QStringLiteral("Type %1 is none of the list: the gateway gets function code 0").arg(Quoted(type.Text)));
        else if (type.Text != entry->Text)
            note(Modbus_Attribute::Type,
                 QStringLiteral("Type %1 reads as %2").arg(Quoted(type.Text), Latin(entry->Text)));
    }

    const auto &swap = row[Modbus_Attribute::Swap];
    if (swap.Present && swap.Text != V::Yes && swap.Text != V::No) {
        // The value comes from Read_Modbus_Rule and not from a second reading of the text kept
        // here, so the note always agrees with that function.
        const bool on = Read_Modbus_Rule(table, row).Value.Swap;
        note(Modbus_Attribute::Swap,
             QStringLiteral("Swap %1 reads as %2").arg(Quoted(swap.Text), Latin(on ? V::Yes : V::No)));
    }

    const auto &port = row[Modbus_Attribute::Port];
    qint64 value = 0;
    if (!port.Present)
        note(Modbus_Attribute::Port, QStringLiteral("Port is missing: the gateway uses %1").arg(V::Port_Default));
    else if (!Read_Integer_Text(std::string_view(port.Text), value))
        note(
            Modbus_Attribute::Port,
            QStringLiteral("Port %1 is not a number: the gateway uses %2").arg(Quoted(port.Text)).arg(V::Port_Default));
}

template <typename Data>
void Reader<Data>::Unknown_Children(pugi::xml_node element, const QString &where)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const int line = Line(child);
        if (child.type() == pugi::node_element)
            Add(Kind::Unknown_Element, line,
                where + QStringLiteral("element %1 is not part of the file; saving drops it")
                            .arg(QString::fromUtf8(child.name())));
        else if (child.type() == pugi::node_comment || child.type() == pugi::node_pi)
            Add(Kind::Comment, line, where + QStringLiteral("a comment or instruction that saving drops"));
        else if (!Trimmed_View(std::string_view(child.value())).empty())
            Add(Kind::Unknown_Element, line, where + QStringLiteral("text that saving drops"));
    }
}

template <typename Data>
void Reader<Data>::Unknown_Attributes(pugi::xml_node element, const QString &where)
{
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        // An attribute has no offset of its own, so each one gets the line of its element.
        const int line = Line(element);
        Add(Kind::Unknown_Attribute, line,
            At(line) + QStringLiteral("attribute %1 of %2 is not part of the file; saving drops it")
                           .arg(QString::fromUtf8(a.name()), where),
            nullptr, 0, a.name());
    }
}

// Used where a caller passes no texts. The object is made at the first call and lives until the
// program ends, so the Reader may hold a reference to it.
const UI_Texts &English()
{
    static const UI_Texts texts;
    return texts;
}

// Turns the loader's outcome into a report. Missing ends with empty tables and no finding, Failed
// with empty tables and one Not_Read finding, and Loaded goes through the Reader. The tables of a
// loaded file are not emptied up front, so that the Reader can fill the old rows again.
template <typename Data>
File_Report Read_Loaded(Xml_Outcome outcome, const QByteArray &bytes, Data &data, Xml_File &xml, const UI_Texts *texts,
                        bool full = true)
{
    if (outcome != Xml_Outcome::Loaded) {
        data.Read.clear();
        data.Write.clear();
    }
    File_Report report;
    report.File_Name = xml.File_Name();
    report.Outcome = outcome;
    if (outcome == Xml_Outcome::Missing)
        return report;
    if (outcome == Xml_Outcome::Failed) {
        File_Finding finding;
        finding.What = Kind::Not_Read;
        finding.Text = xml.Error();
        // The loader names the line in its message: "... (line L, column C)".
        const qsizetype at = finding.Text.lastIndexOf(QLatin1String("(line "));
        if (at >= 0)
            finding.Line = QStringView(finding.Text).sliced(at + 6).split(u',').value(0).toInt();
        report.Findings.append(finding);
        return report;
    }
    Reader<Data> reader(data, report, xml, bytes, texts ? *texts : English(), full);
    if (!reader.Read()) {
        // The second call takes the Failed branch, so it cannot come back here. It empties the
        // tables and makes a new report, which leaves out the findings gathered so far and names
        // the loader's error instead.
        const Xml_Outcome refused = xml.Refuse_Repeats();
        if (refused == Xml_Outcome::Failed)
            return Read_Loaded(refused, bytes, data, xml, texts, full);
    }
    // The Reader leaves the rows of an unread section alone, so they may still come from an
    // earlier reading. They are emptied here so that old rules do not pass for those of this file.
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write})
        if (!reader.Section_Read(table))
            data.Rows(table).clear();
    return report;
}

} // namespace

File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_Data &data)
{
    // The document may end with this call because Modbus_Rules_Data holds its own texts.
    Xml_File xml;
    return Read_Modbus_Rules(path, data, xml);
}

File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_Data &data, Xml_File &xml, const UI_Texts *texts,
                              Reading reading)
{
    // The compiler needs no lines: the loader reads the file into its own buffer.
    if (reading == Reading::For_Compile)
        return Read_Loaded(xml.Load(path, Xml_Repeats::Told_By_Reader), QByteArray(), data, xml, texts, false);

    // The lines of rows and faults are counted in the file's own bytes, which the parse in place
    // changes: the loader parses a copy. Whatever cannot be read this way the loader reports.
    const QFileInfo info(path);
    QByteArray bytes;
    bool read = false;
    if (info.isFile() && info.size() <= Xml_File::Max_File_Size) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            // The size is checked again because the file may have grown since it was first asked
            // for.
            read = file.error() == QFile::NoError && bytes.size() <= Xml_File::Max_File_Size;
        }
    }
    if (!read)
        return Read_Loaded(xml.Load(path, Xml_Repeats::Told_By_Reader), bytes, data, xml, texts);
    return Read_Loaded(xml.Load_Bytes(bytes, info.fileName(), Xml_Repeats::Told_By_Reader), bytes, data, xml, texts);
}

// The rows only view texts inside xml, so the caller must keep xml alive and unchanged for as long
// as data is used.
File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_View &data, Xml_File &xml)
{
    return Read_Loaded(xml.Load(path, Xml_Repeats::Told_By_Reader), QByteArray(), data, xml, nullptr, false);
}

File_Report Read_Modbus_Rules_Bytes(const QByteArray &bytes, const QString &name, Modbus_Rules_Data &data,
                                    Xml_File &xml, const UI_Texts *texts)
{
    return Read_Loaded(xml.Load_Bytes(bytes, name, Xml_Repeats::Told_By_Reader), bytes, data, xml, texts);
}

// Builds the document anew from the rows alone, so nothing else of a loaded file is carried over.
// The version comment is appended behind the root, where Read looks for it. Both sections are
// written even when they have no rows, so a later reading does not report them missing.
QByteArray Modbus_Rules_Bytes(const Modbus_Rules_Data &data)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(V::Root);
    doc.append_child(pugi::node_comment).set_value(V::Version_Comment);
    for (Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write}) {
        pugi::xml_node section = root.append_child(V::Section_Name(table));
        for (const Modbus_Row &row : data.Rows(table)) {
            pugi::xml_node element = section.append_child(V::Row);
            for (std::size_t attribute : V::Attribute_Order(table)) {
                const Text_Cell &cell = row[attribute];
                // These two get the fixed V::Unused_Flag whatever their cells hold. Any other
                // absent cell is left out and not written as empty text, so a missing attribute is
                // still missing when the file is read again.
                if (attribute == Modbus_Attribute::OnChange || attribute == Modbus_Attribute::OnCMD)
                    element.append_attribute(V::Attribute_Name[attribute]).set_value(V::Unused_Flag);
                else if (cell.Present)
                    element.append_attribute(V::Attribute_Name[attribute]).set_value(cell.Text.c_str());
            }
        }
    }
    return Xml_To_Bytes(doc);
}

QString Write_Modbus_Rules(const QString &path, const Modbus_Rules_Data &data)
{
    return Save_File_Atomic(path, Modbus_Rules_Bytes(data));
}

} // namespace Config
