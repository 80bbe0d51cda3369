/*
 * Reads a configuration folder, checks and compiles it, and turns the results into an ordered list
 * of headings, paragraphs, tables and map pictures. Build first fills the members that the
 * sections share; the sections then only read them and append blocks to doc_, so the order of
 * their calls is the order of the report. A failed compile does not stop the report: sections that
 * would use the image fall back to the file's own values or say that it could not be made.
 * Cells_Of stands apart and spreads a finished map picture over single bytes.
 */
#include "report/Report_Document.h"

#include "common/Decimal_Number.h"
#include "common/Product_Identity.h"
#include "config/Configuration_Check.h"
#include "config/Cross_Checks.h"
#include "config/DALI_Access_Vocabulary.h"
#include "config/Data_Areas.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "config/Par_Gen_Vocabulary.h"
#include "config/Problem_Output.h"
#include "config/Problem_Place.h"
#include "config/Table_Csv.h"
#include "image/Image_Compiler.h"
#include "image/Image_Diff.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"
#include "update/Sent_Image.h"
#include "platform/Utf8_Text.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace Report {

namespace {

using namespace Config;

// Goes through Utf8_Text rather than QString::fromUtf8, so a U+FEFF at the start of a cell is kept
// in the report.
QString From_Utf8(const std::string &text)
{
    return Utf8_Text(text);
}

QString Fill(const UI_Texts &texts, int index, std::initializer_list<QString> values)
{
    return Fill_Places(texts.Text(index), values);
}

QString Number(std::size_t value)
{
    return QString::number(static_cast<qulonglong>(value));
}

// The report's date and the time an image was sent, in the form of the system's language.
QString Date_Text(const QDateTime &time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString Address_Text(const Image::Par_Block &par, std::size_t at)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(par.Bytes[at])
        .arg(par.Bytes[at + 1])
        .arg(par.Bytes[at + 2])
        .arg(par.Bytes[at + 3]);
}

// An address as the file holds it, for a configuration whose image could not be made: each byte's
// text, or the default the gateway takes for a missing one.
QString File_Address_Text(const Par_Gen_Data &data, Par_Gen::Field first)
{
    // Counts up from the first field, so the four parts of an address must stay neighbours, in
    // order, in the Par_Gen::Field enumeration. Each part is decided alone: one missing part takes
    // its default while the other three keep the file's text.
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        const auto field = static_cast<Par_Gen::Field>(first + i);
        const Text_Cell &cell = data[field];
        parts << (cell.Present ? From_Utf8(cell.Text)
                               : QString::fromUtf8(Par_Gen_Words::Defaults[field].data(),
                                                   qsizetype(Par_Gen_Words::Defaults[field].size())));
    }
    return parts.join(u'.');
}

// The default stands in only for a cell that is absent. A cell that is present but empty gives an
// empty text.
QString File_Value(const Par_Gen_Data &data, Par_Gen::Field field)
{
    const Text_Cell &cell = data[field];
    if (cell.Present)
        return From_Utf8(cell.Text);
    return QString::fromUtf8(Par_Gen_Words::Defaults[field].data(), qsizetype(Par_Gen_Words::Defaults[field].size()));
}

// Serves for one report: Build moves the document out at the end, so a second call would start
// from a moved-from doc_. It keeps references to the texts and options, which must outlive it.
class Builder
{
public:
    Builder(const QString &folder, const UI_Texts &texts, const Options &options)
        : folder_(folder), t_(texts), options_(options)
    {
    }

