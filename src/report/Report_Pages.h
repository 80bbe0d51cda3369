#pragma once

#include "report/Report_Document.h"

#include <QByteArray>
#include <QPageSize>

class QPagedPaintDevice;

// The report on pages, for the PDF writer and for a printer alike: vector text, tables that repeat
// their title row on each page and wrap narrow columns, a table too wide for an upright page on
// pages turned sideways, each page numbered.
namespace Report {

// Paints every page on device, which must not be painted on yet; its page size and margins are
// kept, the orientation is chosen per page. The number of pages painted.
int Paint_Pages(const Document &document, QPagedPaintDevice &device);

// The report as a PDF file of the given page size.
QByteArray Pdf(const Document &document, QPageSize::PageSizeId page_size = QPageSize::A4);

} // namespace Report
