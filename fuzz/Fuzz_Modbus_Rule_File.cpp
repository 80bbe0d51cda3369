// ModbusTCPM_SetAccess.xml through the Modbus TCP Master page, without its windows: read as the page
// reads it, OK pressed without an edit. Whatever the page saves without a question must give the
// same image as the file it read, and read back whole to the same tables.
#include "Fuzz_Check.h"
#include "Fuzz_Pages.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "config/Modbus_Rules_File.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QDir>
#include <QFile>

namespace {

// Both rule tables of the page, with the texts they are defined from. The target keeps two of
// these for the whole run: one filled from the input, one from the file saved out of it.
struct Modbus_Page_Tables
{
    Modbus_Page_Tables()
    {
        Modbus::Define_Table(read, Modbus::Table_Kind::Read, texts);
        Modbus::Define_Table(write, Modbus::Table_Kind::Write, texts);
    }
    // The same tables take one input after another, so both are prepared anew before they are
    // filled.
    void Load(const Config::Modbus_Rules_Data &data)
    {
        Modbus::Prepare_Table(read);
        Modbus::Prepare_Table(write);
        Modbus::Fill_Table(read, Modbus::Table_Kind::Read, data.Read);
        Modbus::Fill_Table(write, Modbus::Table_Kind::Write, data.Write);
    }
    // Declared before the tables, so it is built before them and destroyed after them.
    UI_Texts texts;
    Rule_Table read;
    Rule_Table write;
};

// A folder that is already there is kept, since mkpath succeeds on it.
QString Folder(const QString &name)
{
    const QString folder = Fuzz_Scratch_Folder() + u'/' + name;
    QDir().mkpath(folder);
    return folder;
}

// The name is fixed, so each input replaces the file of the one before and the folder holds one
// version of the rules.
void Put(const QString &folder, const QByteArray &bytes)
{
    QFile file(folder + QStringLiteral("/ModbusTCPM_SetAccess.xml"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

void Fuzz_Modbus_Rule_File(const std::uint8_t *data, std::size_t size)
{
    static Modbus_Page_Tables page;
    static Modbus_Page_Tables again;
    static Xml_File xml;
    static const QString before_folder = Folder(QStringLiteral("before"));
    static const QString after_folder = Folder(QStringLiteral("after"));

    const QByteArray bytes = Fuzz_Bytes(data, size);
    Config::Modbus_Rules_Data file;
    const File_Report report =
        Config::Read_Modbus_Rules_Bytes(bytes, QStringLiteral("ModbusTCPM_SetAccess.xml"), file, xml);
    page.Load(file);
    // What OK would write: the tables turned back into data. Where it differs from file, the way
    // through the page has changed something.
    const Config::Modbus_Rules_Data unedited = Modbus::Tables_Data(page.read, page.write);
    const QStringList losses = Modbus::Losses_On_Save(report, file, unedited);
    // Fails only when the report is not whole and the list of losses is empty, that is, when the
    // page would save without a word.
    FUZZ_CHECK(report.Whole() || !losses.isEmpty(), "a file not read whole is saved without a question");

    // OK saves only what passes the checks; without a question it must not change the image.
    if (Modbus::Controllo_dati(page.read, page.write, page.texts))
        return;
    const QByteArray saved = Config::Modbus_Rules_Bytes(unedited);
    // With losses the page asks first, and the image may then differ. The read-back further down
    // is checked either way.
    if (losses.isEmpty()) {
        Put(before_folder, bytes);
        Put(after_folder, saved);
        Image_Compiler before;
        Image_Compiler after;
        const QString before_error = before.Compile_Image(Image_Sources::In_Folder(before_folder));
        const QString after_error = after.Compile_Image(Image_Sources::In_Folder(after_folder));
        // Only success or failure is compared: two compilations that both fail pass here even when
        // their messages differ.
        FUZZ_CHECK(before_error.isEmpty() == after_error.isEmpty(),
                   "OK without an edit or a question changes whether the image compiles: " + Fuzz_Text(before_error) +
                       " / " + Fuzz_Text(after_error));
        FUZZ_CHECK(before.Image() == after.Image(), "OK without an edit or a question changes the image");
    }

    // The saved file reads back whole, to the same tables.
    Config::Modbus_Rules_Data back;
    const File_Report back_report =
        Config::Read_Modbus_Rules_Bytes(saved, QStringLiteral("ModbusTCPM_SetAccess.xml"), back, xml);
    FUZZ_REQUIRE(back_report.Whole(),
                 "a saved file is not read whole: " + Fuzz_Text(back_report.Findings.value(0).Text));
    // Compared with unedited and not with file, because file may hold what the tables did not take
    // over.
    FUZZ_CHECK(back == unedited, "a saved file reads back to other rules");
    again.Load(back);
    // The first entry spells out std::tuple and so sets the element type; the second is converted
    // to it.
    for (const auto &[a, b, name] :
         {std::tuple{&page.read, &again.read, "read"}, {&page.write, &again.write, "write"}}) {
        // The rows are counted in the table filled from the input, by its key column, so the
        // comparison ends with its content.
        const int rows = Content_Row_Count(*a, Modbus::Key_Column);
        const std::string difference = Table_Difference(*a, *b, rows);
        FUZZ_CHECK(difference.empty(), std::string(name) + " rules read back otherwise: " + difference);
    }
}
