#pragma once

#include "platform/Clock.h"

#include <QString>

#include <optional>

enum class Start_Outcome {
    Not_Started,   // the program could not be started; nothing was waited for
    Ended,         // the program ended within the limit
    Still_Running, // the limit passed; the program goes on running, also after the configurator ends
};

// Starts the program NomeSW with the command line Parameter and waits for its end, polling every
// 10 ms through the clock without processing window messages, at most wait_limit_ms.
//
// Parameter is split into arguments the way a command line is (quotes group, see
// QProcess::splitCommand) and handed to the program directly: no shell ever sees it, so nothing in
// it can start another command. An empty Parameter gives no arguments. The program inherits the
// current folder and the environment.
//
// tipo asks for the program to run hidden. On Windows it chooses between a hidden and a normal
// window; elsewhere a program has no window of ours to hide, so it is accepted and ignored.
//
// Elsewhere than on Windows the program is started in a session of its own, so it outlives the
// configurator; one still running at the limit is reaped by a later call once it ends.
Start_Outcome Start_Program(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                            qint64 wait_limit_ms = 150000);

// What a started program did: its outcome and, when it ended, its exit code as the system tells
// it (a program ended by a signal reads 128 + the signal's number, as a shell shows it).
struct Program_Run
{
    Start_Outcome Outcome = Start_Outcome::Not_Started;
    std::optional<int> Exit_Code;
};

// Start_Program, with the exit code.
Program_Run Run_Program(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                        qint64 wait_limit_ms = 150000);

// The start of a program and the wait for it, replaceable so that the update is tested without
// starting anything.
class Program_Starter
{
public:
    virtual ~Program_Starter() = default;
    virtual Program_Run Run(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                            qint64 wait_limit_ms) = 0;
};

// The system's: Run_Program.
class System_Program_Starter final : public Program_Starter
{
public:
    Program_Run Run(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                    qint64 wait_limit_ms) override
    {
        return Run_Program(NomeSW, Parameter, tipo, clock, wait_limit_ms);
    }
};

Program_Starter &Default_Program_Starter();
