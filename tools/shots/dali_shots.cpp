/*
 * Renders the DALI Access dialog tab by tab, once with the built-in texts and once in German. Each
 * pass writes the same sample devices and rules into a temporary project, points a fresh
 * Runtime_State at it and opens the dialog on that. The language must be applied to the texts
 * before the dialog is built, and its name is added to the picture names so that the second pass
 * does not overwrite the first.
 */
#include "Shots.h"

#include "language/Language_File.h"

#include "common/Page_Context.h"
#include "pages/dali/UDALI_Access.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Writes an entry for each of the 64 devices, 0 to 63, with only the first 12 switched on, so the
// devices tab shows both states.
QByteArray Sample_Devices()
{
    QByteArray bytes = "<DALI_Access>";
    for (int n = 0; n < 64; ++n) {
        const QByteArray base = "DALI_ID_DEVICE_" + QByteArray::number(n);
        // Devices 0 to 3 get the first recall text, 4 and 5 the second, and the rest "None".
        const char *recall = n < 4   ? "Recall Min-Max Level for Switch"
                             : n < 6 ? "Recall Old Value Level for Switch"
                                     : "None";
        bytes += "<" + base + ">" + (n < 12 ? "1" : "0") + "</" + base + ">";
        // Set for every third device among the first 12: 0, 3, 6 and 9.
        bytes += "<" + base + "_MIN_MAN_VALUE>" + (n % 3 == 0 && n < 12 ? "1" : "0") + "</" + base + "_MIN_MAN_VALUE>";
        bytes += "<" + base + "_RECALL_LEVEL>" + recall + "</" + base + "_RECALL_LEVEL>";
    }
    return bytes + "</DALI_Access><!--SW_VERSION = 1.201-->";
}

// Rules refer to functions by row number, counted from 1, with 0 for none. Function row 1 goes on
// to row 2, and row 3 to row 4; the sensor rule "3 - Meeting room occupied" names the third
// function row by number and mnemonic. Inserting, moving or renaming a function row therefore
// means adjusting Next_Function and the Function cells too.
const char Sample_Rules[] =
    "<DALI2_Access><DALI2_Functions_Rules>"
    "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"2\" Mnemonic=\"Entrance on\"/>"
    "<row Function=\"Dim Up\" Condition=\"When Equal to Value\" Value=\"Long Press Start\" Channel=\"DALI Group 1\" Val=\"10\" Next_Function=\"0\" Mnemonic=\"Entrance dim up\"/>"
    "<row Function=\"Set Out\" Condition=\"AND Logic with Value\" Value=\"Occupied\" Channel=\"DALI Group 2\" Val=\"200\" Next_Function=\"4\" Mnemonic=\"Meeting room occupied\"/>"
    "<row Function=\"Set Out\" Condition=\"NAND Logic with Value\" Value=\"Vacant\" Channel=\"DALI Group 2\" Val=\"0\" Next_Function=\"0\" Mnemonic=\"Meeting room vacant\"/>"
    "<row Function=\"Set Out\" Condition=\"When Greater to Value\" Value=\"12.5\" Channel=\"DALI Broadcast\" Val=\"128\" Next_Function=\"0\" Mnemonic=\"Daylight level\"/>"
    "<row Function=\"Toggle\" Condition=\"When Equal to Value\" Value=\"Double Press\" Channel=\"DALI Channel 3\" Val=\"254\" Next_Function=\"0\" Mnemonic=\"Desk lamp toggle\"/>"
    "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
    "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"5\" Instance=\"0\" Command=\"0\" TimeSend=\"200\" TimeOut=\"5000\" Function=\"1 - Entrance on\" Position=\"0\" NumBytes=\"1\" Mnemonic=\"Entrance push button\"/>"
    "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Occupancy Sensor\" ChannelNumber=\"6\" Instance=\"1\" Command=\"0\" TimeSend=\"1000\" TimeOut=\"10000\" Function=\"3 - Meeting room occupied\" Position=\"2\" NumBytes=\"2\" Mnemonic=\"Meeting room presence\"/>"
    "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Light Sensor\" ChannelNumber=\"7\" Instance=\"0\" Command=\"0\" TimeSend=\"2000\" TimeOut=\"10000\" Function=\"5 - Daylight level\" Position=\"4\" NumBytes=\"2\" Mnemonic=\"Window light level\"/>"
    "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Led Lamp\" ChannelNumber=\"0\" Instance=\"0\" Command=\"160\" TimeSend=\"5000\" TimeOut=\"15000\" Function=\"0 - None\" Position=\"6\" NumBytes=\"1\" Mnemonic=\"Hall lamp level\"/>"
    "<row Enable=\"N\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" Command=\"144\" TimeSend=\"5000\" TimeOut=\"15000\" Function=\"0 - None\" Position=\"7\" NumBytes=\"1\" Mnemonic=\"Spare dimmer status\"/>"
    "</DALI2_SetAccess_Rules></DALI2_Access><!--SW_VERSION = 1.201-->";

// The three tabs of the DALI Access dialog over a sample configuration.
void Render_DALI_Access_In(const QString &out, const QString &language)
{
    // Holds the project files for as long as the dialog lives, and deletes them at the end of the
    // pass.
    QTemporaryDir project;
    // The file is closed when the lambda returns, so its bytes are on disk before the dialog reads
    // them. A file that cannot be opened is skipped silently.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(QDir(project.path()).filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    write("DALI_Access.xml", Sample_Devices());
    write("DALI2_Access.xml", QByteArray(Sample_Rules));

    Runtime_State state;
    state.Project_Name = QStringLiteral("Office_Floor_1");
    state.Project_Folder = project.path();
    // Called once the project folder is set, so that the file paths can point into it.
    state.Set_Files();
    // The language file is looked for in the LANGUAGE folder beside the executable; an empty
    // language keeps the texts as they are.
    if (!language.isEmpty())
        Apply_Language_File(state.Texts, QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE/") +
                                             language + QStringLiteral(".lng"));
    // Gives "dali_access_devices" for the first pass and "dali_access_devices_Deutsch" for the
    // second.
    const QString suffix = language.isEmpty() ? QString() : QStringLiteral("_") + language;
    Silent_Message_Boxes boxes;
    TFDALI_Access dialog(Program_Windows::Context_Of(state, boxes, Default_Clock()));
    dialog.show();
    // Lets the pending show and layout events run before the first picture is taken.
    QApplication::processEvents();

    // Must stay in the order of the tabs, since the tab index picks the name.
    const char *names[] = {"dali_access_devices", "dali_access_set_access", "dali_access_functions"};
    for (int tab = 0; tab < 3; ++tab) {
        dialog.PC_DALI->setCurrentIndex(tab);
        Save_Shot(dialog, out, QString::fromLatin1(names[tab]) + suffix);
    }
    dialog.hide();
}

// The empty language comes first and gives the pictures without a suffix.
void Render_DALI_Access(const QString &out)
{
    Render_DALI_Access_In(out, QString());
    Render_DALI_Access_In(out, QStringLiteral("Deutsch"));
}

// Registered under one name, though a single run of it renders six pictures.
const Shot_Registrar dali_shots(QStringLiteral("dali_access"), Render_DALI_Access);

} // namespace
