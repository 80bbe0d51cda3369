#pragma once

#include "language/UI_Texts.h"

#include <QString>
#include <QStringView>

// Replaces entries of the table from the text of a language file, line by line in file order (a
// later line for the same index wins). An entry line reads
//     STR <index> = <text>
// optionally followed by a comment "/#/ ..."; "¶" marks the ends of a text whose blanks matter.
// Every other line is ignored, malformed entry lines included.
void Apply_Language_Text(UI_Texts &texts, QStringView file_text);

// Applies the language file at path; false (and nothing replaced) when it cannot be read.
bool Apply_Language_File(UI_Texts &texts, const QString &path);

// The built-in English texts, then language_folder/<language_name>.lng. Without that file the
// language becomes "English" and English.lng applies when it exists.
void Load_Language(UI_Texts &texts, const QString &language_folder, QString &language_name);

// The file of a language inside the language folder.
QString Language_File_Path(const QString &language_folder, const QString &language_name);