    Document Build()
    {
        data_ = Read_Configuration(folder_);
        const char separator = Get_Decimal_Separator().toLatin1();
        problems_ = Check_Configuration(data_, t_, separator);
        Image_Compiler compiler;
        compile_error_ = compiler.Compile_Image(Image_Sources::In_Folder(folder_));
        // An empty error text means success. The image and its tables are set together here and
        // nowhere else, so Compiled can test the tables alone and speak for both.
        if (compile_error_.isEmpty()) {
            image_ = compiler.Image();
            tables_ = compiler.Tables();
        }
        // Read whether or not the compile succeeded, because Changes still has its heading and a
        // sentence to write when something was sent but no image could be made.
        sent_ = Read_Sent_Image(folder_);

        doc_.Title = t_[Text::Title];
        doc_.Page_Text = t_[Text::Page_Of];
        Cover();
        Communication();
        Devices();
        Rule_Table(Csv_Table::DALI2_Rules, Text::SetAccess_Rules);
        Rule_Table(Csv_Table::DALI2_Functions, Text::Functions);
        Rule_Table(Csv_Table::Modbus_Read, Text::Modbus_Read);
        Rule_Table(Csv_Table::Modbus_Write, Text::Modbus_Write);
        Map();
        Check();
        Changes();
        // A member is not moved by a plain return, so without the explicit move the whole list of
        // blocks would be copied.
        return std::move(doc_);
    }

private:
    void Add(Block block) { doc_.Blocks.push_back(std::move(block)); }
    // Guards every use of tables_: dereferencing the optional without a value is undefined
    // behaviour.
    bool Compiled() const { return tables_.has_value(); }

    void Cover()
    {
        Add(Heading{doc_.Title, 1});
        Fields cover;
        cover.Items.push_back({t_[Text::Configuration], QFileInfo(folder_).fileName()});
        cover.Items.push_back(
            {t_[Text::Program], QStringLiteral("Tessera %1 \u2014 %2 %3")
                                    .arg(Product::Version_Text, Product::Software_Code, Product::Description)});
        // A valid time in the options replaces the clock, so a caller can fix the date that is
        // printed.
        const QDateTime now = options_.Now.isValid() ? options_.Now : QDateTime::currentDateTime();
        cover.Items.push_back({t_[Text::Date], Date_Text(now)});
        if (Compiled()) {
            // The SHA-256 of the whole image as 64 hexadecimal digits. Two reports with the same
            // digest describe the same image bytes; the line is left out when there is no image to
            // hash.
            const QString digest =
                QString::fromLatin1(QCryptographicHash::hash(image_, QCryptographicHash::Sha256).toHex());
            cover.Items.push_back({t_[Text::Image_Digest], digest});
        }
        Add(std::move(cover));
        Add(Heading{t_[Text::Network], 2});
        Fields network;
        // Only the chosen side of the conditional is evaluated, so tables_ is not touched after a
        // failed compile. The mask and default gateway below follow the same pattern.
        network.Items.push_back(
            {t_[Text::Gateway_Address], Compiled() ? Address_Text(tables_->Par, Image::Par::Gateway_IP_Address)
                                                   : File_Address_Text(data_.Par_Gen, Par_Gen::IP1)});
        network.Items.push_back({t_[560], Compiled() ? Address_Text(tables_->Par, Image::Par::Subnet_Mask)
                                                     : File_Address_Text(data_.Par_Gen, Par_Gen::SM1)});
        network.Items.push_back({t_[561], Compiled() ? Address_Text(tables_->Par, Image::Par::Default_Gateway)
                                                     : File_Address_Text(data_.Par_Gen, Par_Gen::GAT1)});
        Add(std::move(network));
        // The failed compile is tested first because image_ is then empty and comparing it with
        // the sent image would say nothing. The last branch may use sent_ because the one before
        // it has ruled out an empty optional.
        if (!Compiled()) {
            Add(Paragraph{Fill(t_, Text::Image_Not_Made, {compile_error_}), true});
        } else if (!sent_) {
            Add(Paragraph{t_[Text::Nothing_Sent]});
        } else {
            // The comparison covers every byte, so a single changed byte already makes this a
            // different image from the one sent.
            const int index = sent_->Image == image_ ? Text::Same_As_Sent : Text::Not_Sent_Image;
            Add(Paragraph{Fill(t_, index, {sent_->IP_Address, Date_Text(sent_->Time)})});
        }
        const Severity_Counts counts = Count_Problems(problems_);
        Add(Paragraph{problems_.isEmpty() ? t_[Check_Text::No_Problems] : Counts_Text(counts, t_), counts.Errors > 0});
    }

