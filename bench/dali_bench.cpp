/*
 * Times opening, tab changes and OK of the DALI access dialog over full tables. Full_DALI_Project
 * activates a temporary folder, fills three rule tables in memory, saves them as the two DALI
 * files and creates the dialog last. The benchmarks then drive the dialog through Show, Hide and
 * its own controls. Events are processed by hand after each action, because no event loop runs
 * here and painting would otherwise stay pending.
 */
#include "common/Rule_Table.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "pages/dali/DALI_Page_Data.h"
#include "pages/dali/DALI_Tables.h"
#include "pages/dali/UDALI_Access.h"

#include "Test_Context.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A configuration with full tables: 64 enabled devices, 256 rules naming functions and 250
// functions in one chain, every one of them passing the checks.
struct Full_DALI_Project
{
    Full_DALI_Project()
    {
        // Comes first because the file paths used for saving and the dialog's context both belong
        // to the activated configuration.
        context.Activate(folder.path());
        const Active_Configuration &configuration = context.Configuration;

        Rule_Table devices, rules, functions;
        Init_Device_Table(devices);
        Prepare_Device_Table(devices, context.Texts);
        Init_SetAccess_Table(rules);
        Init_Functions_Table(functions);
        // Table rows count from 1. The remainder indexes the recall list from 0, so row 1 takes
        // entry 1 and row 3 takes entry 0; the list needs at least three entries.
        for (int row = 1; row <= DALI_Device_Count; ++row) {
            devices.Set_Checked(Device_Col::Enable, row, true);
            devices.Set_Checked(Device_Col::Min_Max, row, row % 2 == 0);
            devices.Set_Cell(Device_Col::Recall_Level, row, Recall_Level_List()[row % 3]);
        }
        for (int row = 1; row <= Function_Rule_Rows; ++row) {
            const QStringList cells = {u"Set Out"_s,
                                       u"When Equal to Value"_s,
                                       u"Short Press"_s,
                                       u"DALI Channel %1"_s.arg(row % 64),
                                       QString::number(row % 256),
                                       QString::number(row % Function_Rule_Rows),
                                       u"Function %1"_s.arg(row)};
            // Columns count from 1 but the list from 0, hence column - 1.
            for (int column = 1; column <= cells.size(); ++column)
                functions.Set_Cell(column, row, cells[column - 1]);
        }
        // The function text must match a name from the loop above. arg() replaces both %1 marks,
        // so row 1 gives "2 - Function 2", and the remainder leads the row numbered
        // Function_Rule_Rows back to function 1.
        for (int row = 1; row <= SetAccess_Rule_Rows; ++row) {
            const QStringList cells = {u"Y"_s,
                                       u"Sensor"_s,
                                       u"Push Button"_s,
                                       QString::number(row % 64),
                                       QString::number(row % 32),
                                       u"0"_s,
                                       u"1000"_s,
                                       u"5000"_s,
                                       u"%1 - Function %1"_s.arg(row % Function_Rule_Rows + 1),
                                       QString::number(row * 5),
                                       u"2"_s,
                                       u"Rule %1"_s.arg(row)};
            for (int column = 1; column <= cells.size(); ++column)
                rules.Set_Cell(column, row, cells[column - 1]);
        }
        Config::Save_DALI_Access(configuration.Files.DALI_Access, DALI_Access_From(devices, {}));
        Config::Save_DALI2_Access(configuration.Files.DALI2_Access, DALI2_Access_From(rules, functions, {}));

        // Held by pointer so that it can be created here, after the files are saved. As the last
        // member it is also destroyed before the context and the folder.
        dialog = std::make_unique<TFDALI_Access>(context.Context);
    }

    void Show()
    {
        dialog->show();
        QApplication::processEvents();
    }
    void Hide()
    {
        dialog->hide();
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    Test_Context context;
    std::unique_ptr<TFDALI_Access> dialog;
};

// Showing the dialog: both files read into the three tables and the active tab painted.
void DALI_Access_Open(benchmark::State &state)
{
    Full_DALI_Project project;
    // Chosen before the first show, so the timed paint is that of the tab under test.
    project.dialog->PC_DALI->setCurrentIndex(int(state.range(0)));
    for (auto _ : state) {
        project.Show();
        // Hiding is needed for the next round to open the dialog again, but is not part of the
        // measured time.
        state.PauseTiming();
        project.Hide();
        state.ResumeTiming();
    }
}
// Runs once for each tab index: 0, 1 and 2.
BENCHMARK(DALI_Access_Open)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One tab change: the button bar, the function list rebuilt, the new tab painted.
void DALI_Access_Switch_Tab(benchmark::State &state)
{
    Full_DALI_Project project;
    project.Show();
    int tab = 0;
    for (auto _ : state) {
        // Cycles 1, 2, 0, so from the second round on the index really changes; setting the
        // current index again would do nothing.
        tab = (tab + 1) % 3;
        project.dialog->PC_DALI->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    project.Hide();
}
BENCHMARK(DALI_Access_Switch_Tab)->Unit(benchmark::kMillisecond);

// OK with full tables: every check, then both files written.
void DALI_Access_OK(benchmark::State &state)
{
    Full_DALI_Project project;
    for (auto _ : state) {
        state.PauseTiming();
        // OK closes the dialog, so each round has to show it again, outside the timing.
        project.Show();
        state.ResumeTiming();
        project.dialog->Btn_OK->click();
        QApplication::processEvents();
        // A dialog still visible means OK was refused. SkipWithError just marks the run, so the
        // break is what ends the loop.
        if (project.dialog->isVisible()) {
            state.SkipWithError("OK did not save and close");
            break;
        }
    }
}
BENCHMARK(DALI_Access_OK)->Unit(benchmark::kMillisecond);

} // namespace
