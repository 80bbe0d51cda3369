/*
 * Words the messages about a page's file, either by filling the places in a numbered UI text or
 * from a fixed English sentence.
 */
#include "common/Page_Messages.h"

#include "language/UI_Texts.h"

#include <QDir>

namespace {

// The texts carry C-style places: the first "%s" takes the file's name, the first "%d" a number.
QString Fill(QString text, const QString &name, const int *number = nullptr)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, name);
    // Without a number a "%d" stays in the text as it is.
    if (number) {
        const qsizetype place = text.indexOf(QLatin1String("%d"));
        if (place >= 0)
            text.replace(place, 2, QString::number(*number));
    }
    return text;
}

} // namespace

QString Not_Read_Whole_Question(const UI_Texts &texts, const QString &file_name)
{
    return Fill(texts.Text(904), file_name);
}

QString Rows_Left_Out_Text(const UI_Texts &texts, const QString &file_name, int rows_left_out)
{
    // Zero or less gives an empty string, which callers can take as nothing to show.
    if (rows_left_out <= 0)
        return {};
    return Fill(texts.Text(905), file_name, &rows_left_out);
}

QString Cannot_Write_Text(const QString &path, const QString &reason)
{
    // Both values go in with one arg call, so a "%2" inside the path is not taken for the reason's
    // place.
    return QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), reason);
}
