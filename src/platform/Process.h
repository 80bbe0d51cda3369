#pragma once

#include "platform/Clock.h"

#include <QString>

enum class Start_Outcome {
    Not_Started,   // the program could not be started; nothing was waited for
    Ended,         // the program ended within the limit
    Still_Running, // the limit passed; the program goes on running, also after the configurator ends
};

// Starts the program NomeSW with the command line Parameter (hidden when tipo is true) and waits
// for its end, polling every 10 ms without processing window messages, at most wait_limit_ms.
Start_Outcome Start_Program(const QString &NomeSW, const QString &Parameter, bool tipo, Clock &clock,
                            qint64 wait_limit_ms = 150000);
