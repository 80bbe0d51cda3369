#include "platform/Process.h"

// Placeholder until the process layer lands.
Start_Outcome Start_Program(const QString &, const QString &, bool, Clock &, qint64)
{
    return Start_Outcome::Not_Started;
}
