/*
 * Builds the rows an import would leave and compares them with the present ones by position. The
 * list from Import_Result is meant for Compare_Rows, whose lines Count_Lines tallies, leaving out
 * unchanged ones. No state is kept between calls.
 */
#include "common/Table_Preview.h"

#include <algorithm>

QList<Preview_Row> Import_Result(const Preview_Input &input, Import_Mode mode)
{
    QList<Preview_Row> result;
    if (mode == Import_Mode::Append)
        result = input.Current;
    result.append(input.Incoming);
    // Nothing is cut at Capacity: with Capacity 8, five rows gain three copies of New_Row, ten
    // gain none.
    if (input.Fixed_Rows)
        while (result.size() < input.Capacity)
            result.append(input.New_Row);
    return result;
}

QList<Preview_Line> Compare_Rows(const QList<Preview_Row> &current, const QList<Preview_Row> &result)
{
    QList<Preview_Line> lines;
    lines.reserve(std::max(current.size(), result.size()));
    for (qsizetype r = 0; r < result.size(); ++r) {
        Preview_Line line;
        line.Row = int(r + 1);
        line.Cells = result[r];
        // Rows pair by index alone, so distinct rows A, B against X, A, B give two changed lines
        // and one added.
        if (r >= current.size()) {
            line.State = Line_State::Added;
        } else {
            line.Before = current[r];
            line.Changed.reserve(line.Cells.size());
            bool any = false;
            for (qsizetype c = 0; c < line.Cells.size(); ++c) {
                // The size test comes first, so a cell beyond the old row counts as changed
                // without reading past its end.
                const bool changed = c >= line.Before.size() || !(line.Cells[c] == line.Before[c]);
                line.Changed.append(changed);
                any = any || changed;
            }
            line.State = any ? Line_State::Changed : Line_State::Same;
        }
        lines.append(std::move(line));
    }
    // Runs only when the result is shorter: five current rows against three give removed rows 4
    // and 5.
    for (qsizetype r = result.size(); r < current.size(); ++r) {
        Preview_Line line;
        line.State = Line_State::Removed;
        line.Row = int(r + 1);
        line.Cells = current[r];
        line.Before = current[r];
        lines.append(std::move(line));
    }
    return lines;
}

Preview_Count Count_Lines(const QList<Preview_Line> &lines)
{
    Preview_Count count;
    for (const Preview_Line &line : lines) {
        if (line.State == Line_State::Added)
            ++count.Added;
        else if (line.State == Line_State::Changed)
            ++count.Changed;
        else if (line.State == Line_State::Removed)
            ++count.Removed;
    }
    return count;
}
