#include "platform/File_Save.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <QDir>
#include <QSaveFile>
#else
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

File_Write_Function Write_Function = nullptr;
Save_Step_Function Step_Function = nullptr;
Save_Notice_Function Notice_Function;

// A 32-bit random number has at most eight hexadecimal digits. The stray search and the length
// calculation rely on the same count.
constexpr std::size_t Random_Digits = 8;
const QByteArray Temp_Mark = QByteArrayLiteral(".tmp-");

#ifndef Q_OS_WIN
// Like write(2), this may take fewer bytes than offered; the loop in Prepare_File sends the rest.
std::ptrdiff_t Write_Some(int fd, const void *data, std::size_t size)
{
    return Write_Function ? Write_Function(fd, data, size) : ::write(fd, data, size);
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Matches the stem followed by exactly eight lower-case hexadecimal digits. For the stem
// "a.xml.tmp-", "a.xml.tmp-0012abcd" matches, while "a.xml.tmp-0012ABCD" and "a.xml.tmp-12abcd" do
// not, so files with merely similar names are not deleted.
bool Is_Stray_Of(const char *entry, const QByteArray &stem)
{
    const std::size_t length = std::strlen(entry);
    if (length != std::size_t(stem.size()) + Random_Digits ||
        std::memcmp(entry, stem.constData(), std::size_t(stem.size())) != 0)
        return false;
    for (std::size_t i = std::size_t(stem.size()); i < length; ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Removes the temporary files of earlier saves of this target that never reached their rename.
void Remove_Strays(const QByteArray &folder, const QByteArray &stem)
{
    DIR *dir = ::opendir(folder.constData());
    // Clean-up is no condition for saving: a folder that cannot be listed is passed over, and a
    // stray that cannot be deleted stays.
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!Is_Stray_Of(entry->d_name, stem))
            continue;
        struct stat info;
        // Only regular files are removed; a symbolic link is judged as the link itself, not by
        // what it points to.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
#endif

} // namespace

void Set_File_Write_Function(File_Write_Function write_function)
{
    Write_Function = write_function;
}

void Set_Save_Step_Function(Save_Step_Function step_function)
{
    Step_Function = step_function;
}

void Set_Save_Notice_Function(Save_Notice_Function notice_function)
{
    Notice_Function = std::move(notice_function);
}

// Lengths count bytes of the encoded name. With a limit of 255, names of up to 242 bytes stay
// whole, since 242 + 5 for the mark + 8 digits = 255.
QByteArray Save_Temp_Stem(const QByteArray &file_name, long name_max)
{
    const QByteArray stem = file_name + Temp_Mark;
    if (stem.size() + qsizetype(Random_Digits) <= name_max)
        return stem;
    // Too long beside the target: a cut of the name and a digest of all of it, so it stays the
    // stem of this one target.
    const QByteArray digest = QCryptographicHash::hash(file_name, QCryptographicHash::Sha1).toHex().left(8);
    // With a limit of 255 this keeps 255 - 8 - 5 - 8 - 1 = 233 bytes; with "~", the digest, the
    // mark and the random digits the name is 255 bytes long again. A very small limit gives 0, not
    // a negative length.
    const qsizetype keep =
        qMax<qsizetype>(0, name_max - qsizetype(Random_Digits) - Temp_Mark.size() - digest.size() - 1);
    return file_name.left(keep) + '~' + digest + Temp_Mark;
}

#ifdef Q_OS_WIN
// Windows keeps QSaveFile, which flushes and replaces the file the same way.
QString Save_File_Atomic(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString Save_Files_Atomic(const QList<File_To_Save> &files, qsizetype *failed)
{
    for (const File_To_Save &file : files) {
        const QString reason = Save_File_Atomic(file.Path, file.Data);
        if (!reason.isEmpty()) {
            if (failed)
                *failed = qsizetype(&file - files.constData());
            // file refers to an element in the list's contiguous storage, so the distance from its
            // start is the index.
            return reason;
        }
    }
    return {};
}

QString Make_Folder_Path(const QString &folder)
{
    return QDir().mkpath(folder) ? QString() : QStringLiteral("the folder cannot be created");
}

QString Finish_Stopped_Save(const QString &)
{
    return {};
}
#else
namespace {

int Step_Number = 0; // of the save under way

void Step()
{
    if (Step_Function)
        Step_Function(++Step_Number);
}

QByteArray Folder_Of(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray Name_Of(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The longest name the folder takes; -1 with errno when it cannot be asked.
long Name_Max(const QByteArray &folder)
{
    errno = 0;
    const long name_max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return name_max < 0 && errno == 0 ? 255 : name_max;
}

void Sync_Folder(const QByteArray &folder)
{
    const int folder_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
}

// All of data to fd; an empty text, else the system's reason.
QString Write_All(int fd, const QByteArray &data)
{
    const char *bytes = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        const std::ptrdiff_t written = Write_Some(fd, bytes, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        if (written == 0)
            return Reason(ENOSPC);
        bytes += written;
        left -= std::size_t(written);
    }
    return {};
}

// The file that a save of path replaces: path itself, or where its chain of symbolic links ends
// (there or not). The link text is read as the system reads it, relative to the link's folder.
QString Follow_Links(QByteArray &path)
{
    for (int hops = 0;; ++hops) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0)
            return errno == ENOENT ? QString() : Reason(errno);
        if (!S_ISLNK(info.st_mode))
            return {};
        if (hops == 40) // as the system counts
            return Reason(ELOOP);
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), std::size_t(link.size()));
        if (length < 0)
            return Reason(errno);
        if (length >= link.size())
            return Reason(ENAMETOOLONG);
        link.truncate(qsizetype(length));
        path = link.startsWith('/') ? link : Folder_Of(path) + '/' + link;
    }
}

// A device or FIFO takes the bytes as they come; it has no temporary file beside it.
QString Write_Into(const QByteArray &path, const QByteArray &data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    QString reason = Write_All(fd, data);
    // Most of them cannot be synced, and say so; a disk device can.
    if (reason.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        reason = Reason(errno);
    if (::close(fd) != 0 && reason.isEmpty() && errno != EINTR)
        reason = Reason(errno);
    Step();
    return reason;
}

// One file written to its temporary name, flushed and closed, waiting for its rename; or a
// target written into as it stands (Direct).
struct Prepared_File
{
    QByteArray Target; // where the links end
    QByteArray Temp;
    QByteArray Folder; // the target's
    bool Direct = false;
};

QString Prepare_File(const QString &path, const QByteArray &data, Prepared_File &prepared)
{
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return Reason(ENOENT);
    if (target.endsWith('/'))
        return Reason(EISDIR);
    struct stat old_info;
    if (::stat(target.constData(), &old_info) == 0 && !S_ISREG(old_info.st_mode) && !S_ISDIR(old_info.st_mode)) {
        prepared = {target, {}, {}, true};
        return {};
    }
    QString reason = Follow_Links(target);
    if (!reason.isEmpty())
        return reason;
    // The folder and the name as the system sees them (no clean-up of "..").
    const QByteArray folder = Folder_Of(target);
    const QByteArray name = Name_Of(target);
    if (name.isEmpty())
        return Reason(EISDIR);

    const long name_max = Name_Max(folder);
    if (name_max < 0)
        return Reason(errno); // the folder is missing or cannot be searched
    if (name.size() > name_max)
        return Reason(ENAMETOOLONG);

    const QByteArray stem = Save_Temp_Stem(name, name_max);
    Remove_Strays(folder, stem);

    // A new file keeps the rights of the file it replaces.
    mode_t mode = 0666;
    const bool replaces = ::stat(target.constData(), &old_info) == 0;
    if (replaces) {
        if (S_ISDIR(old_info.st_mode))
            return Reason(EISDIR);
        mode = old_info.st_mode & 07777;
    }

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        temp = folder + '/' + stem + QByteArray::number(random, 16).rightJustified(Random_Digits, '0');
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : mode);
        if (fd < 0 && errno != EEXIST)
            return Reason(errno);
    }
    if (fd < 0)
        return Reason(EEXIST);
    Step();

    const auto fail = [&](const QString &why) {
        ::close(fd);
        ::unlink(temp.constData());
        return why;
    };
    if (replaces && ::fchmod(fd, mode) != 0 && errno != EPERM)
        return fail(Reason(errno));
    reason = Write_All(fd, data);
    if (!reason.isEmpty())
        return fail(reason);
    Step();
    // The data reaches the disk before the rename can.
    if (::fsync(fd) != 0)
        return fail(Reason(errno));
    Step();
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Reason(error);
    }
    Step();
    prepared = {target, temp, folder, false};
    return {};
}

