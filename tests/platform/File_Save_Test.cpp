#include "platform/File_Save.h"

#include "Temp_Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(File_Save, Writes_Whole_File_And_Replaces_The_Old_One)
{
    Temp_Folder folder;
    // The old content is longer than the new on purpose: writing "new" over its start without
    // cutting the file would leave the old tail behind.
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
    // Kept across calls and not reset: an odd call writes up to 3 bytes, an even one fails. In the
    // 100-byte save, call 1 puts 3 bytes into the file and call 2 reports the full disk. A second
    // save that began on an even call would fail at once.
    static int calls = 0;
    if (++calls % 2 == 1)
        return ::write(fd, data, size < 3 ? size : 3);
    // The text the test expects belongs to this errno value; -1 alone tells only that the write
    // failed.
    errno = ENOSPC;
    return -1;
}

// A write that takes one byte at a time, as a slow pipe or a signal may make it.
std::ptrdiff_t Write_One_Byte(int fd, const void *data, std::size_t size)
{
    return ::write(fd, data, size > 0 ? 1 : 0);
}

// The write function is shared by the whole process, so one left in place would reach the tests
// that follow. The destructor also runs when an ASSERT leaves the test early. Scopes do not nest:
// the end of an inner one sets null, not the outer function.
struct Write_Function_Scope
{
    explicit Write_Function_Scope(File_Write_Function function) { Set_File_Write_Function(function); }
    ~Write_Function_Scope() { Set_File_Write_Function(nullptr); }
};

// Hidden and system files are included so that a temporary file shows up whatever its name.
// Folders are not listed.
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

    // A short write is not an error. The save has to go on after each byte until all 8 of
    // "complete" are out.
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
    // Starts at a value that is no index, so the 1 expected below must have been set by the call:
    // it is the second file's place in the list, counted from 0.
    qsizetype failed = -1;
    {
        // The disk fills up on the second, larger file.
        const Write_Function_Scope full([](int fd, const void *data, std::size_t size) -> std::ptrdiff_t {
            // The size picks the file that fails: "new one" has 7 bytes and goes through, the 100
            // bytes of the second do not. The first file must keep its old content although its
            // own write worked.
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
    // '2' sorts before '_', hence DALI2 first. The extra parentheses keep the macro from splitting
    // the braced list at its comma.
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("DALI2_Access.xml"), QStringLiteral("DALI_Access.xml")}));

    EXPECT_EQ(Save_Files_Atomic({{first, "new one"}, {second, "new two"}}), QString());
    EXPECT_EQ(folder.Read(QStringLiteral("DALI_Access.xml")), "new one");
    EXPECT_EQ(folder.Read(QStringLiteral("DALI2_Access.xml")), "new two");
}

TEST(File_Save, Failures_Name_The_Systems_Reason)
{
    Temp_Folder folder;
    // A plain file, used below as if it were a folder.
    folder.Write(QStringLiteral("plain"), "x");
    // One more than the 255 bytes that common file systems allow for a name.
    const QString too_long = QString(256, u'n');
    EXPECT_EQ(Save_File_Atomic(folder.File(too_long), "x"), QStringLiteral("File name too long"));
    EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("missing/a.xml")), "x"),
              QStringLiteral("No such file or directory"));
    EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("plain/a.xml")), "x"), QStringLiteral("Not a directory"));
    if (::geteuid() != 0) { // root writes into a read-only folder all the same
        // Mode 0500, set next, leaves the folder readable and searchable but lets no file be
        // created in it.
        QDir().mkdir(folder.File(QStringLiteral("locked")));
        ::chmod(QFile::encodeName(folder.File(QStringLiteral("locked"))).constData(), 0500);
        EXPECT_EQ(Save_File_Atomic(folder.File(QStringLiteral("locked/a.xml")), "x"),
                  QStringLiteral("Permission denied"));
        ::chmod(QFile::encodeName(folder.File(QStringLiteral("locked"))).constData(), 0700);
    }
}

