#pragma once

#include <QStringList>
#include <QVector>

// The last copied row of any rule table, shared by every table of the program for the run.
struct Row_Clipboard
{
    // One text per data column.
    QStringList Texts;
    // Per copied column: true where the source cell carried a check box.
    QVector<bool> Check_Marks;

    void Clear()
    {
        Texts.clear();
        Check_Marks.clear();
    }
};
