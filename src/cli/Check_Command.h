#pragma once

#include <QStringList>

// tessera-cli check FOLDER [--json] [--strict]: every problem of a configuration, one line each
// (FILE:ROW:COLUMN: error|warning|note: message) and the counts, or one JSON document. Exit 0
// without errors, 1 with errors (with --strict, warnings too), 2 for usage.
int Check_Command(const QStringList &args);

// tessera-cli map FOLDER [--json]: the bytes each rule fills in the gateway's data areas, as
// ranges with their owners.
int Map_Command(const QStringList &args);
