#include "pages/dali/DALI_File_Report.h"

#include "language/UI_Texts.h"

#include <QDir>

namespace {

// The page texts carry C-style places: %s for the file, %d for a number.
QString Fill(QString text, const QString &name, const int *number)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, name);
    if (number) {
        const qsizetype place = text.indexOf(QLatin1String("%d"));
        if (place >= 0)
            text.replace(place, 2, QString::number(*number));
    }
    return text;
}

} // namespace

QString Rows_Left_Out_Text(const DALI_File_Report &report, const UI_Texts &texts)
{
    if (report.Rows_Left_Out <= 0)
        return {};
    return Fill(texts.Text(905), report.File_Name, &report.Rows_Left_Out);
}

QString Not_Read_Whole_Question(const DALI_File_Report &report, const UI_Texts &texts)
{
    return Fill(texts.Text(904), report.File_Name, nullptr);
}

QString Save_Failed_Text(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 cannot be saved: %2").arg(QDir::toNativeSeparators(path), reason);
}
