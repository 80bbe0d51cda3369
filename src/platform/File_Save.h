#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

namespace pugi {
class xml_document;
}

// Every file the program writes goes through here: written whole to a temporary file beside the
// target, flushed to the disk and renamed over it, so a crash or a full disk never leaves half a
// file. The temporary file is "<name>.tmp-" and eight hexadecimal digits (a shortened name when
// the target's name is near the file-name limit); a save removes the strays of earlier saves of the
// same target that were stopped before their rename.
// A symbolic link is followed (a chain of them to its end): its target is saved so, the temporary
// file beside the target, and the link stays. A target that is there but is neither a regular file
// nor a folder (a device, a FIFO) is written into as it stands, never replaced.
// Returns an empty text on success, else the system's reason ("No space left on device").
QString Save_File_Atomic(const QString &path, const QByteArray &data);

// Several files saved as one step: each written and flushed to its temporary file first (when one
// cannot be, none is replaced), then all renamed, then their folders synced once. An empty text on
// success, else the system's reason, with the index of the file that failed in failed. A page saving its files on OK
// uses this, so one OK waits for the disk once per file and once for the folder.
// Renames are one step each, so a crash between two of them would leave some files new and the
// others old. A journal in the folder of the first file (Save_Journal_Name) names every file with
// its temporary file and the digest of its new content; it is on the disk before the first rename
// and removed after the last, and Finish_Stopped_Save makes the files all new or all old again.
struct File_To_Save
{
    QString Path;
    QByteArray Data;
};
QString Save_Files_Atomic(const QList<File_To_Save> &files, qsizetype *failed = nullptr);

// The journal of a save of several files, beside the first of them.
inline constexpr char Save_Journal_Name[] = ".save-journal";

// Finishes or undoes a save of several files whose journal lies in folder, stopped by a crash
// between its renames: finished (every file renamed to its new content) when the journal is whole
// and every temporary file holds the content it names; undone (every temporary file removed, the
// files as they were) when the journal is torn, which it only is before the first rename. Every
// reading of a configuration file runs this first (see Xml_File), and so does every save.
// Returns the text for the user, which names the files and says what was done, and hands it to the
// notice function as well; empty when no save was stopped or nothing was left to do.
QString Finish_Stopped_Save(const QString &folder);

// Where the texts of Finish_Stopped_Save go: the program shows them, the command line prints them.
// Empty: nowhere.
using Save_Notice_Function = std::function<void(const QString &text)>;
void Set_Save_Notice_Function(Save_Notice_Function notice_function);

// Called at every step of a save that leaves something on the disk (a temporary file opened,
// written, synced or closed, a line of the journal, a rename, a folder synced), numbered from 1 in
// each save; tests stop a process there as a crash would. Null: no call.
using Save_Step_Function = void (*)(int step);
void Set_Save_Step_Function(Save_Step_Function step_function);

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
