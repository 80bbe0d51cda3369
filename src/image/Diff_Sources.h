#pragma once

#include "image/Image_Diff.h"

#include <QString>

// One side of a diff from a path: a configuration folder is compiled in memory (nothing is
// written), anything else is read as an image file. Returns an empty text, else the message that
// names the path and the reason.
QString Load_Diff_Side(const QString &path, Image_Diff::Side &side);
