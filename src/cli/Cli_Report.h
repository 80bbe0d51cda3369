#pragma once

#include <QStringList>

// tessera-cli report FOLDER -o FILE [--all] [--page-size A4|Letter] [--language NAME]: the
// handover report of a configuration, HTML or PDF by the file's ending. NAME is a language of the
// program's LANGUAGE folder or the path of a language file; English without it. Exit 0 when
// written (also for a configuration that does not compile: the report says why), 1 when the folder,
// the language or the file fails, 2 for usage.
int Report_Command(const QStringList &args);
