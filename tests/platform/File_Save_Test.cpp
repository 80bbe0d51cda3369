#include "platform/File_Save.h"

#include "Temp_Folder.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TEST(File_Save, Writes_Whole_File_And_Replaces_The_Old_One)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("a.xml"), "old content that is longer");
    EXPECT_TRUE(Save_File_Atomic(path, "new").isEmpty());
    EXPECT_EQ(folder.Read(QStringLiteral("a.xml")), "new");
}

TEST(File_Save, Reports_A_Folder_That_Does_Not_Exist)
{
    Temp_Folder folder;
    EXPECT_FALSE(Save_File_Atomic(folder.File(QStringLiteral("missing/a.xml")), "x").isEmpty());
}

// The write of a full disk: the first bytes go, then the disk is full.
std::ptrdiff_t Write_To_Full_Disk(int fd, const void *data, std::size_t size)
{
    static int calls = 0;
    if (++calls % 2 == 1)
        return ::write(fd, data, size < 3 ? size : 3);
    errno = ENOSPC;
    return -1;
}

// A write that takes one byte at a time, as a slow pipe or a signal may make it.
std::ptrdiff_t Write_One_Byte(int fd, const void *data, std::size_t size)
{
    return ::write(fd, data, size > 0 ? 1 : 0);
}

struct Write_Function_Scope
{
    explicit Write_Function_Scope(File_Write_Function function) { Set_File_Write_Function(function); }
    ~Write_Function_Scope() { Set_File_Write_Function(nullptr); }
};

QStringList Entries(const Temp_Folder &folder)
{
    return QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(File_Save, A_Full_Disk_Names_Its_Reason_And_Keeps_The_Old_File)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("bank.bin"), "old");
    {
        const Write_Function_Scope full(Write_To_Full_Disk);
        EXPECT_EQ(Save_File_Atomic(path, QByteArray(100, 'x')), QStringLiteral("No space left on device"));
    }
    EXPECT_EQ(folder.Read(QStringLiteral("bank.bin")), "old");
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("bank.bin")}); // no temporary file left

    const Write_Function_Scope slow(Write_One_Byte);
    EXPECT_EQ(Save_File_Atomic(path, "complete"), QString());
    EXPECT_EQ(folder.Read(QStringLiteral("bank.bin")), "complete");
}

// Several files as one step: when one cannot be written, none is replaced and no temporary file
// stays; otherwise all are.
TEST(File_Save, Several_Files_Are_Replaced_All_Or_None)
{
    Temp_Folder folder;
    const QString first = folder.Write(QStringLiteral("DALI_Access.xml"), "old one");
    const QString second = folder.Write(QStringLiteral("DALI2_Access.xml"), "old two");
    qsizetype failed = -1;
    {
        // The disk fills up on the second, larger file.
        const Write_Function_Scope full([](int fd, const void *data, std::size_t size) -> std::ptrdiff_t {
            if (size >= 100) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        });
        EXPECT_EQ(Save_Files_Atomic({{first, "new one"}, {second, QByteArray(100, 'x')}}, &failed),
                  QStringLiteral("No space left on device"));
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(folder.Read(QStringLiteral("DALI_Access.xml")), "old one");
    EXPECT_EQ(folder.Read(QStringLiteral("DALI2_Access.xml")), "old two");
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("DALI2_Access.xml"), QStringLiteral("DALI_Access.xml")}));

    EXPECT_EQ(Save_Files_Atomic({{first, "new one"}, {second, "new two"}}), QString());
    EXPECT_EQ(folder.Read(QStringLiteral("DALI_Access.xml")), "new one");
    EXPECT_EQ(folder.Read(QStringLiteral("DALI2_Access.xml")), "new two");
}

