/*
 * Starts the update program that lies beside this one, waits for its end within a limit and, if it
 * did not start, looks at the file to tell why. The overload without a starter only supplies the
 * system's and passes on.
 */
#include "update/Update_Tool.h"

#include "common/Active_Configuration.h"

#include <QDir>
#include <QFileInfo>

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
    const Program_Run started = starter.Run(tool, QString(), false, clock, wait_limit_ms);
    run.Outcome = started.Outcome;
    run.Exit_Code = started.Exit_Code;
    if (run.Outcome != Start_Outcome::Not_Started)
        return run;
    // Only asked after the start failed: the start itself is the one true test.
    const QFileInfo info(tool);
    // Missing is asked first. A folder of that name counts as not executable; it needs its own
    // test because isExecutable can be true for folders.
    if (!info.exists())
        run.Problem = Tool_Problem::Missing;
    else if (info.isDir() || !info.isExecutable())
        run.Problem = Tool_Problem::Not_Executable;
    else
        run.Problem = Tool_Problem::Refused;
    return run;
}
