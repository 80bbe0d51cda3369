/*
 * Turns one configuration file into text lines that can be compared. Kind_Of decides which reader
 * Run_Show uses; the values that are present are then collected in one string, with Shown keeping
 * each on its line and Table_Lines walking the tables made of rows and attributes. Nothing reaches
 * standard output before the findings have been looked at, so a file with a part that was not read
 * gives an error and no partial listing.
 */
#include "cli/Cli_Show.h"

#include "common/Par_Gen_Names.h"
#include "common/Xml_File.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_File.h"
#include "config/DALI_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "config/Par_Gen_File.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage: tessera-cli show FILE   (ParGen.xml, DALI_Access.xml, DALI2_Access.xml or "
               "ModbusTCPM_SetAccess.xml)\n",
               stderr);
    return 2;
}

// A value as one line holds it: controls escaped, and quoted when blanks at its ends, quotes or
// emptiness would not show.
std::string Shown(const std::string &text)
{
    std::string out;
    // Settled before the loop, because the escaping of a quote depends on it: a"b stays as it is,
    // while the same text with a blank in front becomes " a\"b".
    bool quote = text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '"';
    for (const char c : text) {
        switch (c) {
        // Doubled so that an escape cannot be mistaken for text: a line break shows as \n, a
        // backslash followed by the letter n as \\n.
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += quote ? "\\\"" : "\"";
            break;
        default:
            // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
            // negative there and be escaped as controls. Byte 1 becomes \x01.
            if (static_cast<unsigned char>(c) < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return quote ? '"' + out + '"' : out;
}

// Rows are numbered from 1 and padded, so that the lines sort as the rows stand.
std::string Row_Number(std::size_t row, std::size_t rows)
{
    // At least three digits, more when the table needs them: row 7 of 40 is 007, row 7 of 1200 is
    // 0007.
    const int width = std::max<int>(3, int(std::to_string(rows).size()));
    std::string number = std::to_string(row);
    // The clamp to 0 keeps a number longer than the width from becoming a huge unsigned count.
    return std::string(std::size_t(std::max<int>(0, width - int(number.size()))), '0') + number;
}

// N is deduced from the array of names, and names[c] must belong to column c of a row. Absent
// cells give no line, yet an empty row still uses up its number, so the rows after it keep theirs.
template <typename Row, std::size_t N>
void Table_Lines(std::string &out, const char *table, const std::vector<Row> &rows, const char *const (&names)[N])
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < N; ++c)
            if (rows[r][c].Present)
                out += std::string(table) + ' ' + Row_Number(r + 1, rows.size()) + ' ' + names[c] + " = " +
                       Shown(rows[r][c].Text) + '\n';
}

enum class Kind { Unknown, Par_Gen, DALI_Access, DALI2_Access, Modbus };

Kind Kind_Of(const QString &path)
{
    // By the name (git hands textconv a temporary file that ends in it), else by the root element.
    const QString name = QFileInfo(path).fileName();
    // The comparison is case-sensitive, so pargen.xml goes on to the root element. No suffix here
    // is the end of another, so the order of the tests does not matter.
    if (name.endsWith(QLatin1String("DALI2_Access.xml")))
        return Kind::DALI2_Access;
    if (name.endsWith(QLatin1String("DALI_Access.xml")))
        return Kind::DALI_Access;
    if (name.endsWith(QLatin1String("ModbusTCPM_SetAccess.xml")))
        return Kind::Modbus;
    if (name.endsWith(QLatin1String("ParGen.xml")))
        return Kind::Par_Gen;
    // Loaded only to look at the root's name; Run_Show reads the file again with the reader for
    // its kind.
    Xml_File xml;
    if (xml.Load(path) != Xml_Outcome::Loaded)
        return Kind::Unknown;
    const std::string root = xml.Document().first_child().name();
    if (root == Config::DALI2::Root_Name)
        return Kind::DALI2_Access;
    if (root == Config::DALI::Root_Name)
        return Kind::DALI_Access;
    if (root == Config::Modbus_Vocabulary::Root)
        return Kind::Modbus;
    if (root == "Par_Gen")
        return Kind::Par_Gen;
    return Kind::Unknown;
}

void Print_Problem(const QString &path, const File_Finding &finding)
{
    std::fprintf(stderr, "%s:%d:0: error: %s\n", QDir::toNativeSeparators(path).toLocal8Bit().constData(), finding.Line,
                 finding.Text.toLocal8Bit().constData());
}

} // namespace

