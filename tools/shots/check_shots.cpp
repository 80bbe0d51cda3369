/*
 * Renders the window with the problems list and the window with the data map over a sample project
 * that holds deliberate faults. The project is written as XML files into a temporary folder, read
 * back with Read_Configuration, and the resulting data feeds both windows, so the pictures show
 * what the real reading and checking code finds. The folders and file paths in the state must be
 * set before anything is written or read.
 */
#include "Shots.h"

#include "config/Configuration_Check.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Check_Windows.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include "common/Decimal_Number.h"
#include "common/UData_Map.h"
#include "common/UProblems_List.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Builds one enabled Modbus read rule; only the cells that matter for the sample vary. The texts
// go into the XML unescaped, so they must not contain quotes, ampersands or angle brackets.
QByteArray Read_Row(const char *position, const char *npoint, const char *address, const char *mnemonic,
                    const char *type = "Holding Register")
{
    return QByteArray("<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"") + type +
           "\" Address=\"" + address + "\" NPoint=\"" + npoint + "\" PollTime=\"1000\" MaxError=\"3\" Position=\"" +
           position + "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

// Builds one enabled light sensor rule. The function argument is the number and name of a function
// row, such as "1 - On", or "0 - None".
QByteArray Rule(const char *position, const char *num_bytes, const char *function, const char *mnemonic)
{
    return QByteArray("<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Light Sensor\" ChannelNumber=\"4\" "
                      "Instance=\"0\" Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"") +
           function + "\" Position=\"" + position + "\" NumBytes=\"" + num_bytes + "\" Mnemonic=\"" + mnemonic + "\"/>";
}

// Builds one function row; next is the number of the row that follows it, counted from 1.
QByteArray Function(const char *next, const char *mnemonic)
{
    return QByteArray("<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
                      "Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"") +
           next + "\" Mnemonic=\"" + mnemonic + "\"/>";
}

// A configuration with the faults installers meet: two meters that both fill bytes 6 and 7, two
// sensors on one position, a loop of three functions and a disabled rule that still holds data.
void Write_Configuration(const Runtime_State &state)
{
    // The energy meter reads 4 registers of 2 bytes each from position 0, so bytes 0 to 7. The
    // heat meter starts at 6 with 8 registers, bytes 6 to 21, which gives the overlap on 6 and 7.
    Save_File_Atomic(
        state.Files.ModbusTCPM_SetAccess,
        "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row("0", "4", "0", "Energy meter") +
            Read_Row("6", "8", "100", "Heat meter") + Read_Row("40", "12", "0", "Door contacts", "Input Status") +
            "<row Enable=\"N\" IP_Address=\"192.168.1.12\" Port=\"502\" Slave_ID=\"7\" Type=\"Input Register\" "
            "Address=\"30\" NPoint=\"4\" PollTime=\"5000\" MaxError=\"5\" Position=\"60\" Bit=\"0\" Swap=\"N\" "
            "Mnemonic=\"Spare sensor\"/>"
            "</Modbus_Read><Modbus_Write>"
            "<row Enable=\"Y\" IP_Address=\"192.168.1.20\" Port=\"502\" Slave_ID=\"5\" Type=\"Holding Register\" "
            "Address=\"200\" NPoint=\"20\" PollTime=\"0\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"0\" "
            "Bit=\"0\" Swap=\"N\" Mnemonic=\"Drive set points\"/>"
            "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->");
    // Row 1 leads to 2, 2 to 3 and 3 back to 1, which closes the loop. The hall sensor fills bytes
    // 10 and 11, and the office sensor also claims byte 11.
    Save_File_Atomic(state.Files.DALI2_Access,
                     "<DALI2_Access><DALI2_Functions_Rules>" + Function("2", "On") + Function("3", "Dim") +
                         Function("1", "Back") + "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" +
                         Rule("10", "2", "1 - On", "Hall light level") + Rule("11", "1", "0 - None", "Office level") +
                         Rule("30", "1", "0 - None", "Corridor level") +
                         "</DALI2_SetAccess_Rules></DALI2_Access><!--SW_VERSION = 1.201-->");
}

void Render_Check(const QString &out)
{
    // Removed with its content when the function returns, so the windows below must not outlive
    // it.
    QTemporaryDir program;
    Runtime_State state;
    state.Set_Folders(program.path());
    state.Project_Name = QStringLiteral("Plant A");
    state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
    QDir().mkpath(state.Project_Folder);
    // Comes after the project name and folder are set, and before Write_Configuration, which takes
    // its paths from state.Files.
    state.Set_Files();
    Write_Configuration(state);

    Silent_Message_Boxes boxes;
    const Page_Context context = Program_Windows::Context_Of(state, boxes, Default_Clock());
    const Config::Configuration_Data data = Config::Read_Configuration(state.Project_Folder);
    // The decimal separator of the system is passed in, so the check reads numbers as they are
    // written on this machine.
    const Config::Problems problems =
        Config::Check_Configuration(data, state.Texts, Get_Decimal_Separator().toLatin1());

    TFProblems_List list(context);
    list.Set_Rows(Problem_List_Rows(problems, data, state.Texts), Problem_Summary(problems, state.Texts));
    Save_Shot(list, out, QStringLiteral("check_problems"));
    // Hidden once its picture is saved, before the next window is shown.
    list.hide();

    TFData_Map map(context);
    // Takes the Modbus and DALI-2 data together, so one map shows the areas of both.
    map.Set_Areas(Map_Areas(Config::Map_Data_Areas(data.Modbus, data.DALI2), state.Texts));
    Save_Shot(map, out, QStringLiteral("check_map"));
    // The DALI-2 array further down, with its two sensors on one position.
    map.SB_Map->verticalScrollBar()->setValue(map.SB_Map->verticalScrollBar()->maximum());
    // The same window saved again under another name, now scrolled to its end.
    Save_Shot(map, out, QStringLiteral("check_map_dali2"));
    map.hide();
}

// Its constructor registers Render_Check during static initialisation, so adding a file of shots
// needs no change elsewhere in the code.
const Shot_Registrar check_shots(QStringLiteral("check"), Render_Check);

} // namespace