// ---- The journal of a save of several files ----
//
// Text lines, each written with one write:
//   tessera-save-journal 1
//   <target> TAB <temporary file> TAB <size> TAB <SHA-256 of the new content>   (one per file)
//   end TAB <SHA-256 of all the lines before>
// A path is percent-encoded; a bare name lies in the journal's folder. Without its whole last
// line the journal is torn: it was being written, and no file has been renamed yet.

const QByteArray Journal_Header = QByteArrayLiteral("tessera-save-journal 1\n");
const QByteArray Journal_End = QByteArrayLiteral("end\t");

QByteArray Digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray Journal_Path(const QByteArray &folder)
{
    return folder + '/' + Save_Journal_Name;
}

QByteArray Stored_Path(const QByteArray &journal_folder, const QByteArray &path)
{
    QByteArray stored = path;
    if (Folder_Of(path) == journal_folder) {
        stored = Name_Of(path);
    } else if (!path.startsWith('/')) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd))
            stored = QByteArray(cwd) + '/' + path;
    }
    return stored.toPercentEncoding("/");
}

QByteArray Read_Path(const QByteArray &journal_folder, const QByteArray &stored)
{
    const QByteArray path = QByteArray::fromPercentEncoding(stored);
    return path.contains('/') ? path : journal_folder + '/' + path;
}

