#pragma once

#include "common/Page_Context.h"
#include "common/Table_Preview.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// The way of a table to a spreadsheet file and back, for the pages' "Export…" and "Import…":
// the platform's file dialogs, the preview, and the messages on the way. The page supplies the
// bytes of its table and, for an import, the preview's input made from a file.

// What asks for file names and runs the preview; tests replace each.
struct Table_Transfer_Hooks
{
    // Empty: cancelled.
    std::function<QString(QWidget *parent, const QString &caption, const QString &suggested_path)> Save_File_Name;
    std::function<QString(QWidget *parent, const QString &caption, const QString &folder)> Open_File_Name;
    std::function<int(QDialog &preview)> Run_Preview;
};

// The platform's file dialogs and a modal run of the preview.
Table_Transfer_Hooks Platform_Transfer_Hooks();

// Asks where to (suggested_path proposed), writes the bytes whole; false when cancelled or failed
// (then an error box has said why).
bool Export_Table_File(QWidget *parent, const Table_Transfer_Hooks &hooks, const Page_Context &context,
                       const QString &suggested_path, const std::function<QByteArray()> &bytes);

// What the page makes of the file the user chose: the preview's input, or the messages why not.
using Import_Reader = std::function<std::optional<Preview_Input>(const QString &path, QStringList &errors)>;

struct Import_Choice
{
    Import_Mode Mode = Import_Mode::Replace;
    QList<Preview_Row> Rows; // the table as it is to be
};

// Asks for a file (in folder), lets the page read it, shows the preview; the table as it is to be
// when the user confirmed it with OK, nothing when cancelled or refused (an error box then lists
// the messages).
std::optional<Import_Choice> Import_Table_File(QWidget *parent, const Table_Transfer_Hooks &hooks,
                                               const Page_Context &context, const QString &folder,
                                               const Import_Reader &read);

// The captions of the two buttons and their file dialogs.
QString Export_Caption(const UI_Texts &texts);
QString Import_Caption(const UI_Texts &texts);
