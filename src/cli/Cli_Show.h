#pragma once

#include <QStringList>

// tessera-cli show FILE: one of the four configuration files as sorted, readable lines, one per
// value: "TABLE ROW COLUMN = TEXT" for a table's cells, "ROOT ELEMENT = TEXT" for ParGen.xml, so
// that a text diff of two versions (git's textconv) shows the values that changed.
int Run_Show(const QStringList &args);
