#pragma once

#include "report/Report_Document.h"

#include <QByteArray>

namespace Report {

// The report as one self-contained XHTML file in UTF-8: styles inline, each data area as inline
// SVG, no script and no reference to anything outside the file. Every text is escaped, so a
// mnemonic such as "<b>" reads as typed.
QByteArray Html(const Document &document);

} // namespace Report
