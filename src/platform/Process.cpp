#include "platform/Process.h"

#ifdef _WIN32

#include <QDir>

#include <string>

#include <windows.h>
#include <shellapi.h>

Program_Run Run_Program(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock, qint64 wait_limit_ms)
{
    const std::wstring file = QDir::toNativeSeparators(NomeSW).toStdWString();
    const std::wstring parameters = Parameter.toStdWString();

    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.lpFile = file.c_str();
    request.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    request.nShow = tipo ? SW_HIDE : SW_SHOWNORMAL;

    // Held while the tool runs; nobody signals it, so waiting on it is a 10 ms pause.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"HandleCed");
    const bool started = ShellExecuteExW(&request) != FALSE;
    if (event)
        ResetEvent(event);
    if (!started) {
        if (event)
            CloseHandle(event);
        return {};
    }

    Program_Run run{Start_Outcome::Ended, {}};
    if (request.hProcess) {
        const qint64 start = clock.Now_Ms();
        for (;;) {
            DWORD code = 0;
            if (!GetExitCodeProcess(request.hProcess, &code))
                break;
            if (code != STILL_ACTIVE) {
                run.Exit_Code = static_cast<int>(code);
                break;
            }
            if (clock.Now_Ms() - start >= wait_limit_ms) {
                run.Outcome = Start_Outcome::Still_Running;
                break;
            }
            if (event && clock.Runs_On_Its_Own())
                WaitForSingleObject(event, 10);
            else
                clock.Sleep_Ms(10);
        }
        CloseHandle(request.hProcess);
    }
    if (event)
        CloseHandle(event);
    return run;
}

#else

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char **environ;

namespace {

enum class Child_State { Running, Gone };

// Gone covers a reaped child and one someone else has already reaped (ECHILD), so the wait never
// hangs on a child it can no longer see. exit_code, when given, gets the code of a reaped child.
Child_State Poll_Child(pid_t pid, std::optional<int> *exit_code = nullptr)
{
    int status = 0;
    for (;;) {
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == 0)
            return Child_State::Running;
        if (result < 0 && errno == EINTR)
            continue;
        if (result == pid && exit_code) {
            if (WIFEXITED(status))
                *exit_code = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                *exit_code = 128 + WTERMSIG(status);
        }
        return Child_State::Gone;
    }
}

// Programs still running when their wait ended. Their session is their own, so they outlive us;
// while we run, each is reaped once it has ended so that no zombie piles up.
std::mutex left_running_lock;
std::vector<pid_t> left_running;

void Reap_Left_Running()
{
    const std::lock_guard<std::mutex> guard(left_running_lock);
    left_running.erase(std::remove_if(left_running.begin(), left_running.end(),
                                      [](pid_t pid) { return Poll_Child(pid) == Child_State::Gone; }),
                       left_running.end());
}

void Remember_Left_Running(pid_t pid)
{
    const std::lock_guard<std::mutex> guard(left_running_lock);
    left_running.push_back(pid);
}

// Starts the program detached from our session with a clean signal mask. Returns its pid, or -1.
pid_t Spawn(const QString &program, const QStringList &arguments)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<size_t>(arguments.size()) + 1);
    texts.push_back(path);
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(texts.size() + 1);
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return -1;
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    sigset_t no_signals;
    sigemptyset(&no_signals);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setflags(&attributes, flags);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);

    pid_t pid = -1;
    // posix_spawn, not posix_spawnp: the path is used as given, never looked up in PATH.
    const int error = posix_spawn(&pid, path.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

} // namespace

// tipo is accepted for the signature's sake: a program started here has no window of ours to hide.
Program_Run Run_Program(const QString &NomeSW, const QString &Parameter, bool /*tipo*/, Clock &clock,
                        qint64 wait_limit_ms)
{
    Reap_Left_Running();

    if (NomeSW.isEmpty())
        return {};
    const pid_t pid = Spawn(NomeSW, QProcess::splitCommand(Parameter));
    if (pid <= 0)
        return {};

    const qint64 start = clock.Now_Ms();
    for (;;) {
        Program_Run run{Start_Outcome::Ended, {}};
        if (Poll_Child(pid, &run.Exit_Code) == Child_State::Gone)
            return run;
        if (clock.Now_Ms() - start >= wait_limit_ms) {
            Remember_Left_Running(pid);
            return {Start_Outcome::Still_Running, {}};
        }
        // Stands for the 10 ms wait on the event that nobody signals.
        clock.Sleep_Ms(10);
    }
}

#endif

Start_Outcome Start_Program(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                            qint64 wait_limit_ms)
{
    return Run_Program(NomeSW, Parameter, tipo, clock, wait_limit_ms).Outcome;
}

Program_Starter &Default_Program_Starter()
{
    static System_Program_Starter starter;
    return starter;
}