struct Journal_Entry
{
    QByteArray Target;
    QByteArray Temp;
    qint64 Size = 0;
    QByteArray Digest;
};

// Writes the journal of files and syncs it with its folder. An empty text, else the reason.
QString Write_Journal(const QByteArray &journal_folder, const std::vector<Prepared_File> &files,
                      const QList<File_To_Save> &data)
{
    QList<QByteArray> lines{Journal_Header};
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].Direct)
            continue;
        const QByteArray &content = data[qsizetype(i)].Data;
        lines << Stored_Path(journal_folder, files[i].Target) + '\t' + Stored_Path(journal_folder, files[i].Temp) +
                     '\t' + QByteArray::number(content.size()) + '\t' + Digest(content) + '\n';
    }
    QByteArray all;
    for (const QByteArray &line : lines)
        all += line;
    lines << Journal_End + Digest(all) + '\n';

    const QByteArray path = Journal_Path(journal_folder);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Reason(errno);
    Step();
    for (const QByteArray &line : lines) {
        const QString reason = Write_All(fd, line);
        if (!reason.isEmpty()) {
            ::close(fd);
            ::unlink(path.constData());
            return reason;
        }
        Step();
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        return Reason(error);
    }
    Step();
    // The journal's name on the disk before any rename.
    Sync_Folder(journal_folder);
    Step();
    return {};
}

// Parses a journal: the entries of its whole lines, and whether the journal is whole.
bool Parse_Journal(const QByteArray &bytes, const QByteArray &journal_folder, std::vector<Journal_Entry> &entries)
{
    if (!bytes.startsWith(Journal_Header))
        return false;
    qsizetype at = Journal_Header.size();
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            return false;
        const QByteArray line = bytes.mid(at, end - at);
        if (line.startsWith(Journal_End))
            return end + 1 == bytes.size() && line.mid(Journal_End.size()) == Digest(bytes.left(at)) &&
                   !entries.empty();
        const QList<QByteArray> fields = line.split('\t');
        bool size_read = false;
        Journal_Entry entry;
        if (fields.size() == 4) {
            entry.Target = Read_Path(journal_folder, fields[0]);
            entry.Temp = Read_Path(journal_folder, fields[1]);
            entry.Size = fields[2].toLongLong(&size_read);
            entry.Digest = fields[3];
        }
        // A journal names only temporary files of its own targets, beside them.
        const QByteArray temp_name = Name_Of(entry.Temp);
        const QByteArray stem = Save_Temp_Stem(Name_Of(entry.Target), Name_Max(Folder_Of(entry.Target)));
        if (!size_read || entry.Size < 0 || Folder_Of(entry.Temp) != Folder_Of(entry.Target) ||
            !Is_Stray_Of(temp_name.constData(), stem) ||
            temp_name.size() != qsizetype(std::strlen(temp_name.constData())))
            return false;
        entries.push_back(entry);
        at = end + 1;
    }
    return false;
}

