// A table's spreadsheet file taken out of a configuration whose files leave attributes out, and
// put back: what was left out stays out or comes back as what it meant, in the table and in every
// other table of its file, so the image stays the same.
#include "config/Table_Csv_Files.h"

#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"

#include "Temp_Folder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Config;

// Each file holds rows that lack every attribute they may lack.
void Write_Sparse_Configuration(const Temp_Folder &folder)
{
    folder.Write(QStringLiteral("DALI_Access.xml"),
                 "<DALI_Access><DALI_ID_DEVICE_3>1</DALI_ID_DEVICE_3>"
                 "<DALI_ID_DEVICE_5_MIN_MAN_VALUE>1</DALI_ID_DEVICE_5_MIN_MAN_VALUE>"
                 "<DALI_ID_DEVICE_7>1</DALI_ID_DEVICE_7>"
                 "<DALI_ID_DEVICE_7_DIMMING_MODE>Start Break</DALI_ID_DEVICE_7_DIMMING_MODE>"
                 "</DALI_Access><!--SW_VERSION = 1.201-->");
    folder.Write(QStringLiteral("DALI2_Access.xml"),
                 "<DALI2_Access><DALI2_Functions_Rules>"
                 "<row Function=\"Toggle\" Condition=\"No Condition\"/>"
                 "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\"/>"
                 "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
                 "<row DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Function=\"1 - Toggle\"/>"
                 "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Push Button\" Function=\"2\" NumBytes=\"2\"/>"
                 "</DALI2_SetAccess_Rules></DALI2_Access><!--SW_VERSION = 1.201-->");
    // Without Enable a rule is taken; without Swap it is not swapped.
    folder.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"),
                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                 "<row IP_Address=\"127.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
                 "NPoint=\"2\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Mnemonic=\"a\"/>"
                 "</Modbus_Read><Modbus_Write>"
                 "<row IP_Address=\"127.0.0.1\" Port=\"502\" Slave_ID=\"2\" Type=\"Coil Status\" Address=\"4\" "
                 "NPoint=\"3\" PollTime=\"0\" OnChange=\"N\" MaxError=\"3\" Position=\"8\" Bit=\"1\" Mnemonic=\"b\"/>"
                 "<row IP_Address=\"127.0.0.1\" Port=\"502\" Slave_ID=\"3\" Type=\"Holding Register\" Address=\"4\" "
                 "NPoint=\"1\" PollTime=\"10\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"0\" Position=\"20\" Bit=\"0\" "
                 "Mnemonic=\"c\"/>"
                 "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->");
}

// The table that shares the file with table, if any.
std::optional<Csv_Table> Other_Table(Csv_Table table)
{
    switch (table) {
    case Csv_Table::DALI2_Rules:
        return Csv_Table::DALI2_Functions;
    case Csv_Table::DALI2_Functions:
        return Csv_Table::DALI2_Rules;
    case Csv_Table::Modbus_Read:
        return Csv_Table::Modbus_Write;
    case Csv_Table::Modbus_Write:
        return Csv_Table::Modbus_Read;
    case Csv_Table::Devices:
        break;
    }
    return std::nullopt;
}

// The rows as text: a left-out attribute as "-", a present one quoted.
std::string Shown(const std::vector<Csv_Cells> &rows)
{
    std::string out;
    for (const Csv_Cells &row : rows) {
        for (const Text_Cell &cell : row)
            out += cell.Present ? '"' + cell.Text + "\" " : std::string("- ");
        out += '\n';
    }
    return out;
}

QByteArray Image_Of(const QString &folder)
{
    Image_Compiler compiler;
    EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString());
    return compiler.Image();
}

TEST(Table_Csv_Files, Every_Table_Exported_And_Imported_Over_A_Sparse_File_Keeps_The_Image)
{
    const UI_Texts texts;
    for (const Csv_Table_Info &info : Csv_Tables()) {
        SCOPED_TRACE(std::string(info.Name));
        const Temp_Folder folder;
        Write_Sparse_Configuration(folder);
        const QByteArray image = Image_Of(folder.Path());
        ASSERT_FALSE(image.isEmpty());

        Table_File file;
        ASSERT_TRUE(Read_Table_File(folder.Path(), info.Table, file));
        const std::vector<Csv_Cells> before = Table_File_Rows(file);
        const std::string csv = Export_Table_Csv(info.Table, before);
        const Csv_Import import = Import_Table_Csv(info.Table, csv, texts, QStringLiteral("table.csv"));
        ASSERT_TRUE(import.Errors.isEmpty()) << import.Errors.front().Message.toStdString();
        Put_Table_File_Rows(file, import.Rows);
        ASSERT_EQ(Write_Table_File(file), QString());

        EXPECT_EQ(Image_Of(folder.Path()), image) << folder.Read(QString::fromUtf8(info.File)).toStdString();
        // The other table of the file is written back as it was read.
        if (const std::optional<Csv_Table> other = Other_Table(info.Table)) {
            Table_File before_file;
            const Temp_Folder original;
            Write_Sparse_Configuration(original);
            ASSERT_TRUE(Read_Table_File(original.Path(), *other, before_file));
            Table_File after_file;
            ASSERT_TRUE(Read_Table_File(folder.Path(), *other, after_file));
            // A left-out attribute may come back as the text it means (a write rule's OnCMD as "N").
            EXPECT_EQ(Export_Table_Csv(*other, Table_File_Rows(after_file)),
                      Export_Table_Csv(*other, Table_File_Rows(before_file)))
                << Shown(Table_File_Rows(after_file)) << Shown(Table_File_Rows(before_file));
        }
    }
}

} // namespace
