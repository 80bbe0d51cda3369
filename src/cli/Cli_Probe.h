#pragma once

#include <QStringList>

// tessera-cli probe FOLDER [--rule N]... [--timeout MS] [--json]: asks each slave what the
// gateway will ask it. 0 when every tested rule answered, 1 when any did not, 2 for usage.
int Probe_Command(const QStringList &args);