// Whether the regular file at path holds size bytes with that digest.
bool Holds(const QByteArray &path, qint64 size, const QByteArray &digest)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size;
    if (same) {
        QByteArray content(qsizetype(size), Qt::Uninitialized);
        qsizetype got = 0;
        while (got < content.size()) {
            const ssize_t n = ::read(fd, content.data() + got, std::size_t(content.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += qsizetype(n);
        }
        same = got == content.size() && Digest(content) == digest;
    }
    ::close(fd);
    return same;
}

QString Shown_Name(const QByteArray &journal_folder, const QByteArray &path)
{
    return QFile::decodeName(Folder_Of(path) == journal_folder ? Name_Of(path) : path);
}

QString Names_Text(const QStringList &names)
{
    if (names.size() < 2)
        return names.value(0);
    return QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.back();
}

} // namespace

QString Finish_Stopped_Save(const QString &folder)
{
    const QByteArray journal_folder = folder.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(folder);
    const QByteArray journal = Journal_Path(journal_folder);
    struct stat info;
    if (::lstat(journal.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 1024 * 1024)
        return {};
    QFile file(QFile::decodeName(journal));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();

    std::vector<Journal_Entry> entries;
    const bool whole = Parse_Journal(bytes, journal_folder, entries);
    QStringList names;
    for (const Journal_Entry &entry : entries)
        names << Shown_Name(journal_folder, entry.Target);
    const QString files = Names_Text(names);

    // Each file: its new content waits in its temporary file, or is in place already, or is lost
    // (a save of that file since has removed the temporary file as a stray).
    std::vector<const Journal_Entry *> pending;
    QStringList lost;
    bool done_any = false;
    if (whole) {
        for (const Journal_Entry &entry : entries) {
            if (Holds(entry.Temp, entry.Size, entry.Digest))
                pending.push_back(&entry);
            else if (Holds(entry.Target, entry.Size, entry.Digest))
                done_any = true;
            else
                lost << Shown_Name(journal_folder, entry.Target);
        }
    }
    QString text;
    std::vector<QByteArray> folders;
    if (whole && (lost.isEmpty() || done_any)) {
        // The renames that the crash stopped; every new content is complete on the disk.
        for (const Journal_Entry *entry : pending) {
            if (::rename(entry->Temp.constData(), entry->Target.constData()) != 0) {
                text = QStringLiteral("%1: a save that was stopped before its end could not be finished, %2: %3")
                           .arg(files, Shown_Name(journal_folder, entry->Target), Reason(errno));
                if (Notice_Function)
                    Notice_Function(text);
                return text; // the journal stays for the next try
            }
            if (std::find(folders.begin(), folders.end(), Folder_Of(entry->Target)) == folders.end())
                folders.push_back(Folder_Of(entry->Target));
        }
        if (!lost.isEmpty())
            text = QStringLiteral("%1: a save that was stopped before its end could not be finished: the new "
                                  "content of %2 is lost; the other files hold what was saved")
                       .arg(files, Names_Text(lost));
        else if (!pending.empty())
            text = QStringLiteral("%1: a save that was stopped before its end has been finished; the files hold "
                                  "what was saved")
                       .arg(files);
    } else {
        // Torn, so stopped before its first rename, or a new content lost before any was renamed:
        // nothing of the save stays.
        for (const Journal_Entry &entry : entries)
            ::unlink(entry.Temp.constData());
        text = names.isEmpty() ? QStringLiteral("A save of several files that was stopped before its end has been "
                                                "undone; the files hold what they held before")
                               : QStringLiteral("%1: a save that was stopped before its end has been undone; the "
                                                "files hold what they held before")
                                     .arg(files);
    }
    // The renames on the disk before the journal goes.
    for (const QByteArray &target_folder : folders)
        Sync_Folder(target_folder);
    if (::unlink(journal.constData()) == 0)
        Sync_Folder(journal_folder);
    if (!text.isEmpty() && Notice_Function)
        Notice_Function(text);
    return text;
}

QString Save_Files_Atomic(const QList<File_To_Save> &files, qsizetype *failed)
{
    Step_Number = 0;
    if (files.isEmpty())
        return {};
    const QByteArray journal_folder = Folder_Of(QFile::encodeName(files.front().Path));
    // A save stopped earlier is finished before this one writes its own journal.
    Finish_Stopped_Save(QFile::decodeName(journal_folder));

    std::vector<Prepared_File> prepared(std::size_t(files.size()));
    const auto remove_temps = [&prepared](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            if (!prepared[k].Direct)
                ::unlink(prepared[k].Temp.constData());
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString reason = Prepare_File(files[i].Path, files[i].Data, prepared[std::size_t(i)]);
        if (!reason.isEmpty()) {
            // Nothing is replaced when one file cannot be written.
            remove_temps(std::size_t(i));
            if (failed)
                *failed = i;
            return reason;
        }
    }
    // A device or FIFO cannot wait for a rename: it takes its bytes before any file is replaced.
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (!prepared[i].Direct)
            continue;
        const QString reason = Write_Into(prepared[i].Target, files[qsizetype(i)].Data);
        if (!reason.isEmpty()) {
            remove_temps(prepared.size());
            if (failed)
                *failed = qsizetype(i);
            return reason;
        }
    }
    const auto renamed =
        std::count_if(prepared.begin(), prepared.end(), [](const Prepared_File &file) { return !file.Direct; });
    const bool journaled = renamed > 1;
    if (journaled) {
        const QString reason = Write_Journal(journal_folder, prepared, files);
        if (!reason.isEmpty()) {
            remove_temps(prepared.size());
            if (failed)
                *failed = 0;
            return reason;
        }
    }
    QString failure;
    std::vector<QByteArray> folders;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const Prepared_File &file = prepared[i];
        if (file.Direct)
            continue;
        if (!failure.isEmpty() || ::rename(file.Temp.constData(), file.Target.constData()) != 0) {
            if (failure.isEmpty()) {
                failure = Reason(errno);
                if (failed)
                    *failed = qsizetype(i);
            }
            ::unlink(file.Temp.constData());
            continue;
        }
        Step();
        if (std::find(folders.begin(), folders.end(), file.Folder) == folders.end())
            folders.push_back(file.Folder);
    }
    // The renames reach the disk with their folders, synced once for all of them.
    for (const QByteArray &folder : folders)
        Sync_Folder(folder);
    if (journaled) {
        Step();
        ::unlink(Journal_Path(journal_folder).constData());
        Step();
    }
    return failure;
}

