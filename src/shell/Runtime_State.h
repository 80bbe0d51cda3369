#pragma once

#include "common/Active_Configuration.h"
#include "common/Product_Identity.h"
#include "common/Row_Clipboard.h"
#include "common/Stored_Options.h"
#include "language/UI_Texts.h"

// The run-time values the main window owns for the whole run: the folders, the active
// configuration, the stored options and the update choices, the texts and the row clipboard.
// Each piece lives at the lowest layer that needs it; dialogs are handed the pieces they use.
struct Runtime_State : Program_Folders, Active_Configuration, Stored_Options, Update_Choices
{
    UI_Texts Texts;
    Row_Clipboard Clipboard;
};
