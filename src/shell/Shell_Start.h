#pragma once

#include "shell/Runtime_State.h"

#include <QString>

// Tessera.xml in the program folder.
QString Settings_Path(const Runtime_State &state);

// The start-up of the main window without its widgets: folders (created when missing), the
// settings file, the texts and the language, the remembered configuration when its folder still
// exists, the file paths, and the run-time values that always start the same.
void Start_Up(Runtime_State &state, const QString &program_folder);

// Fills the text table with the English texts and applies the file of Language_Name (English
// when that file is missing).
void Load_Texts(Runtime_State &state);

// Qt's own texts (the Yes and No of a question, the buttons of the file dialogs) in the language
// of that name, from Qt's translations where they are installed; English otherwise. False when
// none was found for a language other than English.
bool Apply_Qt_Translations(const QString &language_name);
// The language code of a language file's name ("Deutsch": "de"), empty when not known.
QString Qt_Language_Code(const QString &language_name);