TEST(File_Save, A_Name_Near_The_Limit_Saves_Again_And_Again)
{
    Temp_Folder folder;
    const QString name = QString(255, u'a'); // the longest name: no room for a suffix beside it
    // From the second round on, the target with the longest name already exists and has to be
    // replaced.
    for (const char *content : {"first", "second", "third"}) {
        EXPECT_EQ(Save_File_Atomic(folder.File(name), content), QString()) << content;
        EXPECT_EQ(folder.Read(name), content);
    }
    EXPECT_EQ(Entries(folder), QStringList{name});
    // A temporary name adds 8 characters to the stem, so for a limit of 255 the stem may have at
    // most 247 bytes.
    EXPECT_LE(Save_Temp_Stem(QByteArray(255, 'a'), 255).size() + 8, 255);
    // These two names differ only in their last byte. Cutting them short would give both the same
    // stem, and a save of one could then take the other's temporary files for its own.
    EXPECT_NE(Save_Temp_Stem(QByteArray(255, 'a'), 255), Save_Temp_Stem(QByteArray(254, 'a') + 'b', 255));
}

TEST(File_Save, Removes_Only_Its_Own_Strays_Of_That_Target)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("bank.bin"), "old");
    // Near misses that must stay: no tmp mark, eight characters that are not all hex digits, seven
    // digits, nine digits, and the right pattern on another target.
    const QStringList others = {QStringLiteral("bank.bin.backup"), QStringLiteral("bank.bin.tmp-backup00"),
                                QStringLiteral("bank.bin.tmp-0123abc"), QStringLiteral("bank.bin.tmp-0123abcd0"),
                                QStringLiteral("other.bin.tmp-0123abcd")};
    for (const QString &other : others)
        folder.Write(other, "keep");
    // Exactly eight hex digits after the target's name and the tmp mark: both of these files go
    // with the next save.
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
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // A file renamed into place brings its own rights along, so the save has to carry 0640 over
    // from the old file.
    EXPECT_EQ(Save_File_Atomic(path, "new"), QString());
    struct stat info;
    // ASSERT, because info holds nothing usable when stat fails.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(File_Save, Xml_Has_No_Declaration_And_No_Indentation)
{
    pugi::xml_document doc;
    doc.append_child("Root").append_child("A").text().set("1");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    // The comparison is exact: pugixml's default output, with its declaration, line breaks and
    // tabs, would fail it.
    EXPECT_EQ(Xml_To_Bytes(doc), "<Root><A>1</A></Root><!--SW_VERSION = 1.201-->");
}

TEST(File_Save, Xml_Writes_A_Carriage_Return_As_A_Reference)
{
    pugi::xml_document doc;
    doc.append_child("Root").text().set("a\rb\r\nc");
    // An XML parser reads a raw \r or \r\n as \n, so a carriage return survives only as a
    // reference. The line feed stays as it is.
    EXPECT_EQ(Xml_To_Bytes(doc), "<Root>a&#13;b&#13;\nc</Root>");
}

// ---- Two files of one save across a crash ----

int Kill_At_Step = 0;

void Kill_At(int step)
{
    if (step == Kill_At_Step)
        ::raise(SIGKILL);
}

const QString One = QStringLiteral("DALI_Access.xml");
const QString Two = QStringLiteral("DALI2_Access.xml");

