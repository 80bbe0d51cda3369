#include "shell/Configurations.h"

#include "platform/File_Save.h"
#include "platform/Plain_Name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

Shell_Result Refused(const UI_Texts &texts, int index)
{
    return {index, texts.Text(index)};
}

char16_t Ascii_Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

} // namespace

// state is passed twice, once as its Program_Folders base and once as its Active_Configuration
// base.
Shell_Result Create_Configuration(Runtime_State &state, const QString &name)
{
    return Create_Configuration(state.Texts, state, state, name);
}

namespace {

// The checks of a new name and the making of its folder; folder is set on success.
Shell_Result Make_Configuration_Folder(const UI_Texts &texts, const Program_Folders &folders, const QString &name,
                                       QString &folder)
{
    if (name.isEmpty())
        return Refused(texts, 107);
    // The name becomes a folder below Projects_Folder; anything that would reach elsewhere is
    // refused like a folder that cannot be created.
    if (!Is_Plain_Name(name))
        return Refused(texts, 105);
    folder = Path_Join(folders.Projects_Folder, name);
    if (QFileInfo(folder).isDir())
        return Refused(texts, 106);
    if (!QDir().mkdir(folder))
        return Refused(texts, 105);
    return {};
}

void Make_Active(Active_Configuration &configuration, const QString &name, const QString &folder)
{
    QDir().mkpath(Active_Configuration::Bin_Folder_In(folder));
    configuration.Project_Name = name;
    configuration.Project_Folder = folder;
    configuration.Set_Files();
}

// The files a configuration is made of; everything else in its folder stays behind.
const char *const Configuration_Files[] = {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml",
                                           "ModbusTCPM_SetAccess.xml"};
// Far above any file the pages write: a larger file is no configuration file.
constexpr qint64 Largest_Configuration_File = 64 << 20;

} // namespace

Shell_Result Create_Configuration(const UI_Texts &texts, const Program_Folders &folders,
                                  Active_Configuration &configuration, const QString &name)
{
    QString folder;
    const Shell_Result made = Make_Configuration_Folder(texts, folders, name, folder);
    if (!made.Ok())
        return made;
    Make_Active(configuration, name, folder);
    return {};
}

Shell_Result Copy_Configuration(const UI_Texts &texts, const Program_Folders &folders,
                                Active_Configuration &configuration, const QString &source_folder, const QString &name)
{
    // Read first, so a source that cannot be read leaves no new folder behind.
    QList<File_To_Save> files;
    for (const char *file_name : Configuration_Files) {
        const QString source = Path_Join(source_folder, QLatin1String(file_name));
        if (!QFileInfo::exists(source))
            continue;
        QFile file(source);
        if (!QFileInfo(source).isFile() || QFileInfo(source).size() > Largest_Configuration_File ||
            !file.open(QIODevice::ReadOnly))
            return {1586, texts.Text(1586) + QDir::toNativeSeparators(source) + QStringLiteral(": ") +
                              (file.errorString().isEmpty() ? QStringLiteral("not a file") : file.errorString())};
        files << File_To_Save{QLatin1String(file_name), file.readAll()};
    }
    QString folder;
    const Shell_Result made = Make_Configuration_Folder(texts, folders, name, folder);
    if (!made.Ok())
        return made;
    for (File_To_Save &file : files)
        file.Path = Path_Join(folder, file.Path);
    const QString reason = Save_Files_Atomic(files);
    if (!reason.isEmpty()) {
        QDir(folder).removeRecursively(); // made just now by this call
        return {1586, texts.Text(1586) + reason};
    }
    Make_Active(configuration, name, folder);
    return {};
}

QStringList List_Configurations(const QString &projects_folder)
{
    if (projects_folder.isEmpty())
        return {};
    // Without QDir::Hidden and QDir::System those entries are left out.
    return QDir(projects_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString Active_Configuration_Name(const Runtime_State &state)
{
    return Active_Configuration_Name(state, state);
}

QString Active_Configuration_Name(const Program_Folders &folders, const Active_Configuration &configuration)
{
    if (configuration.Project_Folder.isEmpty())
        return {};
    // Joining an empty name leaves the separator at the end, so a sibling such as
    // "/p/PROJECTS2/Hall" does not match "/p/PROJECTS/". For "/p/PROJECTS/Hall" the rest, "Hall",
    // is returned.
    const QString prefix = Path_Join(folders.Projects_Folder, QString());
    if (!configuration.Project_Folder.startsWith(prefix))
        return {};
    return configuration.Project_Folder.mid(prefix.size());
}

bool Same_Name_Ignoring_Ascii_Case(const QString &a, const QString &b)
{
    // Equal lengths are also what makes indexing b with a's positions valid below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (Ascii_Lower(a[i].unicode()) != Ascii_Lower(b[i].unicode()))
            return false;
    }
    return true;
}

int Configuration_To_Select(const QStringList &names, const QString &active_name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (Same_Name_Ignoring_Ascii_Case(names[i], active_name))
            return static_cast<int>(i);
    }
    return names.isEmpty() ? -1 : 0;
}

// The folder is not looked up on disk, so a name without a folder is activated as well.
void Activate_Configuration(Runtime_State &state, const QString &name)
{
    state.Project_Name = name;
    if (name.isEmpty())
        state.Project_Folder.clear();
    else
        state.Project_Folder = Path_Join(state.Projects_Folder, name);
    state.Set_Files();
}

Begin_Lines Begin_Lines_Of(const Runtime_State &state)
{
    if (state.Has_Project())
        return {state.Texts.Text(11), state.Project_Name};
    return {state.Texts.Text(9), state.Texts.Text(10)};
}