QString Save_File_Atomic(const QString &path, const QByteArray &data)
{
    return Save_Files_Atomic({{path, data}});
}

QString Make_Folder_Path(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty())
        return Reason(ENOENT);
    // Each prefix that ends before a "/", then the whole path.
    for (qsizetype end = 1; end <= path.size(); ++end) {
        // For "/a/b" the prefixes are "/a" and "/a/b". Starting at 1 keeps the leading slash from
        // giving an empty prefix.
        if (end < path.size() && path[end] != '/')
            continue;
        const QByteArray prefix = path.left(end);
        if (::mkdir(prefix.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat info;
        // An existing folder is fine, also one reached through a symbolic link, since stat follows
        // it. Anything else of that name is reported as "not a directory" instead of "exists".
        if (error == EEXIST && ::stat(prefix.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        return Reason(error == EEXIST ? ENOTDIR : error);
    }
    return {};
}
#endif

QByteArray Xml_To_Bytes(const pugi::xml_document &doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string text = out.str();
    // The carriage returns are replaced in the finished bytes: put into the document earlier, the
    // "&" of the reference would itself be escaped.
    QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Attribute values come escaped already; a raw carriage return can only stand in a text.
    return bytes.replace('\r', QByteArrayLiteral("&#13;"));
}

QString Save_Xml_Atomic(const QString &path, const pugi::xml_document &doc)
{
    return Save_File_Atomic(path, Xml_To_Bytes(doc));
}