// A child process saves both files and is killed at the step: true when it was, false when the
// save ran to its end first.
bool Save_Killed_At(const Temp_Folder &folder, int step)
{
    const pid_t child = ::fork();
    if (child == 0) {
        Kill_At_Step = step;
        Set_Save_Step_Function(Kill_At);
        const QString reason =
            Save_Files_Atomic({{folder.File(One), "new one"}, {folder.File(Two), QByteArray(5000, 'n')}});
        ::_exit(reason.isEmpty() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return false;
}

struct Notice_Scope
{
    QStringList Texts;
    Notice_Scope()
    {
        Set_Save_Notice_Function([this](const QString &text) { Texts << text; });
    }
    ~Notice_Scope() { Set_Save_Notice_Function({}); }
};

// Killed at every step of the save, the folder is, after the next opening, all old or all new:
// all new from the last line of the journal on, with a notice when the opening finished the
// renames, and nothing but the two files is left.
TEST(File_Save, A_Kill_At_Any_Step_Leaves_Both_Files_Old_Or_Both_New)
{
    int killed = 0, found_old = 0, found_new = 0, finished = 0, undone = 0;
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE(step);
        Temp_Folder folder;
        folder.Write(One, "old one");
        folder.Write(Two, "old two");
        if (!Save_Killed_At(folder, step))
            break;
        ++killed;
        const Notice_Scope notices;
        const QString text = Finish_Stopped_Save(folder.Path());
        EXPECT_EQ(notices.Texts, text.isEmpty() ? QStringList() : QStringList{text});
        const QByteArray one = folder.Read(One), two = folder.Read(Two);
        const bool old_files = one == "old one" && two == "old two";
        const bool new_files = one == "new one" && two == QByteArray(5000, 'n');
        EXPECT_TRUE(old_files || new_files) << one.constData();
        found_old += old_files;
        found_new += new_files;
        if (text.contains(QStringLiteral("finished"))) {
            ++finished;
            EXPECT_TRUE(new_files);
            EXPECT_EQ(text, QStringLiteral("DALI_Access.xml and DALI2_Access.xml: a save that was stopped before its "
                                           "end has been finished; the files hold what was saved"));
        }
        if (text.contains(QStringLiteral("undone"))) {
            ++undone;
            EXPECT_TRUE(old_files);
        }
        EXPECT_FALSE(Entries(folder).contains(QString::fromLatin1(Save_Journal_Name)));
        EXPECT_EQ(Finish_Stopped_Save(folder.Path()), QString()); // once only
        // Temporary files that no journal named yet are strays that the next save removes.
        EXPECT_EQ(Save_Files_Atomic({{folder.File(One), "next"}, {folder.File(Two), "next"}}), QString());
        EXPECT_EQ(Entries(folder), (QStringList{Two, One}));
    }
    // Four steps for each temporary file, seven for the journal, one for each rename, two around
    // the journal's removal.
    EXPECT_EQ(killed, 4 * 2 + 7 + 2 + 2);
    EXPECT_EQ(found_old, 8 + 4); // until the journal's last line
    EXPECT_EQ(found_new, 3 + 2 + 2);
    EXPECT_EQ(finished, 3 + 1); // the journal whole, synced, its folder synced; one file renamed
    EXPECT_EQ(undone, 4);       // the journal made, its first line, and each line naming a file
    std::printf("kill test: %d kills, %d left old, %d left new, %d finished on opening, %d undone\n", killed, found_old,
                found_new, finished, undone);
}

// The journal of a real save cut at every length: torn, so stopped before any rename. The
// opening removes what the journal names and leaves both files as they were.
TEST(File_Save, A_Journal_Cut_At_Any_Length_Undoes_The_Save)
{
    Temp_Folder model;
    model.Write(One, "old one");
    model.Write(Two, "old two");
    Kill_At_Step = 0;
    ASSERT_TRUE(Save_Killed_At(model, 4 * 2 + 7)); // the journal synced with its folder, nothing renamed
    const QByteArray journal = model.Read(QString::fromLatin1(Save_Journal_Name));
    ASSERT_GT(journal.size(), 100);
    QStringList temps = Entries(model);
    temps.removeAll(One);
    temps.removeAll(Two);
    temps.removeAll(QString::fromLatin1(Save_Journal_Name));
    ASSERT_EQ(temps.size(), 2);

    for (qsizetype length = 0; length <= journal.size(); ++length) {
        SCOPED_TRACE(length);
        Temp_Folder folder;
        for (const QString &name : Entries(model))
            folder.Write(name, model.Read(name));
        folder.Write(QString::fromLatin1(Save_Journal_Name), journal.left(length));
        const QString text = Finish_Stopped_Save(folder.Path());
        if (length == journal.size()) {
            EXPECT_TRUE(text.contains(QStringLiteral("finished"))) << text.toStdString();
            EXPECT_EQ(folder.Read(One), "new one");
            EXPECT_EQ(Entries(folder), (QStringList{Two, One}));
            continue;
        }
        EXPECT_TRUE(text.endsWith(QStringLiteral("has been undone; the files hold what they held before")))
            << text.toStdString();
        EXPECT_EQ(folder.Read(One), "old one");
        EXPECT_EQ(folder.Read(Two), "old two");
        const QStringList left = Entries(folder);
        EXPECT_FALSE(left.contains(QString::fromLatin1(Save_Journal_Name)));
        // Each temporary file the journal names in a whole line is gone.
        const qsizetype named = journal.left(length).count('\n') - 1;
        EXPECT_EQ(left.size(), 2 + (named >= 2 ? 0 : named == 1 ? 1 : 2));
    }
}

// A journal whose file has had another save since (its temporary file removed as a stray): the
// files that could be are finished, and the notice names what is lost.
TEST(File_Save, A_Lost_New_Content_Is_Named_And_The_Rest_Finished)
{
    Temp_Folder folder;
    folder.Write(One, "old one");
    folder.Write(Two, "old two");
    ASSERT_TRUE(Save_Killed_At(folder, 4 * 2 + 7 + 1));                      // the first file renamed
    EXPECT_EQ(Save_File_Atomic(folder.File(Two), "saved apart"), QString()); // finishes first
    EXPECT_EQ(folder.Read(Two), "saved apart");

    Temp_Folder other;
    other.Write(One, "old one");
    other.Write(Two, "old two");
    ASSERT_TRUE(Save_Killed_At(other, 4 * 2 + 7 + 1));
    for (const QString &name : Entries(other))
        if (name.startsWith(Two + QStringLiteral(".tmp-")))
            QFile::remove(other.File(name));
    EXPECT_EQ(Finish_Stopped_Save(other.Path()),
              QStringLiteral("DALI_Access.xml and DALI2_Access.xml: a save that was stopped before its end could "
                             "not be finished: the new content of DALI2_Access.xml is lost; the other files hold "
                             "what was saved"));
    EXPECT_EQ(other.Read(One), "new one");
    EXPECT_EQ(other.Read(Two), "old two");
    EXPECT_EQ(Entries(other), (QStringList{Two, One}));
}

// ---- Targets that are not regular files ----

QByteArray Link_Text(const QString &link)
{
    char text[256];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return length < 0 ? QByteArray() : QByteArray(text, qsizetype(length));
}

// A symbolic link stays; its target, at the end of a chain of links, relative or not, gets the
// bytes through a temporary file beside it.
TEST(File_Save, A_Link_Is_Followed_To_Its_Target_And_Kept)
{
    Temp_Folder folder;
    QDir().mkdir(folder.File(QStringLiteral("shared")));
    folder.Write(QStringLiteral("shared/DALI_Access.xml"), "old");
    QDir().mkdir(folder.File(QStringLiteral("project")));
    const QString link = folder.File(QStringLiteral("project/DALI_Access.xml"));
    const QString middle = folder.File(QStringLiteral("project/middle"));
    ASSERT_EQ(::symlink("../shared/DALI_Access.xml", QFile::encodeName(middle).constData()), 0);
    ASSERT_EQ(::symlink("middle", QFile::encodeName(link).constData()), 0);
    ::chmod(QFile::encodeName(folder.File(QStringLiteral("shared/DALI_Access.xml"))).constData(), 0640);

    EXPECT_EQ(Save_Files_Atomic({{link, "new"}, {folder.File(QStringLiteral("project/DALI2_Access.xml")), "two"}}),
              QString());
    EXPECT_EQ(Link_Text(link), "middle");
    EXPECT_EQ(Link_Text(middle), "../shared/DALI_Access.xml");
    EXPECT_EQ(folder.Read(QStringLiteral("shared/DALI_Access.xml")), "new");
    EXPECT_EQ(QDir(folder.File(QStringLiteral("shared"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("DALI_Access.xml")});
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(link).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A link to nothing yet: the file is made where it points.
    const QString dangling = folder.File(QStringLiteral("project/bank.bin"));
    ASSERT_EQ(::symlink("../shared/bank.bin", QFile::encodeName(dangling).constData()), 0);
    EXPECT_EQ(Save_File_Atomic(dangling, "image"), QString());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(folder.Read(QStringLiteral("shared/bank.bin")), "image");

    // A loop of links is the system's reason.
    const QString loop = folder.File(QStringLiteral("project/loop"));
    ASSERT_EQ(::symlink("loop", QFile::encodeName(loop).constData()), 0);
    EXPECT_EQ(Save_File_Atomic(loop, "x"), QStringLiteral("Too many levels of symbolic links"));
}

// A device or a FIFO is written into, never replaced by a regular file.
TEST(File_Save, A_Device_Or_Fifo_Is_Written_Into)
{
    EXPECT_EQ(Save_File_Atomic(QStringLiteral("/dev/null"), "bytes"), QString());
    EXPECT_EQ(Save_File_Atomic(QStringLiteral("/dev/full"), "bytes"), QStringLiteral("No space left on device"));
    struct stat info;
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    Temp_Folder folder;
    const QString fifo = folder.File(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray data(200000, 'f'); // more than the pipe holds at once
    QByteArray got;
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            got = in.readAll();
    });
    EXPECT_EQ(Save_File_Atomic(fifo, data), QString());
    reader.join();
    EXPECT_EQ(got, data);
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("pipe")});
}

} // namespace
