#pragma once

#include <QString>

class UI_Texts;

// The messages every page shows about its file, worded once.

// Question 904: the file was not read whole, and saving replaces it with what the page shows.
QString Not_Read_Whole_Question(const UI_Texts &texts, const QString &file_name);
// Text 905: the file held more rows than the table; empty when none were left out.
QString Rows_Left_Out_Text(const UI_Texts &texts, const QString &file_name, int rows_left_out);
// A failed write: the file and the system's reason.
QString Cannot_Write_Text(const QString &path, const QString &reason);
