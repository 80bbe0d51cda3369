/*
 * Brings the program's state to its starting point. The order matters: folder paths come first
 * because the settings path and the language folder build on them, and the settings come before
 * the texts and the project because they supply both names.
 */
#include "shell/Shell_Start.h"

#include "platform/Plain_Name.h"
#include "language/Language_File.h"
#include "shell/Settings_File.h"

#include <QDir>
#include <QFileInfo>

QString Settings_Path(const Runtime_State &state)
{
    return Path_Join(state.Program_Folder, QStringLiteral("Tessera.xml"));
}

void Load_Texts(Runtime_State &state)
{
    Load_Language(state.Texts, state.Language_Folder, state.Language_Name);
}

void Start_Up(Runtime_State &state, const QString &program_folder)
{
    state.Set_Folders(program_folder);
    // A folder that cannot be created is left alone: what uses it later fails on its own.
    for (const QString &folder : {state.Master_Folder, state.Projects_Folder, state.Language_Folder}) {
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
    }

    state.Project_Name.clear();
    state.Project_Folder.clear();
    Read_Settings(state, Settings_Path(state));

    Load_Texts(state);

    // An empty name must be refused explicitly, since the joined path could then point at the
    // projects folder, which does exist.
    const QString folder = Path_Join(state.Projects_Folder, state.Project_Name);
    if (!state.Project_Name.isEmpty() && Is_Plain_Name(state.Project_Name) && QFileInfo(folder).isDir()) {
        state.Project_Folder = folder;
    } else {
        state.Project_Name.clear();
        state.Project_Folder.clear();
    }
    // Runs last, once Project_Folder has its final value.
    state.Set_Files();

    static_cast<Update_Choices &>(state) = Update_Choices();
    state.Clipboard.Clear();
}