    // The settings as the gateway gets them when the image was made, else as the file holds them.
    void Communication()
    {
        Add(Heading{t_[Text::Communication], 1});
        Table table;
        table.Columns = {t_[Text::Setting], t_[Text::Value]};
        // Each setting named with its group, unless its own name already begins with the group's.
        const auto row = [&table](const QString &name, const QString &value) {
            // The group is just the first word. "DALI DALI port" splits into "DALI" and "DALI
            // port", which already starts with the group and is used alone; "DALI Port" leaves
            // "Port", so the full name stays. A group name of two words would not be recognised.
            const QString group = name.section(u' ', 0, 0);
            const QString own = name.section(u' ', 1);
            table.Rows.push_back({own.startsWith(group + u' ') ? own : name, value});
        };
        const auto on_off = [this](bool on) { return t_[on ? 963 : 964]; };
        // Trimming and then adding one blank leaves a single blank between group and setting,
        // which the split at the first blank in row depends on.
        const QString modbus = t_[558].trimmed() + u' ';
        const QString dali = t_[463].trimmed() + u' ';
        // Both branches add the same twelve settings in the same order. A setting added to one
        // needs its counterpart in the other, or the table changes shape with the outcome of the
        // compile.
        if (Compiled()) {
            const Image::Par_Block &p = tables_->Par;
            namespace P = Image::Par;
            row(modbus + t_[559], Address_Text(p, P::Gateway_IP_Address));
            row(modbus + t_[560], Address_Text(p, P::Subnet_Mask));
            row(modbus + t_[561], Address_Text(p, P::Default_Gateway));
            // This switch, like Switch_Off below, is read from the file's cell even when there is
            // an image. Only the exact text "1" shows as on.
            row(modbus + t_[Text::Gateway_Enabled], on_off(data_.Par_Gen[Par_Gen::EN_GAT].Text == "1"));
            row(modbus + t_[562], QString::number(p.U32(P::Modbus_TCP_Master_TimeOut)));
            row(modbus + t_[563], QString::number(p.U32(P::Modbus_TCP_Master_Cyclic)));
            // The flag settings are single bits of a shared field: the AND leaves a non-zero value
            // when the bit is set, which becomes true.
            row(modbus + t_[1264], on_off(p.Bytes[P::Modbus_Flags] & Par_Gen_Words::Modbus_Flag_DALI_Map));
            row(dali + t_[464], QString::number(p.U16(P::DALI_CONSOLE_PORT)));
            row(dali + t_[553], on_off(data_.Par_Gen[Par_Gen::Switch_Off].Text == "1"));
            row(dali + t_[554], QString::number(p.U32(P::DALI_Switch_Off_Time)));
            row(dali + t_[1290], on_off(p.U32(P::DALI_Flags) & Par_Gen_Words::DALI_Flag_Disable_Scan));
            row(dali + t_[1292], on_off(p.U32(P::DALI_Flags) & Par_Gen_Words::DALI_Flag_Enable_DALI_2));
        } else {
            const Par_Gen_Data &d = data_.Par_Gen;
            // Uses File_Value, so an absent switch shows the state of its default instead of
            // simply off.
            const auto flag = [&](Par_Gen::Field field) { return on_off(File_Value(d, field) == QLatin1String("1")); };
            row(modbus + t_[559], File_Address_Text(d, Par_Gen::IP1));
            row(modbus + t_[560], File_Address_Text(d, Par_Gen::SM1));
            row(modbus + t_[561], File_Address_Text(d, Par_Gen::GAT1));
            row(modbus + t_[Text::Gateway_Enabled], flag(Par_Gen::EN_GAT));
            row(modbus + t_[562], File_Value(d, Par_Gen::TimeOut));
            row(modbus + t_[563], File_Value(d, Par_Gen::Cyclic));
            row(modbus + t_[1264], flag(Par_Gen::DALI_MAP));
            row(dali + t_[464], File_Value(d, Par_Gen::Console_Port));
            row(dali + t_[553], flag(Par_Gen::Switch_Off));
            row(dali + t_[554], File_Value(d, Par_Gen::DALI_TimeOut));
            row(dali + t_[1290], flag(Par_Gen::Disable_Scan));
            row(dali + t_[1292], flag(Par_Gen::Enable_DALI_2));
        }
        Add(std::move(table));
    }

    void Row_Count_Note(std::size_t shown, std::size_t total)
    {
        // With all rows shown the total is enough; otherwise the note gives both numbers, such as
        // 3 of 10, so the reader knows that rows were left out.
        if (options_.All_Rows)
            Add(Paragraph{Fill(t_, Text::All_Rows, {Number(total)})});
        else
            Add(Paragraph{Fill(t_, Text::Rows_Taken, {Number(shown), Number(total)})});
    }

