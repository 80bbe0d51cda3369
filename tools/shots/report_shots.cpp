/*
 * Renders the main window, the new configuration and Save As dialogs and the report preview over a
 * temporary copy of an example project. One Program_Windows supplies all four windows, and they
 * share one state, so the project is set before the first shot.
 */
#include "Shots.h"

#include "common/Window_Runner.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The new configuration started from an existing one, Save As and the report's preview.
void Render_Report(const QString &out)
{
    QTemporaryDir program;
    const QString office = QDir(program.path()).filePath(QStringLiteral("PROJECTS/Office_Floor_1"));
    // mkpath also creates the missing parents, and QFile::copy below needs the project folder to
    // exist.
    QDir().mkpath(office + QStringLiteral("/bin"));
    QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("PROJECTS/Warehouse North")));
    // TESSERA_EXAMPLES must expand to a string literal, because it is joined to the path at
    // compile time.
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"})
        QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                    office + u'/' + QLatin1String(name));

    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    // The state, boxes and runner are declared earlier so that they outlive the windows built on
    // them.
    Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
    state.Project_Name = QStringLiteral("Office_Floor_1");
    state.Project_Folder = office;
    state.Set_Files();
    windows.Main().Set_Lang();
    Save_Shot(windows.Main(), out, QStringLiteral("main_window_report"));

    TFNew_Project &new_project = windows.New_Project();
    new_project.show();
    new_project.E_Name->setText(QStringLiteral("Office_Floor_2"));
    new_project.C_From->setChecked(true);
    Save_Shot(new_project, out, QStringLiteral("new_configuration_from"));
    new_project.hide();

    TFSave_As &save_as = windows.Save_As();
    save_as.show();
    save_as.E_Name->setText(QStringLiteral("Office_Floor_1 copy"));
    Save_Shot(save_as, out, QStringLiteral("save_as"));
    save_as.hide();

    TFReport &report = windows.Report_Window();
    // The report is given the project folder directly, the same path the state holds.
    report.Show_Configuration(office);
    Save_Shot(report, out, QStringLiteral("report_preview"));
    report.hide();
    windows.Main().hide();
}

const Shot_Registrar report_shots(QStringLiteral("report"), Render_Report);

} // namespace
