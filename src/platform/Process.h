#pragma once

#include "platform/Clock.h"

#include <QString>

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