int Run_Show(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(u'-'))
        return Usage();
    const QString path = args[0];
    const QString shown_path = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A folder or a pipe exists without being a regular file, hence the two messages.
    if (!info.isFile()) {
        std::fprintf(stderr, "%s:0:0: error: %s\n", shown_path.toLocal8Bit().constData(),
                     info.exists() ? "it is not a regular file" : "the file does not exist");
        return 1;
    }
    const Kind kind = Kind_Of(path);
    if (kind == Kind::Unknown) {
        std::fprintf(stderr, "%s:0:0: error: not one of the four configuration files\n",
                     shown_path.toLocal8Bit().constData());
        return 1;
    }

    Xml_File xml;
    File_Report report;
    std::string out;
    switch (kind) {
    case Kind::Par_Gen: {
        Config::Par_Gen_Data data;
        report = Config::Read_Par_Gen(xml, path, data);
        // This file has no rows, so its lines carry no row number; they follow the order of the
        // fields, with Element_Names under the same index.
        for (int f = 0; f < Par_Gen::Field_Count; ++f)
            if (data[Par_Gen::Field(f)].Present)
                out += std::string("Par_Gen ") + Par_Gen::Element_Names[f] + " = " +
                       Shown(data[Par_Gen::Field(f)].Text) + '\n';
        break;
    }
    case Kind::DALI_Access: {
        Config::DALI_Access_Data data;
        report = Config::Read_DALI_Access(xml, path, data);
        // Devices are numbered from 0, unlike the table rows: d goes in without the + 1 of
        // Table_Lines, so the first device is 000 when three digits suffice.
        for (std::size_t d = 0; d < Config::DALI_Devices; ++d)
            for (std::size_t v = 0; v < Config::Device_Value::Count; ++v)
                if (data.Device[d][v].Present)
                    out += std::string(Config::DALI::Root_Name) + ' ' + Row_Number(d, Config::DALI_Devices) + ' ' +
                           Config::DALI::Element_Name(d, v) + " = " + Shown(data.Device[d][v].Text) + '\n';
        break;
    }
    case Kind::DALI2_Access: {
        Config::DALI2_Access_Data data;
        report = Config::Read_DALI2_Access(xml, path, data);
        Table_Lines(out, Config::DALI2::Functions_Name, data.Functions, Config::DALI2::Function_Attribute_Names);
        Table_Lines(out, Config::DALI2::Rules_Name, data.Rules, Config::DALI2::Rule_Attribute_Names);
        break;
    }
    case Kind::Modbus: {
        Config::Modbus_Rules_Data data;
        report = Config::Read_Modbus_Rules(path, data, xml);
        // Table_Lines takes its column count from an array of C strings, so the attribute names
        // are gathered into one of exactly that type.
        const char *names[Config::Modbus_Attribute::Count];
        for (std::size_t c = 0; c < Config::Modbus_Attribute::Count; ++c)
            names[c] = Config::Modbus_Vocabulary::Attribute_Name[c];
        Table_Lines(out, Config::Modbus_Vocabulary::Read_Section, data.Read, names);
        Table_Lines(out, Config::Modbus_Vocabulary::Write_Section, data.Write, names);
        break;
    }
    // Turned away above already; the case is here so that the switch names every kind.
    case Kind::Unknown:
        break;
    }
    // Only Not_Read withholds the listing, and the first such finding ends the command. Findings
    // of other kinds are not printed.
    for (const File_Finding &finding : report.Findings)
        if (finding.What == File_Finding::Kind::Not_Read) {
            Print_Problem(path, finding);
            return 1;
        }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
