/*
 * Turns the rows of the Modbus rules file into the image's rule records. The file is read once
 * into row views, and a problem of the file as a whole stops the work before a row is looked at.
 * Then the read table's rows and after them the write table's are taken one by one into
 * consecutive records. The number of records goes into the parameter block last, so a stop on the
 * way leaves that count unwritten.
 */
#include "image/Compile_Modbus.h"

#include "common/Xml_File.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"

namespace Image::Compiling {

// The loop below measures the table by the image's limit, while the message for too many rules
// comes from the configuration's side, so both must be one number.
static_assert(Config::Modbus_Records == Modbus_Rule_Records);

QString Compile_Modbus_Rules(Image_Tables &tables, const QString &path, Xml_File &xml, Config::Modbus_Rules_View &data)
{
    const File_Report report = Config::Read_Modbus_Rules(path, data, xml);
    if (report.Outcome == Xml_Outcome::Missing)
        return {};
    if (QString stop = Config::Modbus_File_Stop(report); !stop.isEmpty())
        return stop;

    // Read and write rules share one run of records: the write rules follow the read rules.
    std::size_t count = 0;
    for (Config::Modbus_Table table : {Config::Modbus_Table::Read, Config::Modbus_Table::Write}) {
        const std::vector<Config::Modbus_Row_View> &rows = data.Rows(table);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Config::Modbus_Rule_Reading reading = Config::Read_Modbus_Rule(table, rows[i]);
            // A row that is not taken uses no record: with row 1 passed over, row 2 fills record
            // 0, yet a message still names it row 2.
            if (!reading.Taken)
                continue;
            // Tested before the row's own stop and before the write into the table, so rows that
            // are not taken may follow a full table.
            if (count == Modbus_Rule_Records)
                return Config::Modbus_Too_Many_Message();
            if (reading.Stop != Config::Modbus_Stop::None)
                return Config::Modbus_Stop_Message(table, int(i + 1), rows[i], reading);
            const Config::Modbus_Rule_Value &v = reading.Value;
            Modbus_Rule &r = tables.Modbus[count++];
            r.Position = v.Position;
            r.Bit = v.Bit;
            r.PollTime = v.PollTime;
            r.Slave_ID = v.Slave_ID;
            r.Function_Code = v.Function_Code;
            r.Address = v.Address;
            r.NPoint = v.NPoint;
            r.Port = v.Port;
            r.IP_Address = v.IP_Address;
            r.MaxError = v.MaxError;
            // Not read from the file but derived from function code and point count; the image
            // diff calculates it the same way to tell a count that does not fit.
            r.Byte_Count = Config::Modbus_Vocabulary::Byte_Count(v.Function_Code, v.NPoint);
            r.Flags = v.Swap ? Config::Modbus_Vocabulary::Swap_Flag : 0;
        }
    }
    tables.Par.Put_U32(Par::Modbus_Rule_Count, count);
    return {};
}

} // namespace Image::Compiling
