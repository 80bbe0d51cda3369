/*
 * Carries a page's table out to a file and back in, with each user interaction going through the
 * hooks passed in. Export asks for a path, then has the page produce its bytes and saves them.
 * Import asks for a path, has the page's reader turn the file into preview input, and returns rows
 * only after the preview was accepted. Cancelling is silent, while a failed save or read shows an
 * error box.
 */
#include "common/Table_Transfer.h"

#include "common/Page_Messages.h"
#include "common/UImport_Preview.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"

#include <QFileDialog>

namespace {

const QString Csv_Filter = QStringLiteral("CSV (*.csv);;* (*)");

// A button's caption without its ellipsis, as the title of the dialog it opens.
QString Without_Ellipsis(QString text)
{
    // The single character U+2026 loses one unit and three dots lose three, so "Import ..."
    // becomes "Import" once the blank left over is trimmed.
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    else if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

} // namespace

Table_Transfer_Hooks Platform_Transfer_Hooks()
{
    Table_Transfer_Hooks hooks;
    hooks.Save_File_Name = [](QWidget *parent, const QString &caption, const QString &suggested_path) {
        return QFileDialog::getSaveFileName(parent, caption, suggested_path, Csv_Filter);
    };
    hooks.Open_File_Name = [](QWidget *parent, const QString &caption, const QString &folder) {
        return QFileDialog::getOpenFileName(parent, caption, folder, Csv_Filter);
    };
    hooks.Run_Preview = [](QDialog &preview) { return preview.exec(); };
    return hooks;
}

QString Export_Caption(const UI_Texts &texts)
{
    return texts.Text(940);
}

QString Import_Caption(const UI_Texts &texts)
{
    return texts.Text(941);
}

bool Export_Table_File(QWidget *parent, const Table_Transfer_Hooks &hooks, const Page_Context &context,
                       const QString &suggested_path, const std::function<QByteArray()> &bytes)
{
    const QString path = hooks.Save_File_Name(parent, Without_Ellipsis(Export_Caption(context.Texts)), suggested_path);
    if (path.isEmpty())
        return false;
    // bytes() runs only once a path is chosen, so a cancelled dialog costs no table conversion.
    const QString error = Save_File_Atomic(path, bytes());
    if (!error.isEmpty()) {
        context.Boxes.Error(Cannot_Write_Text(path, error));
        return false;
    }
    return true;
}

std::optional<Import_Choice> Import_Table_File(QWidget *parent, const Table_Transfer_Hooks &hooks,
                                               const Page_Context &context, const QString &folder,
                                               const Import_Reader &read)
{
    const QString path = hooks.Open_File_Name(parent, Without_Ellipsis(Import_Caption(context.Texts)), folder);
    if (path.isEmpty())
        return std::nullopt;
    QStringList errors;
    std::optional<Preview_Input> input = read(path, errors);
    if (!input) {
        context.Boxes.Error(errors.join(u'\n'));
        return std::nullopt;
    }
    TFImport_Preview preview(context, parent);
    preview.Set_Input(std::move(*input));
    // Fits() is tested as well because Run_Preview is replaceable and may return Accepted for rows
    // beyond the table's capacity.
    if (hooks.Run_Preview(preview) != QDialog::Accepted || !preview.Fits())
        return std::nullopt;
    return Import_Choice{preview.Mode(), preview.Result()};
}
