#pragma once

#include "config/Modbus_Rules_Data.h"

#include <QString>

// The Modbus rules of a configuration folder for probe and serve: read through the one reader,
// its findings printed as FILE:LINE:COLUMN: severity: message.
namespace Cli {

// False (after printing why) when the folder or its rule file cannot be read; the file's path
// is given back for the messages.
bool Load_Modbus_Rules(const QString &folder, Config::Modbus_Rules_Data &data, QString &file);

// One problem line on standard error.
void Print_Problem(const QString &file, int line, const char *severity, const QString &message);

// Prints a UTF-8 text on standard output and flushes it, so that a pipe sees each line at once.
void Print_Line(const QString &text);

// True, with the value, when the text is a decimal integer from low to high.
bool Read_Argument(const QString &text, long long low, long long high, long long &value);

} // namespace Cli
