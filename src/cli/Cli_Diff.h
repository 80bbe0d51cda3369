#pragma once

#include <QStringList>

// tessera-cli diff A B [--json]: what changes on the gateway from A to B, each a configuration
// folder or an image file. Exit 0 when the same, 1 when different, 2 for usage or an input that
// cannot be read or compiled (as diff does: 1 means only "different").
int Run_Diff(const QStringList &args);
