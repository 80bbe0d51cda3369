/*
 * Runs the shared configuration checks over both tables and turns the first problem of Error level
 * into a table, row and column the page can select.
 */
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"

#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"

namespace Modbus {

std::optional<Check_Failure> Controllo_dati(const Rule_Table &read, const Rule_Table &write, const UI_Texts &texts,
                                            int nbyte_in, int nbyte_out)
{
    const Config::Problems problems = Config::Check_Modbus_Rules(Tables_Data(read, write), texts, nbyte_in, nbyte_out);
    for (const Config::Problem &p : problems) {
        // Problems of another level do not count as a failure.
        if (p.Level != Config::Severity::Error)
            continue;
        const Table_Kind kind =
            p.Table == QLatin1String(Config::Modbus_Vocabulary::Read_Section) ? Table_Kind::Read : Table_Kind::Write;
        // Stays the key column when the problem names no known attribute, so there is a cell to go
        // to.
        int column = Key_Column;
        for (std::size_t a = 0; a < Config::Modbus_Attribute::Count; ++a)
            if (p.Column == QLatin1String(Config::Modbus_Vocabulary::Attribute_Name[a]))
                column = Column_Of(kind, a);
        return Check_Failure{kind, p.Row, column, p.Text_Number, p.Message};
    }
    return std::nullopt;
}

} // namespace Modbus
