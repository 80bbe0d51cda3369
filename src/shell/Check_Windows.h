#pragma once

#include "common/UData_Map.h"
#include "common/UProblems_List.h"
#include "config/Config_Problem.h"
#include "config/Configuration_Check.h"
#include "config/Data_Areas.h"

#include <QList>
#include <QString>

class UI_Texts;

// The check's problems and the map of the data areas as the rows the windows of common show.
// The place of each names the row as its page does, with its mnemonic from data.
QList<Problem_List_Row> Problem_List_Rows(const Config::Problems &problems, const Config::Configuration_Data &data,
                                          const UI_Texts &texts);
// "%d errors, %d warnings, %d notes", or that there is no problem.
QString Problem_Summary(const Config::Problems &problems, const UI_Texts &texts);
QList<Map_Area> Map_Areas(const Config::Data_Map &map, const UI_Texts &texts);
// Step 5's question when the check found warnings and no error: the count, the first warnings
// with their places, and what No does.
QString Warnings_Question(const Config::Problems &problems, const Config::Configuration_Data &data, int warnings,
                          const UI_Texts &texts);
