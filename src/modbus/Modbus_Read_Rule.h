#pragma once

#include "common/IP_Address.h"
#include "config/Modbus_Rules_Data.h"

#include <QString>

#include <cstdint>
#include <vector>

// The Modbus requests that the rules make, taken from the rules as the image compiler takes them,
// so that a test asks each slave exactly what the gateway will ask it.
class UI_Texts;

namespace Modbus_Slaves {

// The four data tables of a Modbus slave.
enum class Data_Table { Coils, Discrete_Inputs, Holding_Registers, Input_Registers };

struct Rule_Request
{
    int Rule = 0;        // the row in its section, from 1
    int Line = 0;        // the file's line, 0 when unknown
    bool Enabled = true; // as the compiler takes rows: no Enable, or "Y" in any case and blanks
    IP_Parts Address{};
    std::uint16_t Port = 502;
    std::uint8_t Slave_ID = 0;
    std::uint8_t Function_Code = 0; // read rules 1 to 4; write rules 5, 6, 15, 16
    std::uint16_t Start = 0;        // first data address
    std::uint16_t Count = 0;        // NPoint
    std::uint16_t Position = 0;     // first byte in the gateway's data area
    std::uint16_t Bit = 0;          // start bit in that byte (bit rules)
    bool Swap = false;
    QString Mnemonic;

    // Why the rule cannot be sent as it stands (an attribute missing or not a number, a type
    // that is no function); empty when it can.
    QString Not_Sendable;

    bool Is_Bit_Rule() const;
    Data_Table Table() const;
};

// Every row of Modbus_Read (or Modbus_Write), enabled or not, in document order. With texts, a
// row that the page's check refuses is not sendable, with the check's message in those texts:
// nothing the check refuses reaches the wire, cut down to what its field holds.
std::vector<Rule_Request> Read_Requests(const Config::Modbus_Rules_Data &rules, const UI_Texts *texts = nullptr);
std::vector<Rule_Request> Write_Requests(const Config::Modbus_Rules_Data &rules, const UI_Texts *texts = nullptr);

Rule_Request Request_From_Row(const Config::Modbus_Row &row, int rule, bool write, const UI_Texts *texts = nullptr);

// The dotted text of an address.
QString Address_Text(const IP_Parts &address);

// The register number of datasheets: coil 00001, discrete input 10001, input register 30001,
// holding register 40001 plus the address (six digits from address 9999 on).
QString Register_Number(Data_Table table, std::uint16_t address);

// "Read Holding Registers" and the like, after the function code.
QString Function_Name(std::uint8_t function_code);

// The name of a Modbus exception code ("Illegal Data Address").
QString Exception_Name(int code);

// The bytes the gateway holds from the rule's Position on after reading the values: registers
// high byte first, both bytes of each exchanged when Swap is on; bits from Start Bit of the byte
// at Position on, lowest bit first, the bits around them shown as 0. Bit rules ignore Swap and
// register rules the Start Bit, as the gateway does.
std::vector<std::uint8_t> Gateway_Bytes(const Rule_Request &request, const std::vector<std::uint16_t> &values);

// Largest counts one read may ask for.
constexpr int Max_Read_Registers = 125;
constexpr int Max_Read_Bits = 2000;

} // namespace Modbus_Slaves
