#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>

namespace pugi {
class xml_document;
}

// Every file the program writes goes through here: written whole to a temporary file beside the
// target, flushed to the disk and renamed over it, so a crash or a full disk never leaves half a
// file. The temporary file is "<name>.tmp-" and eight hexadecimal digits (a shortened name when
// the target's name is near the file-name limit); a save removes the strays of earlier saves of the
// same target that were stopped before their rename.
// Returns an empty text on success, else the system's reason ("No space left on device").
QString Save_File_Atomic(const QString &path, const QByteArray &data);

// Several files saved as one step: each written and flushed to its temporary file first (when one
// cannot be, none is replaced), then all renamed, then their folder synced once. An empty text on
// success, else the system's reason, with the index of the file that failed in failed. A page saving its files on OK
// uses this, so one OK waits for the disk once per file and once for the folder.
struct File_To_Save
{
    QString Path;
    QByteArray Data;
};
QString Save_Files_Atomic(const QList<File_To_Save> &files, qsizetype *failed = nullptr);

// Creates the folder and the folders above it that are missing, as the system resolves the path
// (no clean-up of ".."). Returns an empty text, else the system's reason.
QString Make_Folder_Path(const QString &folder);

// The XML form every page file uses: no declaration, no indentation, UTF-8. A carriage return in a
// text is written as the reference &#13;: written raw, a reader takes it for a line feed.
QByteArray Xml_To_Bytes(const pugi::xml_document &doc);

// Xml_To_Bytes, then Save_File_Atomic.
QString Save_Xml_Atomic(const QString &path, const pugi::xml_document &doc);

// The system call that writes the bytes, replaceable by tests (a full disk without a full disk).
// Null restores write(2).
using File_Write_Function = std::ptrdiff_t (*)(int fd, const void *data, std::size_t size);
void Set_File_Write_Function(File_Write_Function write_function);

// The temporary name a save of the file name uses, without its eight random digits.
QByteArray Save_Temp_Stem(const QByteArray &file_name, long name_max);
