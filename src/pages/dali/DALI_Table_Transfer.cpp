// "Export…" and "Import…" of the DALI Access dialog: the table of the active tab to a
// spreadsheet file and back, through the preview and the page's model.
#include "pages/dali/UDALI_Access.h"

#include "common/Decimal_Number.h"
#include "common/Rule_Table_Model.h"
#include "config/Configuration_Check.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "config/Table_Csv_Files.h"
#include "config/Table_Csv_Preview.h"
#include "pages/dali/DALI_Page_Data.h"
#include "pages/dali/DALI_Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Works out to 457: a strip 48 high ending at 496 starts at 448, and centring a button 30 high
// adds 9. The 30 repeats Button_Height, so the two must change together.
constexpr int Bar_Top = 496 - 48 + (48 - 30) / 2;
constexpr int Button_Width = 110;
constexpr int Button_Height = 30;

// The parent owns the button. It starts without caption and position; Set_Transfer_Texts and
// Place_Transfer_Buttons supply them.
QPushButton *Transfer_Button(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->resize(Button_Width, Button_Height);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter could then start
    // a transfer.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Must run before Place_Transfer_Buttons and Set_Transfer_Texts, which use both button pointers
// unchecked.
void TFDALI_Access::Create_Transfer_Buttons()
{
    Btn_Export = Transfer_Button(this);
    Btn_Import = Transfer_Button(this);
    connect(Btn_Export, &QPushButton::clicked, this, &TFDALI_Access::Btn_ExportClick);
    connect(Btn_Import, &QPushButton::clicked, this, &TFDALI_Access::Btn_ImportClick);
}

void TFDALI_Access::Place_Transfer_Buttons(bool devices)
{
    // After the tab's last button: Clear All on the devices, Paste Row on the rule tables.
    const int left = devices ? 488 : 724;
    Btn_Export->move(left, Bar_Top);
    // 118 is the button width of 110 plus a gap of 8, so Import stands at 606 on the devices tab
    // and at 842 on the others.
    Btn_Import->move(left + 118, Bar_Top);
}

void TFDALI_Access::Set_Transfer_Texts()
{
    Btn_Export->setText(Export_Caption(Texts()));
    Btn_Import->setText(Import_Caption(Texts()));
}

// The two rule tabs are recognised by their widgets; whatever else is current counts as the device
// table. A further tab would need its own test here, or its transfer would act on the devices.
Config::Csv_Table TFDALI_Access::Active_Csv_Table() const
{
    const QWidget *tab = PC_DALI->currentWidget();
    if (tab == TS_Set_Access)
        return Config::Csv_Table::DALI2_Rules;
    if (tab == TS_Functions)
        return Config::Csv_Table::DALI2_Functions;
    return Config::Csv_Table::Devices;
}

namespace {

// Callers pass both data sets and the table decides which is used: the device data for the device
// table, the DALI-2 data for rules and functions.
std::vector<Config::Csv_Cells> Rows_Of(Config::Csv_Table table, const Config::DALI_Access_Data &devices,
                                       const Config::DALI2_Access_Data &dali2)
{
    return table == Config::Csv_Table::Devices ? Config::Csv_Rows(devices) : Config::Csv_Rows(dali2, table);
}

} // namespace

void TFDALI_Access::Btn_ExportClick()
{
    // Taken once, so the suggested name and the exported rows belong to the same table.
    const Config::Csv_Table table = Active_Csv_Table();
    const QString suggested = QDir(Context().Configuration.Project_Folder)
                                  .filePath(QString::fromUtf8(Config::Csv_Info(table).Name) + QStringLiteral(".csv"));
    Export_Table_File(this, Transfer, Context(), suggested, [&] {
        const std::string bytes =
            Config::Export_Table_Csv(table, Rows_Of(table, DALI_Access_Values(), DALI2_Access_Values()));
        // The QByteArray copies the bytes, so it outlives the local string, and the explicit size
        // avoids depending on a terminating zero.
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    });
}

void TFDALI_Access::Btn_ImportClick()
{
    const Config::Csv_Table table = Active_Csv_Table();
    // Both data sets are taken although only one table is imported, because the check of the
    // result needs both of the page's files.
    const Config::DALI_Access_Data devices = DALI_Access_Values();
    const Config::DALI2_Access_Data dali2 = DALI2_Access_Values();
    const std::vector<Config::Csv_Cells> current = Rows_Of(table, devices, dali2);
    const char separator = char(Get_Decimal_Separator().unicode());

    // Reads and parses the chosen file. It either returns the input for the preview or adds at
    // least one error and returns nothing.
    const auto read = [&](const QString &path, QStringList &errors) -> std::optional<Preview_Input> {
        QByteArray bytes;
        const QString reason = Config::Read_Csv_File(path, bytes);
        if (!reason.isEmpty()) {
            errors << QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
            return std::nullopt;
        }
        const QString name = QFileInfo(path).fileName();
        Config::Csv_Import import = Config::Import_Table_Csv(
            table, std::string_view(bytes.constData(), std::size_t(bytes.size())), Texts(), name);
        // All the problems are collected before giving up, so the user sees them together and no
        // partly valid file reaches the preview.
        for (const Config::Problem &problem : import.Errors)
            errors << problem.Message;
        if (!errors.isEmpty())
            return std::nullopt;
        // The device grid has no column for the dimming mode: the page keeps the file's, and the
        // preview shows it so.
        if (table == Config::Csv_Table::Devices)
            for (std::size_t n = 0; n < import.Rows.size() && n < current.size(); ++n)
                import.Rows[n][Config::Device_Value::Dimming_Mode] = current[n][Config::Device_Value::Dimming_Mode];
        // Built after the dimming modes are put back, since the preview takes its rows from the
        // import as it stands here.
        Preview_Input input = Config::Csv_Preview_Input(table, current, import, Texts(), name);
        // The whole check of the configuration as it would be: the page's two files with the rows
        // taken in, the other files as they are, cross checks and what would read otherwise included.
        input.Check = [this, table, devices, dali2, separator](const QList<Preview_Row> &result) {
            // The check leaves this function inside the returned input, so it holds its own copies
            // of the data. Each call changes fresh copies again, which keeps the rows of one call
            // out of the next.
            Config::DALI_Access_Data devices_after = devices;
            Config::DALI2_Access_Data dali2_after = dali2;
            const std::vector<Config::Csv_Cells> rows = Config::From_Preview_Rows(table, result);
            if (table == Config::Csv_Table::Devices)
                Config::Put_Csv_Rows(devices_after, rows);
            else
                Config::Put_Csv_Rows(dali2_after, table, rows);
            // Both page files are handed over as bytes, the one without imported rows too, so that
            // rules and functions and devices are judged with the page's values.
            const Config::Problems problems = Config::Check_Configuration_After(
                Context().Configuration.Project_Folder,
                {{QStringLiteral("DALI_Access.xml"), Config::DALI_Access_Bytes(devices_after)},
                 {QStringLiteral("DALI2_Access.xml"), Config::DALI2_Access_Bytes(dali2_after)}},
                Texts(), separator);
            return Config::To_Preview_Problems(table, problems);
        };
        return input;
    };
    const std::optional<Import_Choice> choice =
        Import_Table_File(this, Transfer, Context(), Context().Configuration.Project_Folder, read);
    // Without a choice the tables stay untouched.
    if (choice)
        Put_Imported_Rows(table, *choice);
}

void TFDALI_Access::Put_Imported_Rows(Config::Csv_Table table, const Import_Choice &choice)
{
    const std::vector<Config::Csv_Cells> rows = Config::From_Preview_Rows(table, choice.Rows);
    if (table == Config::Csv_Table::Devices) {
        // The imported rows are laid over the page's current values, not over an empty set.
        Config::DALI_Access_Data values = DALI_Access_Values();
        Config::Put_Csv_Rows(values, rows);
        device_model_->Edit_Rows(
            1, devices_.Rule_Rows(),
            [&](Rule_Table &devices) {
                // Preparing comes first because Show_DALI_Access skips an absent Recall Level;
                // without it the level shown before the import would remain.
                Prepare_Device_Table(devices, Texts());
                Show_DALI_Access(values, devices);
            },
            device_model_->Step_Name(941), Rule_Table_Model::Empty_Step::Kept);
    } else {
        Config::DALI2_Access_Data values = DALI2_Access_Values();
        Config::Put_Csv_Rows(values, table, rows);
        const bool functions = table == Config::Csv_Table::DALI2_Functions;
        Rule_Table_Model *model = functions ? function_model_ : rule_model_;
        const int origin_column = functions ? int(Function_Col::Origin) : int(Rule_Col::Origin);
        // The rows kept by an append stay the file's rows they were; imported rows are new rows.
        QStringList origins;
        // The origins must be collected before Edit_Rows, whose callback empties the Origin column
        // by preparing the table. When the mode is not Append the list stays empty and no row
        // keeps a link to the file.
        if (choice.Mode == Import_Mode::Append)
            for (int row = 1; row <= (functions ? Used_Function_Rows(functions_) : Used_Rule_Rows(rules_)); ++row)
                origins << model->Table().Cell(origin_column, row);
        model->Edit_Rows(
            1, model->Table().Rule_Rows(),
            [&](Rule_Table &target) {
                // The other table of the file is not touched: it is shown into a copy.
                Rule_Table other = functions ? rules_ : functions_;
                if (functions) {
                    Prepare_Functions_Table(target);
                    Show_DALI2_Access(values, other, target);
                } else {
                    Prepare_SetAccess_Table(target);
                    Show_DALI2_Access(values, target, other);
                }
                // Show_DALI2_Access has just numbered its rows as if all came from the file, so
                // each Origin is set again. With 3 used rows and 2 appended, rows 1 to 3 get their
                // earlier origins, which may be empty, and rows 4 and up get none. Otherwise
                // DALI2_Access_From would pair an imported row with an unrelated file row.
                for (int row = 1; row <= target.Rule_Rows(); ++row)
                    target.Set_Cell(origin_column, row, row <= origins.size() ? origins[row - 1] : QString());
            },
            model->Step_Name(941), Rule_Table_Model::Empty_Step::Kept);
        Compile_Function();
    }
}
