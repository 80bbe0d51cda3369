#pragma once

#include <QStringList>

// tessera-cli import FOLDER TABLE FILE [--append] [--json]: a spreadsheet file into one table of a
// configuration, written only when the checks find no error.
int Import_Table_Command(const QStringList &args);
