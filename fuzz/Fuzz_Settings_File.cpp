// The settings file: what is read, written back and read again must give the same values, and
// the two names that become paths must be plain names.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "platform/Plain_Name.h"
#include "shell/Settings_File.h"

namespace {

// Percent-encoding keeps the message in plain ASCII and makes spaces and control characters
// visible: the text a b is shown as "a%20b".
std::string Quoted(const QString &text)
{
    return '"' + QString::fromLatin1(text.toUtf8().toPercentEncoding()).toStdString() + '"';
}

} // namespace

void Fuzz_Settings_File(const std::uint8_t *data, std::size_t size)
{
    // Both states are kept from one input to the next, so each reading starts on a state that has
    // been used before.
    static Runtime_State first;
    static Runtime_State second;
    Read_Settings(first, Fuzz_Write_Scratch(QStringLiteral("Tessera.xml"), Fuzz_Bytes(data, size)));
    // An empty project name is accepted outright; the language name below has no such exception.
    FUZZ_CHECK(first.Project_Name.isEmpty() || Is_Plain_Name(first.Project_Name),
               "a project name that is no plain name");
    FUZZ_CHECK(Is_Plain_Name(first.Language_Name), "a language name that is no plain name");

    // A second file name keeps the input as it was, and the second reading sees only what
    // Save_Setting wrote.
    const QString written = Fuzz_Scratch_Folder() + QStringLiteral("/Written.xml");
    const QString reason = Save_Setting(first, written);
    FUZZ_REQUIRE(reason.isEmpty(), "the settings cannot be written: " + Fuzz_Text(reason));
    Read_Settings(second, written);
    // The texts are compared one by one and quoted in the message, since a difference may be a
    // character that does not show.
    FUZZ_CHECK(second.Project_Name == first.Project_Name,
               "projectname reads back as another text: " + Quoted(first.Project_Name) + " " +
                   Quoted(second.Project_Name));
    FUZZ_CHECK(second.Last_IP_Address == first.Last_IP_Address,
               "ipaddress reads back as another text: " + Quoted(first.Last_IP_Address) + " " +
                   Quoted(second.Last_IP_Address));
    FUZZ_CHECK(second.Language_Name == first.Language_Name,
               "language reads back as another text: " + Quoted(first.Language_Name) + " " +
                   Quoted(second.Language_Name));
    // The four flags share one check, so its message does not tell which of them changed.
    FUZZ_CHECK(second.Enable_Internet == first.Enable_Internet && second.Enable_Update == first.Enable_Update &&
                   second.Enable_Jump_Field_Tables == first.Enable_Jump_Field_Tables &&
                   second.Double_Click_Auto_Size == first.Double_Click_Auto_Size,
               "a flag reads back otherwise");
}
