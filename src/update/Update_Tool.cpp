#include "update/Update_Tool.h"

#include "common/Active_Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Windows takes any file named .exe for a program: one that does not begin as a program file
// does ("MZ") is not one, as a file without the execute right is not one elsewhere.
bool Looks_Like_A_Program([[maybe_unused]] const QString &path)
{
#ifdef _WIN32
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
#else
    return true;
#endif
}

} // namespace

QString Update_Tool_Path(const QString &program_folder)
{
#ifdef _WIN32
    const QString name = QStringLiteral("Field_Loader.exe");
#else
    const QString name = QStringLiteral("Field_Loader");
#endif
    // Made absolute so that the start does not depend on the working directory.
    return QDir::toNativeSeparators(QFileInfo(Path_Join(program_folder, name)).absoluteFilePath());
}

Tool_Run Run_Update_Tool(const QString &program_folder, Clock &clock, qint64 wait_limit_ms)
{
    return Run_Update_Tool(program_folder, Default_Program_Starter(), clock, wait_limit_ms);
}

Tool_Run Run_Update_Tool(const QString &program_folder, Program_Starter &starter, Clock &clock, qint64 wait_limit_ms)
{
    const QString tool = Update_Tool_Path(program_folder);
    Tool_Run run;
    const QFileInfo before(tool);
    if (before.exists() && !before.isFile()) {
        run.Problem = Tool_Problem::Not_A_File;
        return run;
    }
    const Program_Run started = starter.Run(tool, QString(), false, clock, wait_limit_ms);
    run.Outcome = started.Outcome;
    run.Exit_Code = started.Exit_Code;
    if (run.Outcome != Start_Outcome::Not_Started)
        return run;
    // Only asked after the start failed: the start itself is the one true test.
    const QFileInfo info(tool);
    if (!info.exists())
        run.Problem = Tool_Problem::Missing;
    else if (!info.isExecutable() || !Looks_Like_A_Program(tool))
        run.Problem = Tool_Problem::Not_Executable;
    else
        run.Problem = Tool_Problem::Refused;
    return run;
}
