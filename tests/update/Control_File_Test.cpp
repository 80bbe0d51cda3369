/*
 * Compares the XML control file built from an update request with an expected text, byte by byte.
 * The helpers assemble that text from the inside out: a path becomes UTF-8 bytes, one operation is
 * filled in around it, and the operations are wrapped in the fixed header and footer. The tests
 * then run the code on a temporary folder that plays the program folder and read the result back
 * from there. An empty returned text counts as success, any other text as the reason for a
 * failure. The last test replaces the file write function, which is shared state, and has to
 * withdraw the replacement itself.
 */
#include "update/Control_File.h"

#include "platform/File_Save.h"

#include "Temp_Folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Gives the path with the platform's separators but does not escape it for XML. A caller whose
// path holds markup characters has to escape the result before it goes into an operation.
QByteArray Native(const QString &path)
{
    return QDir::toNativeSeparators(path).toUtf8();
}

// One operation as the tool reads it; the arguments are the texts that differ.
QByteArray Operation(const QByteArray &file, const QByteArray &start, const QByteArray &bank,
                     const QByteArray &read_back, const QByteArray &write_css, const QByteArray &address_css,
                     const QByteArray &go_to_app)
{
    // The pieces are appended in the order the elements must have in the file, with no white space
    // between them. Since the comparison is byte for byte, a swapped element or an added line
    // break fails the test.
    QByteArray out("<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
                   "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address/><Ope_Port>2008</Ope_Port>"
                   "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory><Ope_FileName>");
    out.append(file).append("</Ope_FileName><Ope_Start_Address>").append(start);
    out.append("</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>").append(bank);
    out.append("</Ope_Bank_Type><Ope_Read_Back>").append(read_back);
    out.append("</Ope_Read_Back><Ope_Write_CSS>").append(write_css);
    out.append("</Ope_Write_CSS><Ope_Address_CSS>").append(address_css);
    out.append("</Ope_Address_CSS><Ope_Command_CSS>0x0B</Ope_Command_CSS><Ope_GoToApp_After>").append(go_to_app);
    out.append("</Ope_GoToApp_After></Operation>");
    return out;
}

QByteArray Firmware_Operation(const QByteArray &file, const char *read_back, const char *go_to_app)
{
    // Only the read-back flag and the return to the application vary for firmware. The latter is
    // "0" when a configuration operation follows and "1" when the firmware operation stands alone.
    return Operation(file, "0x8000", "1", read_back, "1", "0x78100", go_to_app);
}

QByteArray Configuration_Operation(const QByteArray &file, const char *read_back)
{
    // The return to the application is fixed at "1" because a configuration operation is the last
    // one in each case that has it.
    return Operation(file, "0x5E000", "2", read_back, "0", "0x50100", "1");
}

QByteArray Control_File_With(const QByteArray &operations)
{
    // The operations go in as they are given, so two of them are simply joined by the caller, and
    // their order there is the order expected in the file.
    QByteArray out("<Field_Loader><Version>1000</Version><Title>Velmor - KQ30417 Field Loader</Title>"
                   "<IP_Address_Dev>127.0.0.1</IP_Address_Dev><Application_Port>10000</Application_Port>"
                   "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
                   "<Address_Protection>0x78000</Address_Protection><Protections><Protection>0x5A3</Protection>"
                   "</Protections><Operations>");
    out.append(operations).append("</Operations></Field_Loader>");
    return out;
}

} // namespace

TEST(Control_File, Each_Option_Byte_For_Byte)
{
    const Temp_Folder folder;
    // The test creates neither MASTER nor the project folder below this one: their paths matter
    // only as text in the control file.
    const QString program = folder.Path();
    const QString master = program + QStringLiteral("/MASTER");
    // A name with markup characters: the path stays one well-formed text.
    const QString project = program + QStringLiteral("/PROJECTS/Plant & <Co>");
    const QByteArray firmware = Native(master + QStringLiteral("/Fwi30417.sim"));
    // The ampersand has to be replaced first. Done later, it would also change the ampersands that
    // the other two replacements insert, and the expected path would be escaped twice.
    const QByteArray image = Native(project + QStringLiteral("/bin/bank.bin"))
                                 .replace("&", "&amp;")
                                 .replace("<", "&lt;")
                                 .replace(">", "&gt;");

    const struct Case
    {
        const char *name;
        // Option 0 expects both operations, 1 the firmware alone and 2 the configuration alone.
        int option;
        bool read_back;
        QByteArray operations;
    } cases[] = {
        {"firmware + configuration: firmware first, only the last goes back to the application", 0, true,
         Firmware_Operation(firmware, "1", "0") + Configuration_Operation(image, "1")},
        {"firmware alone goes back to the application", 1, true, Firmware_Operation(firmware, "1", "1")},
        {"configuration alone, without read-back", 2, false, Configuration_Operation(image, "0")},
        {"firmware + configuration without read-back", 0, false,
         Firmware_Operation(firmware, "0", "0") + Configuration_Operation(image, "0")},
    };
    // All cases write into the same folder, so from the second one on an earlier, different file
    // is already there. The second expected text is shorter than the first, so leftover bytes at
    // the end would show up.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Update_Request request{QStringLiteral("127.0.0.1"), c.option, c.read_back};
        EXPECT_EQ(Compile_XML_Parameter(request, program, master, project), QString());
        // The whole file, replacing the one before it.
        EXPECT_EQ(folder.Read(QStringLiteral("Field_Loader.xml")).toStdString(),
                  Control_File_With(c.operations).toStdString());
    }
}

