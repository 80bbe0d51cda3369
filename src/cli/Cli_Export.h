#pragma once

#include <QStringList>

// tessera-cli export FOLDER TABLE [-o FILE] [--separator ;]: one table of a configuration as a
// spreadsheet file, on the standard output or into FILE.
int Export_Table_Command(const QStringList &args);
