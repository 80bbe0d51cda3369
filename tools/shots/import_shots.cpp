/*
 * Produces pictures of the CSV import preview and of the button bars that carry the export and
 * import buttons. The preview is fed from memory: a current table, an altered copy as the incoming
 * one, and a check that reports one bad port. The button bars come from real dialogs over a
 * temporary project, cropped to their lowest strip by Save_Bar. The two render functions share no
 * state and are registered under separate names.
 */
#include "Shots.h"

#include "common/UImport_Preview.h"
#include "pages/dali/UDALI_Access.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "config/Table_Csv_Preview.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A read table come back from a spreadsheet program in a comma-decimal locale: a slave id
// re-formatted, a mnemonic edited, a port out of range, one row added and one taken out.
void Render_Import_Preview(const QString &out)
{
    using namespace Config;
    std::vector<Csv_Cells> current;
    const char *mnemonics[] = {"Energy meter", "Door contacts", "Spare sensor", "Relay states", "Boiler"};
    for (int n = 0; n < 5; ++n) {
        Csv_Cells row = Csv_New_Row(Csv_Table::Modbus_Read);
        row[Modbus_Attribute::IP_Address] = Text_Cell("192.168.1." + std::to_string(10 + n));
        row[Modbus_Attribute::Port] = Text_Cell("502");
        // The leading zeros matter: "001" here against "1" in the incoming row is the difference
        // left by a spreadsheet that treats the id as a number.
        row[Modbus_Attribute::Slave_ID] = Text_Cell("00" + std::to_string(n + 1));
        row[Modbus_Attribute::Type] = Text_Cell(n % 2 ? "Input Status" : "Holding Register");
        row[Modbus_Attribute::Address] = Text_Cell(std::to_string(n * 100));
        row[Modbus_Attribute::NPoint] = Text_Cell("8");
        row[Modbus_Attribute::PollTime] = Text_Cell("1000");
        row[Modbus_Attribute::MaxError] = Text_Cell("3");
        row[Modbus_Attribute::Position] = Text_Cell(std::to_string(n * 16));
        row[Modbus_Attribute::Bit] = Text_Cell("0");
        row[Modbus_Attribute::Swap] = Text_Cell("N");
        row[Modbus_Attribute::Mnemonic] = Text_Cell(mnemonics[n]);
        current.push_back(row);
    }
    // Copies rows 0 to 3 only; the fifth row is added below, once as an edited row and once as the
    // base of a new one.
    std::vector<Csv_Cells> incoming(current.begin(), current.begin() + 4);
    incoming[0][Modbus_Attribute::Slave_ID] = Text_Cell("1");
    incoming[1][Modbus_Attribute::Mnemonic] = Text_Cell("Door contacts, hall");
    incoming[2][Modbus_Attribute::Port] = Text_Cell("70000");
    incoming.push_back(current[4]);
    // A text starting with an equals sign is one that a spreadsheet program would take for a
    // formula; here it is plain cell text.
    incoming.back()[Modbus_Attribute::Mnemonic] = Text_Cell("=1+1");
    incoming.push_back(current[4]);
    // The current rows use the addresses ending in 10 to 14, so 30 matches none of them and this
    // row stands for the added one.
    incoming.back()[Modbus_Attribute::IP_Address] = Text_Cell("192.168.1.30");
    incoming.back()[Modbus_Attribute::Mnemonic] = Text_Cell("Heat pump");
    // Taking out "Relay states" comes last so that the indexes used above still fit. Five rows
    // remain: Energy meter, the renamed door contacts, Spare sensor, "=1+1" and Heat pump.
    incoming.erase(incoming.begin() + 3);

    QTemporaryDir program;
    Runtime_State state;
    state.Set_Folders(program.path());
    Silent_Message_Boxes boxes;
    const QString file = QStringLiteral("read-rules.csv");
    Csv_Import import;
    import.Table = Csv_Table::Modbus_Read;
    import.Rows = incoming;
    Preview_Input input = Csv_Preview_Input(Csv_Table::Modbus_Read, current, import, state.Texts, file);
    // Stands in for the page's own check and reacts only to the exact text 70000 in column 2. The
    // index r counts from 0 while the problem and its message count from 1, so a match at r = 2 is
    // reported as row 3.
    input.Check = [](const QList<Preview_Row> &result) {
        QList<Preview_Problem> problems;
        for (int r = 0; r < result.size(); ++r)
            if (result[r][2].Text == QLatin1String("70000"))
                problems.append(
                    {Preview_Level::Error, r + 1, 2,
                     QStringLiteral("Error row %1!! [Modbus Read] Port must be between 0 and 65535").arg(r + 1)});
        return problems;
    };
    TFImport_Preview preview(Program_Windows::Context_Of(state, boxes, Default_Clock()));
    // The input is moved into the preview and must not be used afterwards; the second picture
    // changes only the mode.
    preview.Set_Input(std::move(input));
    Save_Shot(preview, out, QStringLiteral("import_preview"));
    preview.Set_Mode(Import_Mode::Append);
    Save_Shot(preview, out, QStringLiteral("import_preview_append"));
    preview.hide();
}

// The bottom of a window: its button bar.
bool Save_Bar(QWidget &window, int height, const QString &folder, const QString &name)
{
    // Showing the window and running its events first lets the layout settle, since the crop
    // depends on the final width and height. For a window 600 high and a bar of 48, the picture
    // starts at y = 552.
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = window.grab(QRect(0, window.height() - height, window.width(), height)).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// "Export…" and "Import…" on the button bars of the DALI and Modbus dialogs.
void Render_Export_Bars(const QString &out)
{
    QTemporaryDir program;
    Runtime_State state;
    state.Set_Folders(program.path());
    state.Project_Name = QStringLiteral("Plant A");
    // Projects_Folder is read only after Set_Folders has been given the temporary folder, and
    // Set_Files follows once name and folder are filled in.
    state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
    QDir().mkpath(state.Project_Folder);
    state.Set_Files();
    Silent_Message_Boxes boxes;
    const Page_Context context = Program_Windows::Context_Of(state, boxes, Default_Clock());
    {
        // The inner block destroys the DALI dialog before the Modbus one is built.
        TFDALI_Access dali(context);
        Save_Bar(dali, 48, out, QStringLiteral("export_bar_dali_devices"));
        dali.PC_DALI->setCurrentWidget(dali.TS_Set_Access);
        Save_Bar(dali, 48, out, QStringLiteral("export_bar_dali_rules"));
        dali.hide();
    }
    TFModbus_TCP_Master_Set_Access modbus(context);
    Save_Bar(modbus, 44, out, QStringLiteral("export_bar_modbus"));
    modbus.hide();
}

const Shot_Registrar import_shots(QStringLiteral("import"), Render_Import_Preview);
const Shot_Registrar export_bar_shots(QStringLiteral("export_bars"), Render_Export_Bars);

} // namespace