    // The devices as the gateway reads them: each option from the flag word the image gives it.
    void Devices()
    {
        Add(Heading{t_[Text::Devices], 1});
        Table table;
        table.Columns = {t_[Text::Short_Address], t_[758], t_[759], t_[Text::Start_Break], t_[762], t_[763]};
        std::size_t shown = 0;
        for (std::size_t n = 0; n < DALI_Devices; ++n) {
            // Worked out from the configuration data and not from the compiled tables, so this
            // section is complete even when the compile failed.
            const std::uint16_t flags = DALI::Flag_Word(data_.DALI.Device[n]);
            const bool enabled = flags & DALI::Enabled_Flag;
            if (!enabled && !options_.All_Rows)
                continue;
            ++shown;
            QStringList recall;
            // Levels whose flag is 0 are passed over, as no bit could select them. Several set
            // bits give several names, joined below with " + ".
            for (const DALI::Recall_Level &level : DALI::Recall_Levels)
                if (level.Flag != 0 && (flags & level.Flag) != 0)
                    recall << QString::fromUtf8(level.Text.data(), qsizetype(level.Text.size()));
            // With no recall bit set, the first entry of Recall_Levels supplies the text, so the
            // cell is not left blank. That entry must therefore remain the one that stands for no
            // flag.
            if (recall.isEmpty())
                recall << QString::fromUtf8(DALI::Recall_Levels[0].Text.data(),
                                            qsizetype(DALI::Recall_Levels[0].Text.size()));
            // Device names are consecutive texts from 610 on: device 0 has text 610, device 5 has
            // 615. The address printed is the index itself, counted from 0, unlike the rule
            // tables, which count from 1.
            table.Rows.push_back({Number(n), t_[610 + int(n)], t_[enabled ? 963 : 964],
                                  t_[(flags & DALI::Start_Break_Flag) ? 963 : 964],
                                  t_[(flags & DALI::Min_Max_Flag) ? 963 : 964], recall.join(QStringLiteral(" + "))});
        }
        Row_Count_Note(shown, DALI_Devices);
        Add(std::move(table));
    }

    // The rows come back unfiltered and in file order. Rule_Table passes the same index to Taken,
    // so dropping or reordering rows here would test the wrong rule.
    std::vector<Csv_Cells> Rows_Of(Csv_Table which) const
    {
        switch (which) {
        case Csv_Table::DALI2_Rules:
        case Csv_Table::DALI2_Functions:
            return Csv_Rows(data_.DALI2, which);
        case Csv_Table::Modbus_Read:
        case Csv_Table::Modbus_Write:
            return Csv_Rows(data_.Modbus, which);
        case Csv_Table::Devices:
            break;
        }
        return Csv_Rows(data_.DALI);
    }

    // Functions and devices have no test here and count as taken, so the functions table lists all
    // its rows whatever the options say.
    bool Taken(Csv_Table which, std::size_t row) const
    {
        switch (which) {
        case Csv_Table::DALI2_Rules:
            return SetAccess_Row_Taken(data_.DALI2.Rules[row]);
        case Csv_Table::Modbus_Read:
            return Modbus_Rule_Taken(data_.Modbus.Read[row]);
        case Csv_Table::Modbus_Write:
            return Modbus_Rule_Taken(data_.Modbus.Write[row]);
        case Csv_Table::DALI2_Functions:
        case Csv_Table::Devices:
            break;
        }
        return true;
    }

    // What an absent cell means where the gateway gives it a meaning.
    static QString Cell_Text(Csv_Table which, std::size_t cell, const Text_Cell &text)
    {
        if (text.Present)
            return From_Utf8(text.Text);
        // Just two Modbus cells, Enable and Swap, get a default text when absent. Any other absent
        // cell stays blank, so the reader can tell it from a value the file holds.
        if (which == Csv_Table::Modbus_Read || which == Csv_Table::Modbus_Write) {
            if (cell == Modbus_Attribute::Enable)
                return QString::fromLatin1(Modbus_Vocabulary::Enable_Default);
            if (cell == Modbus_Attribute::Swap)
                return QString::fromLatin1(Modbus_Vocabulary::Swap_Default);
        }
        return {};
    }

