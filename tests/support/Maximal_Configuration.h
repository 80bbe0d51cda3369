/*
 * Fills the three configuration tables to their row limits with generated values, and can save
 * them as the three XML files. The constructor does all the filling, so an object is complete once
 * made and Write only reads it. Values come from the row number by remainders, which makes each
 * run identical and lets a test work out what a given row must hold. Some cells depend on each
 * other, within a row or between the function and rule tables, and have to be changed together.
 */
#pragma once

#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "config/Modbus_Rules_File.h"

#include <QDir>
#include <QString>

#include <string>

// The largest configuration the pages accept: every table full, every rule valid, the free texts
// holding what spreadsheet programs like to break (formulas, separators, quotes, line breaks,
// blanks at the ends, letters beyond ASCII, leading zeros).
struct Maximal_Configuration
{
    Config::DALI_Access_Data Devices;
    Config::DALI2_Access_Data DALI2;
    Config::Modbus_Rules_Data Modbus;

    // Picks one of the 15 texts by remainder and adds the number when n divides by 3: 0 gives
    // "=1+1 0", 1 gives "-12.5", and 16 gives "-12.5" again, so the texts are not unique.
    static std::string Free_Text(std::size_t n)
    {
        static const char *const texts[] = {"=1+1",       "-12.5",        "+49 30 1234", "@home",  "'=quoted", "a,b;c",
                                            "say \"hi\"", "two\r\nlines", " lead",       "trail ", "Größe Ü",  "007",
                                            "",           "\tTab first",  "Hall A"};
        return std::string(texts[n % std::size(texts)]) + (n % 3 ? std::string() : " " + std::to_string(n));
    }

    Maximal_Configuration()
    {
        using namespace Config;
        using C = Text_Cell;
        for (std::size_t n = 0; n < DALI_Devices; ++n) {
            Device_Row &row = Devices.Device[n];
            // Devices are switched with 1 and 0, while the rule tables below use Y and N.
            row[Device_Value::Enable] = C(n % 2 ? "1" : "0");
            row[Device_Value::Dimming_Mode] = n % 3 ? C() : C("Start Break");
            row[Device_Value::Min_Man_Value] = C(n % 5 ? "0" : "1");
            row[Device_Value::Recall_Level] = C(n % 4 ? "Recall Old Value Level for Switch" : "None");
        }
        // Paired with the conditions below by the same index: the numbers at 2 and 4 go with
        // Greater and Lower, the names with the other three. Reorder both arrays together, and
        // keep their length equal to the divisor 5.
        const char *values[] = {"Short Press", "Occupied", "-12.5", "Vacant", "12.5"};
        const char *conditions[] = {"When Equal to Value", "AND Logic with Value", "When Greater to Value",
                                    "NAND Logic with Value", "When Lower to Value"};
        // Counts from 1 because functions are referred to by number, with 0 left for none;
        // function k therefore sits at index k - 1.
        for (std::size_t k = 1; k <= Function_Rows; ++k) {
            Function_Row row;
            namespace F = Function_Attribute;
            row[F::Function] = C("Set Out");
            row[F::Condition] = C(conditions[k % 5]);
            row[F::Value] = C(values[k % 5]);
            // Runs through groups 1 to 16: k = 15 gives 16 and k = 16 gives 1.
            row[F::Channel] = C("DALI Group " + std::to_string(k % 16 + 1));
            row[F::Val] = C("254");
            // Links the whole table into a single chain, 1 to 2 to 3 and so on; the last row gets
            // 0, so the chain ends and never loops.
            row[F::Next_Function] = C(std::to_string(k < Function_Rows ? k + 1 : 0));
            row[F::Mnemonic] = C(Free_Text(k));
            DALI2.Functions.push_back(row);
        }
        for (std::size_t r = 0; r < SetAccess_Rows; ++r) {
            SetAccess_Row row;
            namespace S = SetAccess_Attribute;
            row[S::Enable] = C(r % 7 ? "Y" : "N");
            // Uses the same remainder as Type on the next line, so a sensor is always a push
            // button and a device always a lamp.
            row[S::DeviceSensor] = C(r % 2 ? "Sensor" : "Device");
            row[S::Type] = C(r % 2 ? "Push Button" : "Led Lamp");
            row[S::ChannelNumber] = C(std::to_string(r % 64));
            row[S::Instance] = C(std::to_string(r % 32));
            row[S::Event] = r % 4 ? C() : C("Short Press");
            row[S::Command] = C("0");
            row[S::TimeSend] = C("1000");
            row[S::TimeOut] = C("5000");
            // Number and mnemonic of the function referred to. Free_Text gets the same number as
            // in the function loop, so the label agrees with that row: r = 0 gives "1 - -12.5".
            row[S::Function] = C(std::to_string(r % Function_Rows + 1) + " - " + Free_Text(r % Function_Rows + 1));
            // Steps of 5 with 2 bytes each keep the rules from overlapping: 0 to 1, then 5 to 6.
            row[S::Position] = C(std::to_string(r * 5));
            row[S::NumBytes] = C("2");
            row[S::Mnemonic] = C(Free_Text(r));
            DALI2.Rules.push_back(row);
        }
        for (std::size_t r = 0; r < Modbus_Rows; ++r) {
            namespace M = Modbus_Attribute;
            Modbus_Row read;
            read[M::Enable] = C(r % 9 ? "Y" : "N");
            // The last part stays within 1 to 250 and then starts over: r = 250 gives 1 again.
            read[M::IP_Address] = C("192.168.1." + std::to_string(r % 250 + 1));
            read[M::Port] = C("502");
            // Leading zeros must survive as text; turned into a number, "007" would come back as
            // "7".
            read[M::Slave_ID] = C(r % 2 ? "1" : "007");
            read[M::Type] = C("Holding Register");
            read[M::Address] = C(std::to_string(r));
            read[M::NPoint] = C("1");
            read[M::PollTime] = C("1000");
            read[M::MaxError] = C("3");
            read[M::Position] = C(std::to_string(r % 127));
            read[M::Bit] = C(r % 2 ? "0" : "");
            read[M::Swap] = C("N");
            read[M::Mnemonic] = C(Free_Text(r));
            Modbus.Read.push_back(read);
            // Copied once the read row is complete, so the cells not set below, such as address
            // and mnemonic, are the same in both tables.
            Modbus_Row write = read;
            write[M::Slave_ID] = C("2");
            write[M::Type] = C("Coil Status");
            write[M::NPoint] = C("8");
            write[M::PollTime] = C("0");
            write[M::OnChange] = C("N");
            write[M::OnCMD] = C("N");
            write[M::Position] = C(std::to_string(r));
            write[M::Bit] = C(std::to_string(r % 8));
            write[M::Swap] = C(r % 3 ? "N" : "Y");
            Modbus.Write.push_back(write);
        }
    }

    // The three files as the configuration's writers write them; true when all were written.
    bool Write(const QString &folder) const
    {
        const QDir dir(folder);
        // Each call returns an empty text on success. The chain stops at the first failure, so
        // later files are not written while earlier ones stay in the folder.
        return Config::Save_DALI_Access(dir.filePath(QStringLiteral("DALI_Access.xml")), Devices).isEmpty() &&
               Config::Save_DALI2_Access(dir.filePath(QStringLiteral("DALI2_Access.xml")), DALI2).isEmpty() &&
               Config::Write_Modbus_Rules(dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml")), Modbus).isEmpty();
    }
};
