#pragma once

#include "shell/Runtime_State.h"

#include <QString>

// The compile-and-write half of "Update Device UDP": compiles the active configuration's files
// and writes bin/bank.bin. Returns an empty text when the image was written, else the message to
// show (nothing is written then).
QString Compile_And_Write_Image(const Runtime_State &state);
