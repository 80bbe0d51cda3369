/*
 * Renders the communication page with its groups open and again with two of them collapsed. The
 * page is not handed any values: they are saved to the project's parameter file first, and the
 * page is given the configuration that names this file.
 */
#include "Shots.h"

#include "common/Page_Context.h"
#include "config/Par_Gen_File.h"
#include "pages/communication/UParGen.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"

#include <QTemporaryDir>
#include <QToolButton>

namespace {

void Render_Communication(const QString &out)
{
    QTemporaryDir project;
    // These locals are declared before the page that is given them, so they are destroyed after
    // it.
    UI_Texts texts;
    Program_Folders folders;
    Active_Configuration configuration;
    configuration.Project_Name = QStringLiteral("Plant A");
    configuration.Project_Folder = project.path();
    configuration.Set_Files();
    Stored_Options options;
    Update_Choices update;
    Row_Clipboard clipboard;
    Silent_Message_Boxes boxes;

    // A configuration with the gateway and the DALI time-out switched on.
    Config::Par_Gen_Data values = Config::Par_Gen_Shown({});
    // Cells not set here keep what Par_Gen_Shown gives for empty data.
    values[Par_Gen::IP3] = Config::Text_Cell("2");
    values[Par_Gen::IP4] = Config::Text_Cell("205");
    values[Par_Gen::GAT3] = Config::Text_Cell("2");
    values[Par_Gen::EN_GAT] = Config::Text_Cell("1");
    values[Par_Gen::Switch_Off] = Config::Text_Cell("1");
    values[Par_Gen::DALI_TimeOut] = Config::Text_Cell("30000");
    // Has to happen before the page is built, or the values above would not be on disk for it.
    Config::Save_Par_Gen(configuration.Files.ParGen, values);

    TFParGen page(Page_Context{
        .Texts = texts,
        .Folders = folders,
        .Configuration = configuration,
        .Options = options,
        .Update = update,
        .Clipboard = clipboard,
        .Boxes = boxes,
        .Clock_Source = Default_Clock(),
    });
    Save_Shot(page, out, QStringLiteral("communication_open"));
    // click() runs the connected handlers before it returns, so the second shot already shows both
    // groups closed.
    page.Btn_GB_Modbus_TCP_Master_Collapse->click();
    page.Btn_GB_DALI_Collapse->click();
    Save_Shot(page, out, QStringLiteral("communication_closed"));
    page.hide();
}

const Shot_Registrar communication_shots(QStringLiteral("communication"), Render_Communication);

} // namespace
