#pragma once

#include "shell/Runtime_State.h"

#include <QString>

// Reads Tessera.xml at path into the state: each group on its own, a missing element gives its
// default, a missing or unloadable file gives every default. Only plain names are taken for
// projectname and language (see Is_Plain_Name); anything else counts as missing.
void Read_Settings(Runtime_State &state, const QString &path);

// Writes Tessera.xml at path (Save_Setting). Returns an empty text on success, else a message that
// names the file and the system's reason.
QString Save_Setting(const Runtime_State &state, const QString &path);