TEST(File_Save, Failures_Name_The_Systems_Reason)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("plain"), "x");
    const QString too_long = QString(256, u'n');
    EXPECT_EQ(Save_File_Atomic(folder.File(too_long), "x"), QStringLiteral("File name too long"));
    EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("missing/a.xml")), "x"),
              QStringLiteral("No such file or directory"));
    EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("plain/a.xml")), "x"), QStringLiteral("Not a directory"));
#ifndef _WIN32              // a folder's read-only attribute does not keep files out of it on Windows
    if (::geteuid() != 0) { // root writes into a read-only folder all the same
        QDir().mkdir(folder.File(QStringLiteral("locked")));
        ::chmod(QFile::encodeName(folder.File(QStringLiteral("locked"))).constData(), 0500);
        EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("locked/a.xml")), "x"),
                  QStringLiteral("Permission denied"));
        ::chmod(QFile::encodeName(folder.File(QStringLiteral("locked"))).constData(), 0700);
    }
#endif
}

TEST(File_Save, A_Name_Near_The_Limit_Saves_Again_And_Again)
{
    Temp_Folder folder;
    const QString name = QString(255, u'a'); // the longest name: no room for a suffix beside it
    for (const char *content : {"first", "second", "third"}) {
        EXPECT_EQ(Save_File_Atomic(folder.File(name), content), QString()) << content;
        EXPECT_EQ(folder.Read(name), content);
    }
    EXPECT_EQ(Entries(folder), QStringList{name});
    EXPECT_LE(Save_Temp_Stem(QByteArray(255, 'a'), 255).size() + 8, 255);
    EXPECT_NE(Save_Temp_Stem(QByteArray(255, 'a'), 255), Save_Temp_Stem(QByteArray(254, 'a') + 'b', 255));
}

TEST(File_Save, Removes_Only_Its_Own_Strays_Of_That_Target)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("bank.bin"), "old");
    const QStringList others = {QStringLiteral("bank.bin.backup"), QStringLiteral("bank.bin.tmp-backup00"),
                                QStringLiteral("bank.bin.tmp-0123abc"), QStringLiteral("bank.bin.tmp-0123abcd0"),
                                QStringLiteral("other.bin.tmp-0123abcd")};
    for (const QString &other : others)
        folder.Write(other, "keep");
    folder.Write(QStringLiteral("bank.bin.tmp-0123abcd"), "a save stopped before its rename");
    folder.Write(QStringLiteral("bank.bin.tmp-ffff0000"), "another");

    EXPECT_EQ(Save_File_Atomic(path, "new"), QString());
    QStringList expected = others;
    expected << QStringLiteral("bank.bin");
    expected.sort();
    EXPECT_EQ(Entries(folder), expected);
}

TEST(File_Save, Keeps_The_Rights_Of_The_File_It_Replaces)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("Tessera.xml"), "old");
#ifdef _WIN32
    // Windows files carry no mode bits: a file that may be written stays one that may be written.
    const QFile::Permissions before = QFile::permissions(path);
    EXPECT_EQ(Save_File_Atomic(path, "new"), QString());
    EXPECT_EQ(QFile::permissions(path), before);
    EXPECT_TRUE(QFile::permissions(path).testFlag(QFile::WriteOwner));
#else
    ::chmod(QFile::encodeName(path).constData(), 0640);
    EXPECT_EQ(Save_File_Atomic(path, "new"), QString());
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
}

TEST(File_Save, Xml_Has_No_Declaration_And_No_Indentation)
{
    pugi::xml_document doc;
    doc.append_child("Root").append_child("A").text().set("1");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    EXPECT_EQ(Xml_To_Bytes(doc), "<Root><A>1</A></Root><!--SW_VERSION = 1.201-->");
}

TEST(File_Save, Xml_Writes_A_Carriage_Return_As_A_Reference)
{
    pugi::xml_document doc;
    doc.append_child("Root").text().set("a\rb\r\nc");
    EXPECT_EQ(Xml_To_Bytes(doc), "<Root>a&#13;b&#13;\nc</Root>");
}

} // namespace
