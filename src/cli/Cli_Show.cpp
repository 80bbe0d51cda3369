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
#include <QFile>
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
// emptiness would not show (or, in a row's line, any blank, which would run into the next value).
std::string Shown(const std::string &text, bool in_row = false)
{
    std::string out;
    const bool quote = text.empty() || text.front() == ' ' || text.back() == ' ' || text.front() == '"' ||
                       (in_row && text.find_first_of(" =") != std::string::npos);
    for (const char c : text) {
        switch (c) {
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

// One line per row, without its number: a row inserted or removed is that one line in a diff, not
// every row below it renumbered.
template <typename Row, std::size_t N>
void Table_Lines(std::string &out, const char *table, const std::vector<Row> &rows, const char *const (&names)[N])
{
    for (const Row &row : rows) {
        out += table;
        out += ':';
        for (std::size_t c = 0; c < N; ++c)
            if (row[c].Present)
                out += std::string(" ") + names[c] + '=' + Shown(row[c].Text, true);
        out += '\n';
    }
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

// What show cannot present as values it prints as the file's own text, so that git diff (whose
// textconv driver it is) never aborts and never shows a changed file as unchanged.
int Show_As_It_Stands(const QString &path, const QString &why)
{
    std::fprintf(stderr, "%s:0:0: warning: %s; shown as the file's own text\n",
                 QDir::toNativeSeparators(path).toLocal8Bit().constData(), why.toLocal8Bit().constData());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s:0:0: error: %s\n", QDir::toNativeSeparators(path).toLocal8Bit().constData(),
                     file.errorString().toLocal8Bit().constData());
        return 1;
    }
    char buffer[65536];
    for (qint64 n; (n = file.read(buffer, sizeof buffer)) > 0;)
        std::fwrite(buffer, 1, std::size_t(n), stdout);
    return 0;
}

} // namespace

int Run_Show(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(u'-'))
        return Usage();
    const QString path = args[0];
    const QString shown_path = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.isFile()) {
        std::fprintf(stderr, "%s:0:0: error: %s\n", shown_path.toLocal8Bit().constData(),
                     info.exists() ? "it is not a regular file" : "the file does not exist");
        return 1;
    }
    const Kind kind = Kind_Of(path);
    if (kind == Kind::Unknown)
        return Show_As_It_Stands(path, QStringLiteral("not one of the four configuration files"));

    Xml_File xml;
    File_Report report;
    std::string out;
    switch (kind) {
    case Kind::Par_Gen: {
        Config::Par_Gen_Data data;
        report = Config::Read_Par_Gen(xml, path, data);
        for (int f = 0; f < Par_Gen::Field_Count; ++f)
            if (data[Par_Gen::Field(f)].Present)
                out += std::string("Par_Gen ") + Par_Gen::Element_Names[f] + " = " +
                       Shown(data[Par_Gen::Field(f)].Text) + '\n';
        break;
    }
    case Kind::DALI_Access: {
        Config::DALI_Access_Data data;
        report = Config::Read_DALI_Access(xml, path, data);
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
        const char *names[Config::Modbus_Attribute::Count];
        for (std::size_t c = 0; c < Config::Modbus_Attribute::Count; ++c)
            names[c] = Config::Modbus_Vocabulary::Attribute_Name[c];
        Table_Lines(out, Config::Modbus_Vocabulary::Read_Section, data.Read, names);
        Table_Lines(out, Config::Modbus_Vocabulary::Write_Section, data.Write, names);
        break;
    }
    case Kind::Unknown:
        break;
    }
    // The lines would leave out or change what the file holds: a section missing, rows not read,
    // names the file does not define, text that is no XML. (A row's missing attribute shows as
    // missing from its line.)
    for (const File_Finding &finding : report.Findings)
        if (finding.What != File_Finding::Kind::Reads_Otherwise && finding.What != File_Finding::Kind::Value_Missing)
            return Show_As_It_Stands(path, finding.Text);
    // A second element beside the root is read by nobody and shows in no line.
    int top_elements = 0;
    for (const pugi::xml_node node : xml.Document().children())
        top_elements += node.type() == pugi::node_element ? 1 : 0;
    if (top_elements > 1)
        return Show_As_It_Stands(
            path, QStringLiteral("%1 elements at the top of the document, where one root is read").arg(top_elements));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
