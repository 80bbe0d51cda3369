/*
 * Saves files by preparing a complete temporary file next to each target and then renaming it into
 * place. Outside Windows, Prepare_File does all the work that can fail for lack of space or
 * rights, and its callers do the rename and the folder sync; on Windows, QSaveFile takes over both
 * parts. Errors travel as texts made from errno, which has to be read before another system call
 * overwrites it. The XML functions only turn a document into bytes and pass them to the same save.
 */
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
#include <vector>

#ifdef Q_OS_WIN
#include <QDir>
#include <QSaveFile>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Read by each write without a lock, so it may be changed only while no save is running.
File_Write_Function Write_Function = nullptr;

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
#else
namespace {

// One file written to its temporary name, flushed and closed, waiting for its rename.
struct Prepared_File
{
    QByteArray Target;
    QByteArray Temp;
    QByteArray Folder;
};

// On success the caller owns the temporary file named in prepared and has to rename or delete it.
// On failure prepared is left as it was and no temporary file of this call is kept.
QString Prepare_File(const QString &path, const QByteArray &data, Prepared_File &prepared)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return Reason(ENOENT);
    // The folder and the name as the system sees them (no clean-up of "..").
    const qsizetype slash = target.lastIndexOf('/');
    // "a.xml" gives ".", "/a.xml" gives "/" and "cfg/a.xml" gives "cfg".
    const QByteArray folder = slash < 0    ? QByteArrayLiteral(".")
                              : slash == 0 ? QByteArrayLiteral("/")
                                           : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty())
        return Reason(EISDIR);

    // pathconf returns -1 both for an error and for "no limit"; only an errno cleared beforehand
    // tells them apart.
    errno = 0;
    long name_max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (name_max < 0) {
        if (errno != 0)
            return Reason(errno); // the folder is missing or cannot be searched
        name_max = 255;
    }
    if (name.size() > name_max)
        return Reason(ENAMETOOLONG);

    const QByteArray stem = Save_Temp_Stem(name, name_max);
    // This takes every temporary file of the target, one still in use included. Saves of one
    // target therefore must not overlap, and a list for Save_Files_Atomic must name each target
    // once.
    Remove_Strays(folder, stem);

    // A new file keeps the rights of the file it replaces.
    mode_t mode = 0666;
    struct stat old_info;
    const bool replaces = ::stat(target.constData(), &old_info) == 0;
    if (replaces) {
        if (S_ISDIR(old_info.st_mode))
            return Reason(EISDIR);
        // Keeps the permission bits and drops the file type, which is also part of st_mode.
        mode = old_info.st_mode & 07777;
    }

    QByteArray temp;
    int fd = -1;
    // O_EXCL refuses a name that is already taken, and then another number is drawn, up to 16
    // times. Any other error ends the save at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        temp = folder + '/' + stem + QByteArray::number(random, 16).rightJustified(Random_Digits, '0');
        // A replacement starts as 0600, so its content is not open to others before fchmod gives
        // it the old rights. A new file gets 0666 less the umask.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : mode);
        if (fd < 0 && errno != EEXIST)
            return Reason(errno);
    }
    if (fd < 0)
        return Reason(EEXIST);

    // The error comes in by value, so close and unlink may change errno without spoiling the
    // reason.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return Reason(error);
    };
    // fchmod sets the old rights regardless of the umask. EPERM is let through: the save goes on,
    // and the file keeps the narrower rights it was opened with.
    if (replaces && ::fchmod(fd, mode) != 0 && errno != EPERM)
        return fail(errno);
    const char *bytes = data.constData();
    std::size_t left = std::size_t(data.size());
    // A short write moves on by what was taken: of 10 bytes with 4 written, 6 are left. An
    // interrupted call is repeated with the same bytes.
    while (left > 0) {
        const std::ptrdiff_t written = Write_Some(fd, bytes, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // Without this case, a write that takes nothing would keep the loop running for ever.
        if (written == 0)
            return fail(ENOSPC);
        bytes += written;
        left -= std::size_t(written);
    }
    // The data reaches the disk before the rename can.
    if (::fsync(fd) != 0)
        return fail(errno);
    // close can still report a write error. fail is not used here because it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        return Reason(error);
    }
    prepared = {target, temp, folder};
    return {};
}

} // namespace

QString Save_Files_Atomic(const QList<File_To_Save> &files, qsizetype *failed)
{
    std::vector<Prepared_File> prepared(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString reason = Prepare_File(files[i].Path, files[i].Data, prepared[std::size_t(i)]);
        if (!reason.isEmpty()) {
            // Nothing is replaced when one file cannot be written.
            for (qsizetype k = 0; k < i; ++k)
                ::unlink(prepared[std::size_t(k)].Temp.constData());
            if (failed)
                *failed = i;
            return reason;
        }
    }
    QString failure;
    std::vector<QByteArray> folders;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const Prepared_File &file = prepared[i];
        // After the first failed rename the remaining temporary files are only deleted. If the
        // second of three fails, the first target is new and the other two are unchanged; failure
        // and failed keep describing the second.
        if (!failure.isEmpty() || ::rename(file.Temp.constData(), file.Target.constData()) != 0) {
            if (failure.isEmpty()) {
                failure = Reason(errno);
                if (failed)
                    *failed = qsizetype(i);
            }
            ::unlink(file.Temp.constData());
            continue;
        }
        // Folders are compared as spelled, so two files in "cfg" need one sync.
        if (std::find(folders.begin(), folders.end(), file.Folder) == folders.end())
            folders.push_back(file.Folder);
    }
    // The renames reach the disk with their folder, synced once for all of them.
    for (const QByteArray &folder : folders) {
        const int folder_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The renames have already happened, so a folder that cannot be opened or synced is not
        // reported as a failed save.
        if (folder_fd >= 0) {
            ::fsync(folder_fd);
            ::close(folder_fd);
        }
    }
    return failure;
}

QString Save_File_Atomic(const QString &path, const QByteArray &data)
{
    Prepared_File prepared;
    QString reason = Prepare_File(path, data, prepared);
    if (!reason.isEmpty())
        return reason;
    if (::rename(prepared.Temp.constData(), prepared.Target.constData()) != 0) {
        reason = Reason(errno);
        ::unlink(prepared.Temp.constData());
        return reason;
    }
    const int folder_fd = ::open(prepared.Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return {};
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
