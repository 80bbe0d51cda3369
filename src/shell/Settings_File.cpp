#include "shell/Settings_File.h"

// Placeholder until the settings file lands.
void Read_Settings(Runtime_State &, const QString &) {}

QString Save_Setting(const Runtime_State &, const QString &)
{
    return {};
}
