#pragma once

#include "platform/Process.h"

#include <QString>

#include <optional>

class Clock;

// Why the update tool did not start.
enum class Tool_Problem {
    None,
    Missing,        // no file of that name beside the program
    Not_A_File,     // there, but a folder or a device: never started
    Not_Executable, // there, but not a program that may be run
    Refused,        // the system would not start it for another reason
};

struct Tool_Run
{
    Start_Outcome Outcome = Start_Outcome::Not_Started;
    Tool_Problem Problem = Tool_Problem::None;
    std::optional<int> Exit_Code; // when the tool ended and its code is known
};

// The maker's update tool beside the program: Field_Loader.exe on Windows, Field_Loader elsewhere.
QString Update_Tool_Path(const QString &program_folder);

// Starts the tool without arguments and waits for its end through clock, at most wait_limit_ms.
// When it cannot start, Problem says why, so the user is told rather than left waiting for a
// tool that never ran. Anything but a regular file is refused before the start: the Windows
// shell would open a folder in Explorer and leave the wait to run its whole time.
Tool_Run Run_Update_Tool(const QString &program_folder, Program_Starter &starter, Clock &clock,
                         qint64 wait_limit_ms = 150000);
// The same through the system's program start.
Tool_Run Run_Update_Tool(const QString &program_folder, Clock &clock, qint64 wait_limit_ms = 150000);
