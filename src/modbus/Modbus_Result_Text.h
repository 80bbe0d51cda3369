#pragma once

#include "modbus/Modbus_Read_Test.h"

#include <QString>

class UI_Texts;

// A read test's results as the result list and the command line show them.
namespace Modbus_Slaves {

// "192.168.10.50:502 · ID 1 · FC 03 · 0 (40001) · ×10": slave, unit, function code, first
// address with its register number, count; a dash for a rule that cannot be sent.
QString Request_Text(const Rule_Request &request);

// The outcome in the active language: "Answered", "Modbus exception 2: Illegal Data Address",
// "No answer within 1000 ms", "Connection refused", and the others with their reason.
QString Outcome_Text(const Read_Outcome &outcome, const UI_Texts &texts);

// Registers as "256 (0x0100)", bits as 0 and 1.
QString Values_Text(const Rule_Request &request, const std::vector<std::uint16_t> &values);

// "@20: 05 00": the gateway's bytes from Position on, in hexadecimal.
QString Bytes_Text(const Rule_Request &request, const std::vector<std::uint8_t> &bytes);

// "3 of 4 rules tested, 2 answered".
QString Count_Text(const UI_Texts &texts, int tested, int rules, int answered);

// The rule's number with its mnemonic, when it has one.
QString Rule_Text(const Rule_Request &request);

} // namespace Modbus_Slaves
