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
#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

File_Write_Function Write_Function = nullptr;

constexpr std::size_t Random_Digits = 8;
const QByteArray Temp_Mark = QByteArrayLiteral(".tmp-");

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

#ifndef Q_OS_WIN
std::ptrdiff_t Write_Some(int fd, const void *data, std::size_t size)
{
    return Write_Function ? Write_Function(fd, data, size) : ::write(fd, data, size);
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Removes the temporary files of earlier saves of this target that never reached their rename.
void Remove_Strays(const QByteArray &folder, const QByteArray &stem)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!Is_Stray_Of(entry->d_name, stem))
            continue;
        struct stat info;
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}
#else
std::ptrdiff_t Write_Some(int fd, const void *data, std::size_t size)
{
    return Write_Function ? Write_Function(fd, data, size) : ::_write(fd, data, unsigned(size));
}

// The refusals found here read as on every system; what Windows itself refuses is quoted.
QString Reason(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("No such file or directory");
    case ENOTDIR:
        return QStringLiteral("Not a directory");
    case EISDIR:
        return QStringLiteral("Is a directory");
    case ENAMETOOLONG:
        return QStringLiteral("File name too long");
    case ENOSPC:
        return QStringLiteral("No space left on device");
    case EACCES:
        return QStringLiteral("Permission denied");
    case EEXIST:
        return QStringLiteral("File exists");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString Windows_Reason(DWORD code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Reason(ENOSPC);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Reason(ENOENT);
    case ERROR_ACCESS_DENIED:
        return Reason(EACCES);
    default:
        break;
    }
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("Windows error %1").arg(code);
    if (text)
        LocalFree(text);
    return reason;
}

// A path for the wide calls: absolute, with backslashes, and with the prefix that lifts the
// 260-character limit (so a name of 255 characters fits in any folder).
std::wstring Long_Path(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.startsWith(QLatin1String("\\\\")))
        return QString(QStringLiteral("\\\\?\\UNC\\") + native.mid(2)).toStdWString();
    return QString(QStringLiteral("\\\\?\\") + native).toStdWString();
}

void Remove_Strays(const QString &folder, const QByteArray &stem)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && Is_Stray_Of(entry.fileName().toUtf8().constData(), stem))
            DeleteFileW(Long_Path(entry.absoluteFilePath()).c_str());
    }
}
#endif

} // namespace

void Set_File_Write_Function(File_Write_Function write_function)
{
    Write_Function = write_function;
}

QByteArray Save_Temp_Stem(const QByteArray &file_name, long name_max)
{
    const QByteArray stem = file_name + Temp_Mark;
    if (stem.size() + qsizetype(Random_Digits) <= name_max)
        return stem;
    // Too long beside the target: a cut of the name and a digest of all of it, so it stays the
    // stem of this one target.
    const QByteArray digest = QCryptographicHash::hash(file_name, QCryptographicHash::Sha1).toHex().left(8);
    const qsizetype keep =
        qMax<qsizetype>(0, name_max - qsizetype(Random_Digits) - Temp_Mark.size() - digest.size() - 1);
    return file_name.left(keep) + '~' + digest + Temp_Mark;
}

#ifdef Q_OS_WIN
namespace {

// One file written to its temporary name, flushed and closed, waiting for its rename.
struct Prepared_File
{
    std::wstring Target;
    std::wstring Temp;
};

constexpr long Windows_Name_Max = 255;

QString Prepare_File(const QString &path, const QByteArray &data, Prepared_File &prepared)
{
    if (path.isEmpty())
        return Reason(ENOENT);
    const QString target = QDir::fromNativeSeparators(path);
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : target.left(slash);
    const QString name = target.mid(slash + 1);
    if (name.isEmpty())
        return Reason(EISDIR);
    const QFileInfo folder_info(folder);
    if (!folder_info.exists())
        return Reason(ENOENT);
    if (!folder_info.isDir())
        return Reason(ENOTDIR);
    if (name.size() > Windows_Name_Max)
        return Reason(ENAMETOOLONG);

    const QByteArray stem = Save_Temp_Stem(name.toUtf8(), Windows_Name_Max);
    Remove_Strays(folder, stem);
    if (QFileInfo(path).isDir())
        return Reason(EISDIR);

    std::wstring temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        temp = Long_Path(folder + u'/' + QString::fromUtf8(stem) +
                         QString::number(random, 16).rightJustified(Random_Digits, u'0'));
        handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return Windows_Reason(GetLastError());
    }
    if (handle == INVALID_HANDLE_VALUE)
        return Reason(EEXIST);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileW(temp.c_str());
        return Reason(errno);
    }
    const auto fail = [&](const QString &reason) {
        _close(fd);
        DeleteFileW(temp.c_str());
        return reason;
    };
    const char *bytes = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        const std::ptrdiff_t written = Write_Some(fd, bytes, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(Reason(errno));
        }
        if (written == 0)
            return fail(Reason(ENOSPC));
        bytes += written;
        left -= std::size_t(written);
    }
    // The data reaches the disk before the rename can.
    if (!FlushFileBuffers(handle))
        return fail(Windows_Reason(GetLastError()));
    if (_close(fd) != 0) {
        const int error = errno;
        DeleteFileW(temp.c_str());
        return Reason(error);
    }
    prepared = {Long_Path(path), temp};
    return {};
}

