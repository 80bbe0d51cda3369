/*
 * Saves the update dialog twice, first with the state's initial options and then with another
 * option chosen and read-back off. Both pictures use the same dialog; only the shared state
 * changes.
 */
#include "Shots.h"

#include "common/Window_Runner.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The update dialog as Step 5 opens it. Update is never clicked here: a screenshot sends nothing.
void Render_Update(const QString &out)
{
    QTemporaryDir program;
    QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("PROJECTS/Plant A/bin")));

    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
    state.Last_IP_Address = QStringLiteral("127.0.0.1");
    TFBoot &boot = windows.Boot();

    Save_Shot(boot, out, QStringLiteral("update_device"));
    // Hidden before the state changes, so that Save_Shot really shows it again; calling show on a
    // visible window does nothing.
    boot.hide();

    state.Update_Option_Index = 2;
    state.Update_Read_Back = false;
    Save_Shot(boot, out, QStringLiteral("update_device_configuration"));
    boot.hide();
    windows.Main().hide();
}

const Shot_Registrar update_shots(QStringLiteral("update"), Render_Update);

} // namespace