    // A rule table with the page's column titles, the page's row number first.
    void Rule_Table(Csv_Table which, int title)
    {
        const Csv_Table_Info &info = Csv_Info(which);
        Add(Heading{t_[title], 1});
        Table table;
        const int number_title = which == Csv_Table::DALI2_Rules       ? 2500
                                 : which == Csv_Table::DALI2_Functions ? 2539
                                 : which == Csv_Table::Modbus_Read     ? 1108
                                                                       : 1122;
        table.Columns << t_[number_title];
        // Remembers which cell each kept column shows. Titles and cells are added in the same
        // pass, so a skipped column is missing from both and the values stay under their titles.
        std::vector<std::size_t> cells;
        for (const Csv_Column &column : info.Columns) {
            // OnChange and OnCMD are always "N": the gateway no longer reads them.
            if (which == Csv_Table::Modbus_Write &&
                (column.Cell == Modbus_Attribute::OnChange || column.Cell == Modbus_Attribute::OnCMD))
                continue;
            // A column whose title number is 0 has no text of its own and is headed with the event
            // text.
            table.Columns << (column.Title != 0 ? t_[column.Title] : t_[Text::Event]);
            cells.push_back(column.Cell);
        }
        const std::vector<Csv_Cells> rows = Rows_Of(which);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!options_.All_Rows && !Taken(which, r))
                continue;
            // The number is the row's place in the file, not in the report: if only the first and
            // fourth rules are taken, they are still numbered 1 and 4.
            QStringList row{Number(r + 1)};
            for (std::size_t cell : cells)
                row << Cell_Text(which, cell, rows[r][cell]);
            table.Rows.push_back(std::move(row));
        }
        // The note stands above the table but needs its final row count, so the table is filled
        // first and moved into the document only afterwards.
        Row_Count_Note(table.Rows.size(), rows.size());
        Add(std::move(table));
    }

    void Map()
    {
        Add(Heading{t_[925], 1});
        Add(Paragraph{t_[938]});
        const Data_Map map = Map_Data_Areas(data_.Modbus, data_.DALI2);
        // Matched to the areas by index, so the order here must follow the order of map.Area.
        const int titles[Area_Count] = {1106, 1107, 2556};
        for (std::size_t a = 0; a < Area_Count; ++a) {
            const Data_Area &area = map.Area[a];
            Map_Picture picture;
            // Addresses start at 0, so the last one is the size less one: an area of 1000 bytes is
            // titled 0-999.
            picture.Title =
                QStringLiteral("%1 \u2014 %2, 0-%3").arg(t_[titles[a]], QLatin1String(area.File)).arg(area.Size - 1);
            picture.Size = area.Size;
            picture.Free_Text = t_[Text::Free];
            picture.Overlap_Text = t_[Text::Overlap];
            Table legend;
            legend.Columns = {t_[Text::Rule], t_[Text::Bytes], t_[1121]};
            for (std::size_t s = 0; s < area.Spans.size(); ++s) {
                const Area_Span &span = area.Spans[s];
                // Colours are handed out in span order and start again when they run out: with
                // five colours, the sixth span would get colour 0 again. Two spans can thus share
                // a colour, and the row number tells them apart.
                picture.Spans.push_back({span.First, span.Last, span.Row, int(s % std::size(Map_Colours))});
                legend.Rows.push_back(
                    {QString::number(span.Row), Byte_Range_Text(span.First, span.Last), From_Utf8(span.Mnemonic)});
            }
            for (const Area_Overlap &overlap : area.Overlaps)
                picture.Overlaps.push_back({overlap.First, overlap.Last});
            Add(Heading{picture.Title, 2});
            Add(std::move(picture));
            // An area without spans keeps its heading and picture but gets no legend, which would
            // be an empty table.
            if (!legend.Rows.empty()) {
                Add(Paragraph{t_[Text::Legend]});
                Add(std::move(legend));
            }
        }
    }

    // Note is returned after the switch, so the function also has a result for a value outside the
    // three named ones.
    QString Severity_Name(Severity level) const
    {
        switch (level) {
        case Severity::Error:
            return t_[Text::Error];
        case Severity::Warning:
            return t_[Text::Warning];
        case Severity::Note:
            break;
        }
        return t_[Text::Note];
    }

    void Check()
    {
        Add(Heading{t_[922], 1});
        const Severity_Counts counts = Count_Problems(problems_);
        if (problems_.isEmpty()) {
            Add(Paragraph{t_[Check_Text::No_Problems]});
            return;
        }
        // The flag is set only when there are errors; warnings and notes alone leave it false, as
        // on the cover.
        Add(Paragraph{Counts_Text(counts, t_), counts.Errors > 0});
        Table table;
        table.Columns = {t_[923], t_[Text::Severity], t_[924]};
        for (const Problem &problem : problems_) {
            // The place in the words of the page, as the problems list names it.
            table.Rows.push_back({Problem_Place(problem, data_, t_), Severity_Name(problem.Level), problem.Message});
        }
        Add(std::move(table));
    }

    // Only when an image was sent: what the gateway would get now that it did not get then.
    void Changes()
    {
        if (!sent_)
            return;
        Add(Heading{t_[Text::Changes], 1});
        if (!Compiled()) {
            Add(Paragraph{t_[Text::Changes_Unknown]});
            return;
        }
        QString error;
        // The sent image goes first and the present one second; swapping them would turn the
        // direction of the differences round. Any error text ends the section, since the list
        // cannot then be relied on.
        const Image_Diff::Differences differences = Image_Diff::Compare_Images(sent_->Image, image_, t_, error);
        if (!error.isEmpty()) {
            Add(Paragraph{error, true});
            return;
        }
        const QString when = Date_Text(sent_->Time);
        // An empty list is reported as a sentence with the address and time of sending, so no
        // differences reads differently from a comparison that failed.
        if (differences.isEmpty()) {
            Add(Paragraph{t_[969].arg(sent_->IP_Address, when)});
            return;
        }
        Add(Paragraph{t_[967].arg(sent_->IP_Address, when)});
        Table table;
        table.Columns = {t_[Text::Changes]};
        for (const Image_Diff::Difference &d : differences)
            table.Rows.push_back({d.Line});
        Add(std::move(table));
    }

    const QString folder_;
    const UI_Texts &t_;
    const Options &options_;
    Configuration_Data data_;
    Problems problems_;
    QString compile_error_;
    QByteArray image_;
    // Empty after a failed compile, while compile_error_ then holds the reason.
    std::optional<Image::Image_Tables> tables_;
    std::optional<Sent_Image> sent_;
    Document doc_;
};

} // namespace

