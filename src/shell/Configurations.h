#pragma once

#include "shell/Runtime_State.h"

#include <QString>
#include <QStringList>

// The outcome of an action that may be refused: Text_Index 0 on success, else the UI text of
// the refusal and that text as it is shown.
struct Shell_Result
{
    int Text_Index = 0;
    QString Message;

    bool Ok() const { return Text_Index == 0; }
};

// Creates the configuration name under Projects_Folder and makes it active (Project_Name,
// Project_Folder, Set_Files). The name is used exactly as typed, blanks included. Refusals:
// 107 empty name, 105 a name that would leave Projects_Folder, 106 the folder exists, 105 the
// folder cannot be created. A bin sub-folder that cannot be created is not reported.
Shell_Result Create_Configuration(Runtime_State &state, const QString &name);
// The same with the pieces it reads and writes.
Shell_Result Create_Configuration(const UI_Texts &texts, const Program_Folders &folders,
                                  Active_Configuration &configuration, const QString &name);

// A new configuration name that starts as a copy of the one in source_folder: its four files are
// copied, each written whole (its bin/ is not: an image belongs to where it was compiled and sent),
// and the copy becomes active. The name is checked as Create_Configuration checks it; a file that
// cannot be read or written is refused with 1586 and the system's reason, and the new folder is
// removed again.
Shell_Result Copy_Configuration(const UI_Texts &texts, const Program_Folders &folders,
                                Active_Configuration &configuration, const QString &source_folder, const QString &name);

// The configurations under projects_folder: sub-folders that are neither hidden nor system
// entries, in the order the file system gives them.
QStringList List_Configurations(const QString &projects_folder);

// The active configuration's name as it appears in Project_Folder (empty when none is active).
QString Active_Configuration_Name(const Runtime_State &state);
QString Active_Configuration_Name(const Program_Folders &folders, const Active_Configuration &configuration);

// ASCII letters compared without regard to case; every other character compared exactly.
bool Same_Name_Ignoring_Ascii_Case(const QString &a, const QString &b);

// The entry to select in the open list: the first entry equal to active_name (ASCII case
// ignored), else the first entry; -1 for an empty list.
int Configuration_To_Select(const QStringList &names, const QString &active_name);

// Makes the chosen name active (an empty name leaves none active), then Set_Files.
void Activate_Configuration(Runtime_State &state, const QString &name);

// The two lines of the Begin frame.
struct Begin_Lines
{
    QString First;
    QString Second;
};
Begin_Lines Begin_Lines_Of(const Runtime_State &state);
