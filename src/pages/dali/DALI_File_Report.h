#pragma once

#include <QString>
#include <QStringList>

class UI_Texts;
class Xml_File;

// What reading one page file found: the problems to show and the rows the tables had no room
// for. A file not read whole is replaced on OK only after the user agreed.
struct DALI_File_Report
{
    QString File_Name;
    QStringList Errors;   // each names the file and the problem
    int Rows_Left_Out = 0; // rows beyond the table's last row

    bool Whole() const { return Errors.isEmpty() && Rows_Left_Out == 0; }
};

// Loads the file for a reader: false when there is nothing to read (a missing file, which is no
// problem, or a failed load, whose message the report then holds).
bool Load_For_Report(Xml_File &xml, const QString &path, DALI_File_Report &report);

// Text 905 with the file's name and the number of rows left out; empty when none were.
QString Rows_Left_Out_Text(const DALI_File_Report &report, const UI_Texts &texts);
// Question 904 with the file's name.
QString Not_Read_Whole_Question(const DALI_File_Report &report, const UI_Texts &texts);
