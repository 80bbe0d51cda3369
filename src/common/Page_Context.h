#pragma once

#include "common/Active_Configuration.h"
#include "common/Row_Clipboard.h"
#include "common/Stored_Options.h"
#include "language/UI_Texts.h"

class Clock;
class Message_Boxes;

// What every page and dialog is handed when it is created: the pieces of the run-time state it
// may read or change, the message boxes and the clock. The references live as long as the
// program's windows. Build it by name (.Texts = ..., .Folders = ...): several pieces may be parts
// of one object, and naming them keeps each in its place. Every dialog takes it first.
struct Page_Context
{
    const UI_Texts &Texts;
    const Program_Folders &Folders;
    const Active_Configuration &Configuration;
    Stored_Options &Options;
    Update_Choices &Update;
    Row_Clipboard &Clipboard;
    Message_Boxes &Boxes;
    Clock &Clock_Source;
};
