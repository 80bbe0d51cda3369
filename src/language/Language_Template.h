#pragma once

#include "language/UI_Texts.h"

#include <QByteArray>
#include <QString>

// A language file holding every text of the table that a dialog uses, one "STR <index> = <text>"
// line each, grouped by dialog under comment lines: the starting point of a translation. Texts
// whose blanks at either end matter are written between pilcrows; the single-blank fillers of
// unused positions are left out. UTF-8 with a byte-order mark, CR LF line ends.
QByteArray Language_Template(const UI_Texts &texts);

// One entry line: "STR <index> = <text>", the text between pilcrows when trimming would change it.
QString Language_Entry_Line(int index, const QString &text);
