// "Export…" and "Import…" of the Modbus TCP Master page: the table of the active tab to a
// spreadsheet file and back, through the preview and the page's model.
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "common/Decimal_Number.h"
#include "common/Rule_Table_Model.h"
#include "config/Configuration_Check.h"
#include "config/Modbus_Rules_File.h"
#include "config/Table_Csv_Files.h"
#include "config/Table_Csv_Preview.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

// 560 - 38 gives 522, the same top edge that Bar_Button in the page works out from Client_Height -
// 38. A change to the page height or to the bar has to be made in both places, or these two
// buttons leave the row.
constexpr int Bar_Top = 560 - 38;

// Everything but Modbus_Read maps to the write table, so a further Csv_Table value would have to
// be given its own case here.
Modbus::Table_Kind Kind_Of(Config::Csv_Table table)
{
    return table == Config::Csv_Table::Modbus_Read ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write;
}

} // namespace

void TFModbus_TCP_Master_Set_Access::Create_Transfer_Buttons()
{
    // After "Test Read" and before OK, in the same order for the keyboard; a little narrower than
    // the row buttons, so that all fit the bar.
    Btn_Export = new QPushButton(this);
    // Test Read ends at 600 and OK starts at 811. The two buttons take 606 to 702 and 706 to 802,
    // so neither can grow much without touching a neighbour.
    Btn_Export->setGeometry(606, Bar_Top, 96, 28);
    Btn_Export->setAutoDefault(false);
    Btn_Import = new QPushButton(this);
    Btn_Import->setGeometry(706, Bar_Top, 96, 28);
    Btn_Import->setAutoDefault(false);
    // The constructor has already chained Test Read to OK. These calls put Export and Import
    // between the two, so they have to run after that chain is set.
    setTabOrder(Btn_Test_Read, Btn_Export);
    setTabOrder(Btn_Export, Btn_Import);
    setTabOrder(Btn_Import, Btn_OK);
    connect(Btn_Export, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_ExportClick);
    connect(Btn_Import, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_ImportClick);
}

void TFModbus_TCP_Master_Set_Access::Set_Transfer_Texts()
{
    Btn_Export->setText(Export_Caption(Texts()));
    Btn_Import->setText(Import_Caption(Texts()));
}

Config::Csv_Table TFModbus_TCP_Master_Set_Access::Active_Csv_Table() const
{
    return PC_Modbus->currentWidget() == TS_Modbus_Write ? Config::Csv_Table::Modbus_Write
                                                         : Config::Csv_Table::Modbus_Read;
}

void TFModbus_TCP_Master_Set_Access::Btn_ExportClick()
{
    // The table is fixed before the file dialog opens. The lambda below holds it by reference, so
    // it may only run before this function returns.
    const Config::Csv_Table table = Active_Csv_Table();
    const QString suggested = QDir(Context().Configuration.Project_Folder)
                                  .filePath(QString::fromUtf8(Config::Csv_Info(table).Name) + QStringLiteral(".csv"));
    Export_Table_File(this, Transfer, Context(), suggested, [&] {
        const std::string bytes =
            Config::Export_Table_Csv(table, Config::Csv_Rows(Modbus::Tables_Data(read_table_, write_table_), table));
        // The size is passed explicitly and the bytes are copied, so the result outlives the local
        // string.
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    });
}

void TFModbus_TCP_Master_Set_Access::Btn_ImportClick()
{
    const Config::Csv_Table table = Active_Csv_Table();
    // Both tables are taken as they stand now, unsaved edits included. The preview compares
    // against this state, and the check starts from it.
    const Config::Modbus_Rules_Data rules = Modbus::Tables_Data(read_table_, write_table_);
    const std::vector<Config::Csv_Cells> current = Config::Csv_Rows(rules, table);

    // Gives the preview its input, or nothing with the reasons in errors. Any single problem in
    // the file refuses it whole, so no partly read table reaches the preview.
    const auto read = [&](const QString &path, QStringList &errors) -> std::optional<Preview_Input> {
        QByteArray bytes;
        const QString reason = Config::Read_Csv_File(path, bytes);
        if (!reason.isEmpty()) {
            errors << QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
            return std::nullopt;
        }
        const QString name = QFileInfo(path).fileName();
        const Config::Csv_Import import = Config::Import_Table_Csv(
            table, std::string_view(bytes.constData(), std::size_t(bytes.size())), Texts(), name);
        for (const Config::Problem &problem : import.Errors)
            errors << problem.Message;
        if (!errors.isEmpty())
            return std::nullopt;
        Preview_Input input = Config::Csv_Preview_Input(table, current, import, Texts(), name);
        const Rule_Table &shown = table == Config::Csv_Table::Modbus_Read ? read_table_ : write_table_;
        for (const Config::Csv_Column &column : Config::Csv_Info(table).Columns) {
            // Column_Of gives -1 for an attribute without a column, and 0 is the row number
            // column. Both get the fixed 60, while a column 100 wide gets 108 in the preview.
            const int at = Modbus::Column_Of(Kind_Of(table), column.Cell);
            input.Widths << (at > 0 ? shown.Column(at).Width + 8 : 60);
        }
        // The whole check of the configuration as it would be: the page's file with the rows taken
        // in, the other files as they are, cross checks and what would read otherwise included.
        input.Check = [this, table, rules](const QList<Preview_Row> &result) {
            // Each check works on a fresh copy, so rows tried earlier leave no trace. The lambda
            // holds rules by value because it is handed out inside the input and outlives this
            // call.
            Config::Modbus_Rules_Data after = rules;
            Config::Put_Csv_Rows(after, table, Config::From_Preview_Rows(table, result));
            const Config::Problems problems = Config::Check_Configuration_After(
                Context().Configuration.Project_Folder,
                {{QStringLiteral("ModbusTCPM_SetAccess.xml"), Config::Modbus_Rules_Bytes(after)}}, Texts(),
                char(Get_Decimal_Separator().unicode()));
            return Config::To_Preview_Problems(table, problems);
        };
        return input;
    };
    const std::optional<Import_Choice> choice =
        Import_Table_File(this, Transfer, Context(), Context().Configuration.Project_Folder, read);
    if (choice)
        Put_Imported_Rows(table, *choice);
}

void TFModbus_TCP_Master_Set_Access::Put_Imported_Rows(Config::Csv_Table table, const Import_Choice &choice)
{
    // Only the imported table's half of rules gets filled and the other half stays empty, so the
    // fill below has to pick the half that matches kind.
    const std::vector<Config::Csv_Cells> cells = Config::From_Preview_Rows(table, choice.Rows);
    Config::Modbus_Rules_Data rules;
    Config::Put_Csv_Rows(rules, table, cells);
    const Modbus::Table_Kind kind = Kind_Of(table);
    Rule_Table_Model *model = kind == Modbus::Table_Kind::Read ? read_model_ : write_model_;
    // One step: undo gives back the table as it was before the import.
    model->Edit_Rows(
        1, model->Table().Rule_Rows(),
        [&](Rule_Table &target) {
            // Preparing empties every row first. With 5 imported rows over 20 old ones, rows 6 to
            // 20 would otherwise keep their old rules.
            Modbus::Prepare_Table(target);
            Modbus::Set_Position_List(target, kind, kind == Modbus::Table_Kind::Read ? NByte_IN : NByte_OUT);
            Modbus::Fill_Table(target, kind, kind == Modbus::Table_Kind::Read ? rules.Read : rules.Write);
        },
        model->Step_Name(941), Rule_Table_Model::Empty_Step::Kept);
}
