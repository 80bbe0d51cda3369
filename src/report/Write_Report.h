#pragma once

#include "report/Report_Document.h"

#include <QPageSize>
#include <QString>

namespace Report {

enum class Format { None, Html, Pdf };

// The format a file's name asks for by its ending (.html, .htm, .pdf, in any letter case).
Format Format_Of(const QString &file);

// Writes the report to file in the format of its ending, whole or not at all (the atomic save of
// every file). An empty text, else the system's reason.
QString Write_Report(const Document &document, const QString &file, QPageSize::PageSizeId page_size = QPageSize::A4);

} // namespace Report
