#include "config/Configuration_Check.h"

#include "common/Xml_File.h"
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"

#include <QDir>

#include <set>
#include <tuple>

namespace Config {

namespace {

constexpr const char *ParGen_Name = "ParGen.xml";
constexpr const char *DALI_Name = "DALI_Access.xml";
constexpr const char *DALI2_Name = "DALI2_Access.xml";
constexpr const char *Modbus_Name = "ModbusTCPM_SetAccess.xml";

template <std::size_t N>
Table_Row<N> Read_Row(pugi::xml_node node, const char *const (&names)[N])
{
    Table_Row<N> row;
    for (std::size_t i = 0; i < N; ++i)
        if (const pugi::xml_attribute a = node.attribute(names[i]))
            row[i] = Text_Cell(a.value());
    return row;
}

const char *const Rule_Names[SetAccess_Attribute::Count] = {
    "Enable",   "DeviceSensor", "Type",     "ChannelNumber", "Instance", "Event",   "Command",
    "TimeSend", "TimeOut",      "Function", "Position",      "NumBytes", "Mnemonic"};
const char *const Function_Names[Function_Attribute::Count] = {"Function", "Condition",     "Value",   "Channel",
                                                               "Val",      "Next_Function", "Mnemonic"};
const char *const Modbus_Names[Modbus_Attribute::Count] = {
    "Enable",   "IP_Address", "Port",  "Slave_ID", "Type", "Address", "NPoint",  "PollTime",
    "OnChange", "OnCMD",      "MaxError", "Position", "Bit", "Swap", "Mnemonic"};

File_Report Load(Xml_File &xml, const QString &folder, const char *name)
{
    File_Report report;
    report.File_Name = QLatin1String(name);
    report.Outcome = xml.Load(QDir(folder).filePath(QLatin1String(name)));
    if (report.Outcome == Xml_Outcome::Failed) {
        File_Finding finding;
        finding.What = File_Finding::Kind::Not_Read;
        finding.Text = xml.Error();
        report.Findings << finding;
    }
    return report;
}

Problem From_Finding(const File_Report &report, const File_Finding &finding)
{
    Problem problem;
    // What reading drops or changes is an error; a text that reads otherwise than it looks, a
    // warning.
    problem.Level = finding.What == File_Finding::Kind::Reads_Otherwise ? Severity::Warning : Severity::Error;
    problem.File = report.File_Name;
    problem.Table = finding.Table;
    problem.Row = finding.Row;
    problem.Column = finding.Column;
    problem.Line = finding.Line;
    problem.Message = finding.Text;
    return problem;
}

} // namespace

Configuration_Data Read_Configuration(const QString &folder)
{
    Configuration_Data data;
    Xml_File xml;

    data.Reports << Load(xml, folder, ParGen_Name);
    data.Reports << Load(xml, folder, DALI_Name);

    data.Reports << Load(xml, folder, DALI2_Name);
    if (xml.Loaded()) {
        const pugi::xml_node root = xml.Document().child("DALI2_Access");
        for (const pugi::xml_node row : root.child("DALI2_Functions_Rules").children())
            if (row.type() == pugi::node_element)
                data.DALI2.Functions.push_back(Read_Row(row, Function_Names));
        for (const pugi::xml_node row : root.child("DALI2_SetAccess_Rules").children())
            if (row.type() == pugi::node_element)
                data.DALI2.Rules.push_back(Read_Row(row, Rule_Names));
    }

    data.Reports << Load(xml, folder, Modbus_Name);
    if (xml.Loaded()) {
        const pugi::xml_node root = xml.First_Node();
        for (const pugi::xml_node row : root.child("Modbus_Read").children())
            if (row.type() == pugi::node_element)
                data.Modbus.Read.push_back(Read_Row(row, Modbus_Names));
        for (const pugi::xml_node row : root.child("Modbus_Write").children())
            if (row.type() == pugi::node_element)
                data.Modbus.Write.push_back(Read_Row(row, Modbus_Names));
    }
    return data;
}

Problems Check_Configuration(const Configuration_Data &data, const UI_Texts &texts, char separator)
{
    (void)separator;
    Problems problems;
    for (const File_Report &report : data.Reports)
        for (const File_Finding &finding : report.Findings)
            problems << From_Finding(report, finding);

    // A cross check that says again what a page check says of the same row is left out: bytes
    // past the end (texts 1149, 1160), a Next Function past the table (2552), a rule's function
    // past the table (2553).
    std::set<std::tuple<QString, QString, int, int>> page_errors;
    for (const Problem &problem : problems)
        if (problem.Level == Severity::Error)
            page_errors.insert({problem.File, problem.Table, problem.Row, problem.Text_Number});
    const auto said = [&](const Problem &problem, std::initializer_list<int> numbers) {
        for (int number : numbers)
            if (page_errors.count({problem.File, problem.Table, problem.Row, number}))
                return true;
        return false;
    };
    for (const Problem &problem : Check_Across(data.Modbus, data.DALI2, texts)) {
        if ((problem.Text_Number == Check_Text::Past_End && said(problem, {1149, 1160})) ||
            (problem.Text_Number == Check_Text::Chain_Past_Table && said(problem, {2552})) ||
            (problem.Text_Number == Check_Text::Empty_Function && said(problem, {2553})))
            continue;
        problems << problem;
    }
    Sort_Problems(problems);
    return problems;
}

Problems Check_Folder(const QString &folder, const UI_Texts &texts, char separator)
{
    return Check_Configuration(Read_Configuration(folder), texts, separator);
}

} // namespace Config
