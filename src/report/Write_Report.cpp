#include "report/Write_Report.h"

#include "platform/File_Save.h"
#include "report/Report_Html.h"
#include "report/Report_Pages.h"

#include <QFileInfo>

namespace Report {

Format Format_Of(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Format::Html;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::None;
}

QString Write_Report(const Document &document, const QString &file, QPageSize::PageSizeId page_size)
{
    switch (Format_Of(file)) {
    case Format::Html:
        return Save_File_Atomic(file, Html(document));
    case Format::Pdf:
        return Save_File_Atomic(file, Pdf(document, page_size));
    case Format::None:
        break;
    }
    return QStringLiteral("the file's name must end in .html or .pdf");
}

} // namespace Report