bool Replace(const Prepared_File &file)
{
    return MoveFileExW(file.Temp.c_str(), file.Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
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
                DeleteFileW(prepared[std::size_t(k)].Temp.c_str());
            if (failed)
                *failed = i;
            return reason;
        }
    }
    QString failure;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (!failure.isEmpty() || !Replace(prepared[i])) {
            if (failure.isEmpty()) {
                failure = Windows_Reason(GetLastError());
                if (failed)
                    *failed = qsizetype(i);
            }
            DeleteFileW(prepared[i].Temp.c_str());
        }
    }
    return failure;
}

QString Save_File_Atomic(const QString &path, const QByteArray &data)
{
    return Save_Files_Atomic({{path, data}});
}

QString Make_Folder_Path(const QString &folder)
{
    if (folder.isEmpty())
        return Reason(ENOENT);
    const QString path = QDir::fromNativeSeparators(folder);
    // Each prefix that ends before a "/", then the whole path (a drive's root is there already).
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != u'/')
            continue;
        const QString prefix = path.left(end);
        const QFileInfo info(prefix);
        if (info.isDir() || (prefix.size() <= 3 && prefix.contains(u':')))
            continue;
        if (info.exists())
            return Reason(ENOTDIR);
        if (!CreateDirectoryW(Long_Path(prefix).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return Windows_Reason(GetLastError());
    }
    return {};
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

QString Prepare_File(const QString &path, const QByteArray &data, Prepared_File &prepared)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return Reason(ENOENT);
    // The folder and the name as the system sees them (no clean-up of "..").
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArrayLiteral(".")
                              : slash == 0 ? QByteArrayLiteral("/")
                                           : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty())
        return Reason(EISDIR);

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
    Remove_Strays(folder, stem);

    // A new file keeps the rights of the file it replaces.
    mode_t mode = 0666;
    struct stat old_info;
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

    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.constData());
        return Reason(error);
    };
    if (replaces && ::fchmod(fd, mode) != 0 && errno != EPERM)
        return fail(errno);
    const char *bytes = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        const std::ptrdiff_t written = Write_Some(fd, bytes, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (written == 0)
            return fail(ENOSPC);
        bytes += written;
        left -= std::size_t(written);
    }
    // The data reaches the disk before the rename can.
    if (::fsync(fd) != 0)
        return fail(errno);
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
        if (!failure.isEmpty() || ::rename(file.Temp.constData(), file.Target.constData()) != 0) {
            if (failure.isEmpty()) {
                failure = Reason(errno);
                if (failed)
                    *failed = qsizetype(i);
            }
            ::unlink(file.Temp.constData());
            continue;
        }
        if (std::find(folders.begin(), folders.end(), file.Folder) == folders.end())
            folders.push_back(file.Folder);
    }
    // The renames reach the disk with their folder, synced once for all of them.
    for (const QByteArray &folder : folders) {
        const int folder_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        if (end < path.size() && path[end] != '/')
            continue;
        const QByteArray prefix = path.left(end);
        if (::mkdir(prefix.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat info;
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
    QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Attribute values come escaped already; a raw carriage return can only stand in a text.
    return bytes.replace('\r', QByteArrayLiteral("&#13;"));
}

QString Save_Xml_Atomic(const QString &path, const pugi::xml_document &doc)
{
    return Save_File_Atomic(path, Xml_To_Bytes(doc));
}
