/*
 * Takes the shell windows through a short session: the main window without a project, the new
 * configuration window with a name typed in, the main window with "Plant A" active, and the open
 * configuration window. All share one state over a temporary program folder.
 */
#include "Shots.h"

#include "platform/Message_Boxes.h"
#include "platform/Clock.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

void Render_Shell(const QString &out)
{
    QTemporaryDir program;
    // mkpath also creates the parents, so PROJECTS appears with the first entry.
    for (const char *name : {"PROJECTS/Plant A/bin", "PROJECTS/Warehouse North", "PROJECTS/Office 2"})
        QDir().mkpath(QDir(program.path()).filePath(QString::fromLatin1(name)));

    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
    TFTesseraeFirmWare &window = windows.Main();
    TFNew_Project &new_project = windows.New_Project();
    TFOpenConf &open_conf = windows.Open_Configuration();

    Save_Shot(window, out, QStringLiteral("main_window_none"));

    new_project.show();
    new_project.E_Name->setText(QStringLiteral("Plant B"));
    Save_Shot(new_project, out, QStringLiteral("new_configuration"));
    new_project.hide();

    state.Project_Name = QStringLiteral("Plant A");
    state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
    state.Set_Files();
    // The state was changed directly, so the main window is told to renew its texts before the
    // next picture.
    window.Set_Lang();
    Save_Shot(window, out, QStringLiteral("main_window_active"));

    Save_Shot(open_conf, out, QStringLiteral("open_configuration"));
    open_conf.hide();
    window.hide();
}

const Shot_Registrar shell_shots(QStringLiteral("shell"), Render_Shell);

} // namespace