// The builder lives only for this expression, so its references to the texts and options need to
// hold no longer than the call.
Document Build_Report(const QString &folder, const UI_Texts &texts, const Options &options)
{
    return Builder(folder, texts, options).Build();
}

// Gives each byte from 0 to end - 1 an owner and a row. The owner is a span's colour, -1 for a
// free byte or -2 for an overlap; row 0 goes with a free byte.
Map_Cells Cells_Of(const Map_Picture &map, int end)
{
    // A negative end is taken as 0 and gives empty vectors; converted directly to an unsigned size
    // it would become enormous.
    Map_Cells cells{std::vector<int>(std::size_t(std::max(end, 0)), -1),
                    std::vector<int>(std::size_t(std::max(end, 0)), 0)};
    // First and Last are both inclusive, and the part of a span outside 0 to end - 1 is cut off.
    // Where spans meet, the later one replaces the colour and row of the earlier.
    for (const Map_Span &span : map.Spans)
        for (int b = std::max(span.First, 0); b <= span.Last && b < end; ++b) {
            cells.Owner[std::size_t(b)] = span.Colour;
            cells.Row[std::size_t(b)] = span.Row;
        }
    // Runs after the spans so that -2 replaces their colours; the row stays that of the last span.
    // With end 8, spans 0-3 (colour 0, row 1) and 2-5 (colour 1, row 2) and overlap 2-3, the
    // owners are 0 0 -2 -2 1 1 -1 -1 and the rows 1 1 2 2 2 2 0 0.
    for (const auto &overlap : map.Overlaps)
        for (int b = std::max(overlap.first, 0); b <= overlap.second && b < end; ++b)
            cells.Owner[std::size_t(b)] = -2;
    return cells;
}

} // namespace Report
