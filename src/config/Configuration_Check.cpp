#include "config/Configuration_Check.h"

#include "common/Xml_File.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "config/Modbus_Rules_File.h"
#include "config/Par_Gen_File.h"
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <tuple>

namespace Config {

namespace {

QString Path_In(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QLatin1String(name));
}

Severity Severity_Of(File_Finding::Kind kind)
{
    switch (kind) {
    // The gateway gets what the page does not show, or the compile stops.
    case File_Finding::Kind::Not_Read:
    case File_Finding::Kind::Not_Utf8:
    case File_Finding::Kind::Root_Not_First:
    case File_Finding::Kind::Section_Missing:
    case File_Finding::Kind::Value_Missing:
    case File_Finding::Kind::Rows_Beyond:
        return Severity::Error;
    // The gateway gets what the file says, but saving the page drops it, or it means other than it
    // looks.
    case File_Finding::Kind::Unknown_Attribute:
    case File_Finding::Kind::Unknown_Element:
    case File_Finding::Kind::Comment:
    case File_Finding::Kind::Reads_Otherwise:
        return Severity::Warning;
    }
    return Severity::Error;
}

Problem From_Finding(const File_Report &report, const File_Finding &finding)
{
    Problem problem;
    problem.Level = Severity_Of(finding.What);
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
    data.Reports << Read_Par_Gen(xml, Path_In(folder, "ParGen.xml"), data.Par_Gen);
    data.Reports << Read_DALI_Access(xml, Path_In(folder, "DALI_Access.xml"), data.DALI);
    data.Reports << Read_DALI2_Access(xml, Path_In(folder, "DALI2_Access.xml"), data.DALI2);
    data.Reports << Read_Modbus_Rules(Path_In(folder, "ModbusTCPM_SetAccess.xml"), data.Modbus, xml);
    return data;
}

Problems Check_Configuration(const Configuration_Data &data, const UI_Texts &texts, char separator)
{
    Problems problems;
    // What stops the compile, in the compiler's order of the files.
    const File_Report &par_gen = data.Reports.value(0);
    const File_Report &dali = data.Reports.value(1);
    const File_Report &dali2 = data.Reports.value(2);
    const File_Report &modbus = data.Reports.value(3);
    problems << DALI_Access_Compile_Stops(dali);
    problems << DALI2_Compile_Stops(data.DALI2, dali2);
    problems << Modbus_Compile_Stops(data.Modbus, modbus);
    problems << Par_Gen_Compile_Stops(par_gen);

    // What reading found, unless a stop already names the same place.
    std::set<std::tuple<QString, QString, int, QString>> stops;
    for (const Problem &problem : problems)
        stops.insert({problem.File, problem.Table, problem.Row, problem.Column});
    for (const File_Report &report : data.Reports)
        for (const File_Finding &finding : report.Findings) {
            Problem problem = From_Finding(report, finding);
            if (problem.Level == Severity::Error &&
                stops.count({problem.File, problem.Table, problem.Row, problem.Column}))
                continue;
            problems << problem;
        }

    // Every page check on every row.
    if (par_gen.Outcome == Xml_Outcome::Loaded || par_gen.Outcome == Xml_Outcome::Missing)
        problems << Check_Par_Gen(data.Par_Gen, texts);
    problems << Check_DALI2_Access(data.DALI2, texts, separator);
    problems << Check_Modbus_Rules(data.Modbus, texts);

    // A cross check that says again what a page check says of the same row is left out: bytes
    // past the end (texts 1149, 1160), a Next Function past the table (2552), a rule's function
    // past the table (2553), a brightness outside 0..255 (911).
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
            (problem.Text_Number == Check_Text::Empty_Function && said(problem, {2553})) ||
            (problem.Text_Number == Check_Text::Brightness && said(problem, {911})))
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

Problems Check_Configuration_After(const QString &folder, const QList<QPair<QString, QByteArray>> &replaced,
                                   const UI_Texts &texts, char separator)
{
    // The files as they would stand, read by the one reader of each: a copy of the folder with
    // the new bytes in it, so that nothing of the reading differs from the check after the save.
    QTemporaryDir after;
    if (!after.isValid())
        return Check_Folder(folder, texts, separator);
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"}) {
        const QString file = QLatin1String(name);
        const auto it = std::find_if(replaced.begin(), replaced.end(),
                                     [&file](const QPair<QString, QByteArray> &r) { return r.first == file; });
        if (it != replaced.end()) {
            QFile out(Path_In(after.path(), name));
            if (!out.open(QIODevice::WriteOnly) || out.write(it->second) != it->second.size())
                return Check_Folder(folder, texts, separator);
        } else if (QFile::exists(Path_In(folder, name))) {
            QFile::copy(Path_In(folder, name), Path_In(after.path(), name));
        }
    }
    return Check_Folder(after.path(), texts, separator);
}

} // namespace Config
