#pragma once

#include "image/Image_Compiler.h"

#include <QByteArray>
#include <QString>

// The two rules a page's OK must keep, shared by the targets of the DALI and communication files:
// the image compiled from a file, and from what OK writes back of it without an edit.
struct Compiled
{
    QString Error; // empty when the image was built
    QByteArray Image;
};

// Compiles a folder holding only the one file name with the bytes.
Compiled Compile_One_File(const QString &name, const QByteArray &bytes, const QString &subfolder);
