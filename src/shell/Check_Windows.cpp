#include "shell/Check_Windows.h"

#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"
#include "config/Problem_Place.h"
#include "language/UI_Texts.h"

QList<Problem_List_Row> Problem_List_Rows(const Config::Problems &problems, const Config::Configuration_Data &data,
                                          const UI_Texts &texts)
{
    QList<Problem_List_Row> rows;
    rows.reserve(problems.size());
    for (const Config::Problem &problem : problems) {
        Problem_List_Row row;
        switch (problem.Level) {
        case Config::Severity::Error:
            row.Severity = Problem_List_Row::Level::Error;
            break;
        case Config::Severity::Warning:
            row.Severity = Problem_List_Row::Level::Warning;
            break;
        case Config::Severity::Note:
            row.Severity = Problem_List_Row::Level::Note;
            break;
        }
        row.Place = Config::Problem_Place(problem, data, texts);
        row.Message = problem.Message;
        row.Target = Problem_Target{problem.File, problem.Table, problem.Row, problem.Column};
        rows << row;
    }
    return rows;
}

QString Problem_Summary(const Config::Problems &problems, const UI_Texts &texts)
{
    if (problems.isEmpty())
        return texts.Text(Config::Check_Text::No_Problems);
    const Config::Severity_Counts counts = Config::Count_Problems(problems);
    return Config::Counts_Text(counts, texts);
}

QList<Map_Area> Map_Areas(const Config::Data_Map &map, const UI_Texts &texts)
{
    // The tables' own tab captions name the areas: "Modbus Read", "Modbus Write", "Set Access".
    const int titles[Config::Area_Count] = {1106, 1107, 2556};
    QList<Map_Area> areas;
    for (std::size_t a = 0; a < Config::Area_Count; ++a) {
        const Config::Data_Area &area = map.Area[a];
        Map_Area shown;
        shown.Title = QStringLiteral("%1 \u2014 %2, 0-%3")
                          .arg(texts.Text(titles[a]), QLatin1String(area.File))
                          .arg(area.Size - 1);
        shown.Size = area.Size;
        for (const Config::Area_Span &span : area.Spans) {
            Map_Span cell;
            cell.First = span.First;
            cell.Last = span.Last;
            cell.Hint = Config::Fill_Places(
                texts.Text(Config::Check_Text::Map_Cell_Hint),
                {QLatin1String(area.Table), QString::number(span.Row), Config::Byte_Range_Text(span.First, span.Last)});
            if (!span.Mnemonic.empty())
                cell.Hint += QStringLiteral(" \"%1\"").arg(QString::fromStdString(span.Mnemonic));
            cell.Target = Problem_Target{QLatin1String(area.File), QLatin1String(area.Table), span.Row,
                                         QLatin1String(area.Position_Column)};
            shown.Spans << cell;
        }
        for (const Config::Area_Overlap &overlap : area.Overlaps)
            shown.Overlaps << Map_Overlap{overlap.First, overlap.Last, Config::Overlap_Text(area, overlap, texts)};
        areas << shown;
    }
    return areas;
}

QString Warnings_Question(const Config::Problems &problems, const Config::Configuration_Data &data, int warnings,
                          const UI_Texts &texts)
{
    constexpr int Shown = 5;
    QString question = warnings == 1 ? texts.Text(1522)
                                     : Config::Fill_Places(texts.Text(Config::Check_Text::Warnings_Question),
                                                           {QString::number(warnings)});
    question += QLatin1Char('\n');
    int listed = 0;
    for (const Problem_List_Row &row : Problem_List_Rows(problems, data, texts)) {
        if (row.Severity != Problem_List_Row::Level::Warning)
            continue;
        if (listed == Shown)
            break;
        question += QStringLiteral("\n- %1: %2").arg(row.Place, row.Message);
        ++listed;
    }
    if (warnings > Shown)
        question += QLatin1Char('\n') + Config::Fill_Places(texts.Text(914), {QString::number(warnings - Shown)});
    return question + QStringLiteral("\n\n") + texts.Text(1523);
}
