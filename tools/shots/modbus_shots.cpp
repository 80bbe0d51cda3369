/*
 * Renders the pictures of the Modbus access page from a fixed set of rules. Each pass builds its
 * own temporary project, writes the rules there, opens the page over a fresh state and saves two
 * or three shots. Render_Modbus runs the pass once without a language file and once each for
 * English and Deutsch, and a registrar at namespace scope hands it over under the name "modbus".
 */
#include "Shots.h"

#include "common/Rule_Table_View.h"
#include "common/Table_Undo.h"
#include "common/Window_Runner.h"
#include "language/Language_File.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// A plant with an energy meter, a few digital inputs and a drive written from the output area.
const char Sample_Rules[] =
    "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
    "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
    "Address=\"0\" NPoint=\"16\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"Y\" "
    "Mnemonic=\"Energy meter\"/>"
    "<row Enable=\"Y\" IP_Address=\"192.168.1.11\" Port=\"502\" Slave_ID=\"2\" Type=\"Input Status\" "
    "Address=\"100\" NPoint=\"12\" PollTime=\"250\" MaxError=\"3\" Position=\"32\" Bit=\"4\" Swap=\"N\" "
    "Mnemonic=\"Door contacts\"/>"
    "<row Enable=\"N\" IP_Address=\"192.168.1.12\" Port=\"1502\" Slave_ID=\"7\" Type=\"Input Register\" "
    "Address=\"30\" NPoint=\"4\" PollTime=\"5000\" MaxError=\"5\" Position=\"40\" Bit=\"0\" Swap=\"N\" "
    "Mnemonic=\"Spare sensor\"/>"
    "<row Enable=\"Y\" IP_Address=\"192.168.1.13\" Port=\"502\" Slave_ID=\"3\" Type=\"Coil Status\" "
    "Address=\"0\" NPoint=\"8\" PollTime=\"500\" MaxError=\"3\" Position=\"48\" Bit=\"0\" Swap=\"N\" "
    "Mnemonic=\"Relay states\"/>"
    "</Modbus_Read><Modbus_Write>"
    "<row Enable=\"Y\" IP_Address=\"192.168.1.20\" Port=\"502\" Slave_ID=\"5\" Type=\"Holding Register\" "
    "Address=\"200\" NPoint=\"2\" PollTime=\"0\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"0\" "
    "Bit=\"0\" Swap=\"N\" Mnemonic=\"Drive set point\"/>"
    "<row Enable=\"Y\" IP_Address=\"192.168.1.21\" Port=\"502\" Slave_ID=\"6\" Type=\"Coil Status\" "
    "Address=\"16\" NPoint=\"4\" PollTime=\"1000\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"4\" "
    "Bit=\"2\" Swap=\"N\" Mnemonic=\"Alarm lamps\"/>"
    "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";

void Render_Modbus_In(const QString &out, const QString &language)
{
    // Declared first, so it is destroyed last: the folder is removed from disk only after the page
    // and the state are gone.
    QTemporaryDir program;
    Runtime_State state;
    state.Set_Folders(program.path());
    state.Project_Name = QStringLiteral("Plant A");
    state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
    QDir().mkpath(state.Project_Folder);
    state.Set_Files();
    // Written before the page is constructed, so the rules are already on disk whenever the page
    // loads them.
    Save_File_Atomic(state.Files.ModbusTCPM_SetAccess, QByteArray(Sample_Rules));

    // Language files come from beside the executable, not from the temporary folder. An empty
    // language skips the load and leaves the texts as the state set them up.
    if (!language.isEmpty())
        Apply_Language_File(state.Texts, QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE/") +
                                             language + QStringLiteral(".lng"));
    // Keeps the passes from sharing picture names: "modbus_read" without a language,
    // "modbus_read_Deutsch" with Deutsch.
    const QString suffix = language.isEmpty() ? QString() : QStringLiteral("_") + language;

    Silent_Message_Boxes boxes;
    TFModbus_TCP_Master_Set_Access page(Program_Windows::Context_Of(state, boxes, Default_Clock()));
    Save_Shot(page, out, QStringLiteral("modbus_read") + suffix);
    if (!language.isEmpty()) {
        // A block selected across rows and columns, a row deleted: the undo button names it.
        page.ACG_Modbus_Read->Select_Row(2);
        // Select adds this one cell to the current selection without clearing it. Model indexes
        // start at 0, so this is the third row, fourth column.
        page.ACG_Modbus_Read->selectionModel()->select(page.ACG_Modbus_Read->model()->index(2, 3),
                                                       QItemSelectionModel::Select);
        // Switched on directly; no delete is run here to enable it.
        page.Undo->Btn_Undo->setEnabled(true);
        Save_Shot(page, out, QStringLiteral("modbus_block") + suffix);
    }
    // Tab indexes start at 0, so this brings up the second tab.
    page.PC_Modbus->setCurrentIndex(1);
    Save_Shot(page, out, QStringLiteral("modbus_write") + suffix);
    page.hide();
}

void Render_Modbus(const QString &out)
{
    // The pass without a language skips the block shot, so the three passes save 2 + 3 + 3 = 8
    // pictures.
    Render_Modbus_In(out, QString());
    Render_Modbus_In(out, QStringLiteral("English"));
    Render_Modbus_In(out, QStringLiteral("Deutsch"));
}

// Constructed during static initialization, so only the function's address is passed; its widgets
// need a running QApplication.
const Shot_Registrar modbus_shots(QStringLiteral("modbus"), Render_Modbus);

} // namespace
