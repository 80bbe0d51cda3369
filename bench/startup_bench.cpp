#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// The yardstick: a bare window of the same size, shown and painted.
void Startup_Bare_Window(benchmark::State &bench)
{
    for (auto _ : bench) {
        QWidget window;
        window.resize(694, 440);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(Startup_Bare_Window)->Unit(benchmark::kMillisecond);

// The program's start: the main window with its start-up and its dialogs, shown and painted.
void Startup_Main_Window(benchmark::State &bench)
{
    QTemporaryDir program;
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("PROJECTS/Configuration %1/bin").arg(i)));
    Silent_Message_Boxes boxes;
    for (auto _ : bench) {
        Runtime_State state;
        Window_Runner runner;
        Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
        windows.Main().show();
        QApplication::processEvents();
    }
}
BENCHMARK(Startup_Main_Window)->Unit(benchmark::kMillisecond);

// One whole run of a probe program, from exec to its first painted window. Returns the probe's
// own peak resident memory in kilobytes (it prints it as it ends), or -1 when it did not run.
long Run_Probe(const char *program, const QByteArray &argument)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QByteArray path(program);
    QByteArray arg = argument;
    char *argv[] = {path.data(), arg.isEmpty() ? nullptr : arg.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    QByteArray printed;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    bool ok = false;
    const long kb = printed.trimmed().toLong(&ok);
    return ok ? kb : 0;
}

// The budget: the configurator's start within 1.3 times the start of a bare Qt window, both
// measured as whole processes (Qt's own start-up, fonts and the platform plugin included).
void Startup_Process_Bare_Window(benchmark::State &bench)
{
    long rss = 0;
    for (auto _ : bench)
        rss = Run_Probe(TESSERA_BARE_PROBE, {});
    if (rss < 0)
        bench.SkipWithError("the bare probe did not run");
    bench.counters["peak_rss_MB"] = double(rss) / 1024.0;
}
BENCHMARK(Startup_Process_Bare_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same bare window with one label: the part of any start that the font set-up takes.
void Startup_Process_Label_Window(benchmark::State &bench)
{
    long rss = 0;
    for (auto _ : bench)
        rss = Run_Probe(TESSERA_BARE_PROBE, "label");
    if (rss < 0)
        bench.SkipWithError("the label probe did not run");
    bench.counters["peak_rss_MB"] = double(rss) / 1024.0;
}
BENCHMARK(Startup_Process_Label_Window)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Startup_Process_Configurator(benchmark::State &bench)
{
    QTemporaryDir program;
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("PROJECTS/Configuration %1/bin").arg(i)));
    const QByteArray folder = QFile::encodeName(program.path());
    long rss = 0;
    for (auto _ : bench)
        rss = Run_Probe(TESSERA_START_PROBE, folder);
    if (rss < 0)
        bench.SkipWithError("the start probe did not run");
    bench.counters["peak_rss_MB"] = double(rss) / 1024.0;
}
BENCHMARK(Startup_Process_Configurator)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
