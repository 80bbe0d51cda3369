#pragma once

#include <QString>

// Compiles the configuration in project_folder and writes its image to image_file, by default
// the folder's bin/bank.bin. The compile-and-write half of "Update Device UDP", and what
// tessera-cli compile does. Returns an empty text when the image was written, else the message to
// show (nothing is written then).
QString Compile_And_Write_Image(const QString &project_folder, const QString &image_file = QString());
