#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What an import would do to a table, as plain rows of texts: the page feeds the rows as they are
// and the rows of the file, the preview shows the table as it would be against the table as it is.

struct Preview_Cell
{
    QString Text;
    bool Present = true; // false: the attribute is left out of the file

    bool operator==(const Preview_Cell &) const = default;
};

using Preview_Row = QList<Preview_Cell>;

enum class Preview_Level { Error, Warning, Note };

struct Preview_Problem
{
    Preview_Level Level = Preview_Level::Error;
    int Row = 0;     // row of the table as it would be, from 1; 0 for the table as a whole
    int Column = -1; // preview column, -1 for the row as a whole
    QString Message;
};

enum class Import_Mode { Replace, Append };

struct Preview_Input
{
    QString File_Name;           // as messages show it
    QStringList Titles;          // one per column
    QList<int> Widths;           // one per column, in pixels
    QList<Preview_Row> Current;  // the table's content as it is
    QList<Preview_Row> Incoming; // the rows of the file
    int Capacity = 0;            // rows the table holds
    bool Fixed_Rows = false;     // every row always there: a replaced table is filled up with New_Row
    Preview_Row New_Row;
    // The problems of the table as it would be (the page's checks), and the message when it
    // would hold more rows than it can (the count given).
    std::function<QList<Preview_Problem>(const QList<Preview_Row> &result)> Check;
    std::function<QString(int rows)> Too_Many_Rows;
};

// The table as it would be.
QList<Preview_Row> Import_Result(const Preview_Input &input, Import_Mode mode);

enum class Line_State { Same, Added, Changed, Removed };

// One line of the preview: a row of the table as it would be, or a row that would be gone.
struct Preview_Line
{
    Line_State State = Line_State::Same;
    int Row = 0;         // from 1
    Preview_Row Cells;   // as it would be (a removed row: as it was)
    Preview_Row Before;  // as it was, empty for an added row
    QList<bool> Changed; // per column, for a changed row
};

struct Preview_Count
{
    int Added = 0, Changed = 0, Removed = 0;
};

// Row by row: the table as it would be against the table as it is.
QList<Preview_Line> Compare_Rows(const QList<Preview_Row> &current, const QList<Preview_Row> &result);
Preview_Count Count_Lines(const QList<Preview_Line> &lines);