TEST(Control_File, Paths_Are_Absolute_Even_From_Relative_Folders)
{
    const QString master = QStringLiteral("MASTER");
    // Option 1 needs only the firmware path, so the project folder can stay empty. The bytes are
    // built in memory and no file is read back here.
    const QByteArray bytes = Control_File_Bytes({QStringLiteral("127.0.0.1"), 1, true}, master, QString());
    const QByteArray expected = "<Ope_FileName>" +
                                Native(QDir::current().absoluteFilePath(QStringLiteral("MASTER/Fwi30417.sim"))) +
                                "</Ope_FileName>";
    EXPECT_TRUE(bytes.contains(expected)) << bytes.toStdString();
}

TEST(Control_File, A_Failed_Write_Gives_The_Reason_And_Leaves_No_File)
{
    const Temp_Folder folder;
    // The folder is named but never created, so there is nowhere to put the file.
    const QString missing = folder.File(QStringLiteral("no such folder"));
    const QString reason = Compile_XML_Parameter({QStringLiteral("127.0.0.1"), 0, true}, missing,
                                                 missing + QStringLiteral("/MASTER"), missing);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Control_File_Path(missing)));
    // The check above asks Control_File_Path itself where to look. This one pins the file name it
    // gives, so a wrong name cannot pass unnoticed.
    EXPECT_EQ(QFileInfo(Control_File_Path(folder.Path())).fileName(), QStringLiteral("Field_Loader.xml"));
}

namespace {

// Takes the place of the system write and fails at its first call, without taking a single byte.
std::ptrdiff_t Write_To_Full_Disk(int, const void *, std::size_t)
{
    // The reason expected in the test below is the system's text for this error number, so it has
    // to be set before the failure is returned.
    errno = ENOSPC;
    return -1;
}

} // namespace

// The tool must never find half a control file, nor one of an earlier update that looks new: a
// write that fails says why and leaves the earlier file whole.
TEST(Control_File, A_Write_That_Fails_Midway_Is_Reported_And_Keeps_The_Earlier_File)
{
    const Temp_Folder folder;
    const QString program = folder.Path();
    const Update_Request request{QStringLiteral("127.0.0.1"), 0, true};
    // Written before the failing function is installed. The test stops here on failure, because
    // without an earlier file there is nothing to keep.
    ASSERT_EQ(Compile_XML_Parameter(request, program, program + QStringLiteral("/MASTER"), program), QString());
    const QByteArray earlier = folder.Read(QStringLiteral("Field_Loader.xml"));
    ASSERT_FALSE(earlier.isEmpty());

    Set_File_Write_Function(Write_To_Full_Disk);
    // This request differs from the first in option and read-back, so its content would differ
    // too, and a replaced file could not be mistaken for the earlier one.
    const QString reason = Compile_XML_Parameter({QStringLiteral("127.0.0.1"), 2, false}, program,
                                                 program + QStringLiteral("/MASTER"), program);
    // Withdrawn before the checks and with no assertion in between that could leave the test
    // early. Otherwise later writes in this executable would meet the failing function as well.
    Set_File_Write_Function(nullptr);
    EXPECT_TRUE(reason.contains(QStringLiteral("No space left on device"))) << reason.toStdString();
    EXPECT_EQ(folder.Read(QStringLiteral("Field_Loader.xml")), earlier);
    // Hidden files are listed too, so a temporary file left behind by the failed write is caught
    // even if its name starts with a dot.
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Field_Loader.xml")});
}
