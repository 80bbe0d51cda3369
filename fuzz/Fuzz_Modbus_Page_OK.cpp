// What the Modbus TCP Master page's OK accepts, the compiler compiles, each rule to what the page
// shows: the rules whose Enable box is checked, in table order, with the numbers, the address and
// the Type entry their cells show and the Swap box.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "image/Image_Compiler.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QDir>
#include <QFile>

namespace {

// The function codes of the page's Type lists, entry by entry, for one point and for more.
struct Codes
{
    // Used when NPoint is exactly 1; any other count takes More. Write entry 0 gives 5 for one
    // point and 15 for eight.
    int One;
    int More;
};
// Indexed by the position of the Type text in the page's list, so the order here must follow that
// list's entries, separately for reads and writes.
const Codes Read_Codes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
const Codes Write_Codes[] = {{5, 15}, {6, 16}};

} // namespace

void Fuzz_Modbus_Page_OK(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    // Static, so the same tables and XML object serve each input of the process. That is why
    // Prepare_Table runs before Fill_Table on every call.
    static Rule_Table tables[2];
    static Xml_File xml;
    // The lambda runs on the first call only, so the tables are defined once however many inputs
    // follow.
    static const bool ready = [] {
        Modbus::Define_Table(tables[0], Modbus::Table_Kind::Read, texts);
        Modbus::Define_Table(tables[1], Modbus::Table_Kind::Write, texts);
        return true;
    }();
    (void)ready;
    static const QString folder = [] {
        const QString path = Fuzz_Scratch_Folder() + QStringLiteral("/page_ok");
        QDir().mkpath(path);
        return path;
    }();

    Config::Modbus_Rules_Data file;
    // The result is not looked at: whatever the reader put in file goes into the tables, and the
    // page's own checks decide below whether it goes further.
    Config::Read_Modbus_Rules_Bytes(Fuzz_Bytes(data, size), QStringLiteral("ModbusTCPM_SetAccess.xml"), file, xml);
    for (int t = 0; t < 2; ++t) {
        Modbus::Prepare_Table(tables[t]);
        Modbus::Fill_Table(tables[t], t == 0 ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write,
                           t == 0 ? file.Read : file.Write);
    }
    if (Modbus::Controllo_dati(tables[0], tables[1], texts))
        return; // OK refuses: nothing is saved

    {
        // The enclosing braces end the life of out before the compiler starts. Its destructor
        // closes the file, which puts the buffered bytes where Compile_Image can read them.
        QFile out(folder + QStringLiteral("/ModbusTCPM_SetAccess.xml"));
        FUZZ_REQUIRE(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file cannot be written");
        out.write(Config::Modbus_Rules_Bytes(Modbus::Tables_Data(tables[0], tables[1])));
    }
    Image_Compiler compiler;
    const QString error = compiler.Compile_Image(Image_Sources::In_Folder(folder));
    FUZZ_REQUIRE(error.isEmpty(), "the page's OK accepts what stops the compilation: " + Fuzz_Text(error));

    // Runs on across both tables without a reset, as the image holds the read rules first and the
    // write rules after them. With read rows 1 and 3 and write row 1 checked, these are records 0,
    // 1 and 2.
    std::size_t record = 0;
    for (int t = 0; t < 2; ++t) {
        const Rule_Table &table = tables[t];
        const Modbus::Layout &l = Modbus::Layout_Of(t == 0 ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write);
        const int rows = Content_Row_Count(table, Modbus::Key_Column);
        for (int row = 1; row <= rows; ++row) {
            if (!table.Is_Checked(l.Enable, row))
                continue;
            const std::string where = (t == 0 ? "read row " : "write row ") + std::to_string(row) + ": ";
            // Must come before the access below, which uses record as an index.
            FUZZ_REQUIRE(record < Image::Modbus_Rule_Records, where + "beyond the image");
            const Image::Modbus_Rule &r = compiler.Tables().Modbus[record++];
            // A cell that is no integer gives -1.
            const auto number = [&](int column) { return Read_Integer_Text(table.Cell(column, row), -1); };
            const QString type = table.Cell(l.Type, row);
            const QStringList &entries = table.Column(l.Type).Entries;
            // The text is matched without regard to case, and entry stays -1 when nothing matches,
            // which the check below stops before it can index the code tables.
            int entry = -1;
            for (int i = 0; i < entries.size(); ++i)
                if (entries[i].compare(type, Qt::CaseInsensitive) == 0)
                    entry = i;
            FUZZ_REQUIRE(entry >= 0, where + "OK accepts a Type that is no entry of the list");
            const Codes &codes = (t == 0 ? Read_Codes : Write_Codes)[entry];
            const qint64 npoint = number(l.NPoint);
            const std::optional<IP_Parts> ip = Read_IP_Address(table.Cell(l.IP_Address, row));
            FUZZ_REQUIRE(ip.has_value(), where + "OK accepts an address that is none");
            const std::uint32_t address =
                std::uint32_t((*ip)[0]) << 24 | std::uint32_t((*ip)[1]) << 16 | std::uint32_t((*ip)[2]) << 8 | (*ip)[3];
            // True for the types with codes 1 and 2 in the read table and 5 or 15 in the write
            // table, which address single bits; the others address registers.
            const bool bits = entry == 0 || (t == 0 && entry == 1);
            // A blank Bit cell stands for 0 only with a register type. With a bit type it is read
            // like other cells and gives -1.
            const qint64 bit = table.Cell(l.Bit, row).trimmed().isEmpty() && !bits ? 0 : number(l.Bit);
            FUZZ_CHECK(r.Function_Code == (npoint == 1 ? codes.One : codes.More), where + "another function code");
            FUZZ_CHECK(r.IP_Address == address, where + "another address");
            FUZZ_CHECK(r.Port == number(l.Port), where + "another port");
            FUZZ_CHECK(r.Slave_ID == number(l.Slave_ID), where + "another slave");
            FUZZ_CHECK(r.Address == number(l.Address), where + "another data address");
            FUZZ_CHECK(r.NPoint == npoint, where + "another number of points");
            FUZZ_CHECK(r.PollTime == number(l.PollTime), where + "another poll time");
            FUZZ_CHECK(r.MaxError == number(l.MaxError), where + "another max error");
            FUZZ_CHECK(r.Position == number(l.Position), where + "another position");
            FUZZ_CHECK(r.Bit == bit, where + "another start bit");
            FUZZ_CHECK(((r.Flags & Config::Modbus_Vocabulary::Swap_Flag) != 0) == table.Is_Checked(l.Swap, row),
                       where + "another swap");
        }
    }
    // The loop looks only at records that have a checked row, so surplus rules in the image would
    // go unnoticed without comparing the count.
    FUZZ_CHECK(compiler.Tables().Par.U32(Image::Par::Modbus_Rule_Count) == record,
               "the image takes other rules than the page shows checked");
}
