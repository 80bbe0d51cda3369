#pragma once

#include "common/Active_Configuration.h"
#include "common/Page_Context.h"
#include "common/Row_Clipboard.h"
#include "common/Stored_Options.h"
#include "language/UI_Texts.h"

#include "Fake_Clock.h"
#include "Scripted_Message_Boxes.h"

#include <QDir>
#include <QString>

// What a page or dialog is handed, each piece owned here: the built-in English texts, the
// program's folders, the active configuration, the stored options, the update choices, the row
// clipboard, scripted boxes and a fake clock. Tests and benchmarks of the pages and of the update
// dialog build their page from Context.
struct Test_Context
{
    Test_Context() = default;
    Test_Context(const Test_Context &) = delete;
    Test_Context &operator=(const Test_Context &) = delete;

    // The program folder and the three folders beside the program (not created).
    void Place_Program(const QString &program_folder) { Folders.Set_Folders(program_folder); }

    // Makes folder the active configuration named name, with its files and its bin folder there.
    void Activate(const QString &folder, const QString &name = QStringLiteral("Plant A"))
    {
        Configuration.Project_Name = name;
        Configuration.Project_Folder = folder;
        Configuration.Set_Files();
        QDir().mkpath(Path_Join(folder, QStringLiteral("bin")));
    }

    UI_Texts Texts;
    Program_Folders Folders;
    Active_Configuration Configuration;
    Stored_Options Options;
    Update_Choices Update;
    Row_Clipboard Clipboard;
    Scripted_Message_Boxes Boxes;
    Fake_Clock Clock_Source;
    const Page_Context Context{
        .Texts = Texts,
        .Folders = Folders,
        .Configuration = Configuration,
        .Options = Options,
        .Update = Update,
        .Clipboard = Clipboard,
        .Boxes = Boxes,
        .Clock_Source = Clock_Source,
    };
};
