/*
 * Declares the fuzz functions and lists them in a table that pairs each with a name, so a runner
 * can find a target by name or go through them all. They share the signature of Fuzz_Function,
 * which takes the input as libFuzzer hands it over: a pointer and a length, with no terminating
 * zero and possibly no bytes at all.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// One libFuzzer target per reader. Each checks what must hold for every input, not only that
// nothing crashes; the replay test runs the same functions over tests/data/fuzz/<name>/.
using Fuzz_Function = void (*)(const std::uint8_t *data, std::size_t size);

void Fuzz_Compile(const std::uint8_t *data, std::size_t size);
void Fuzz_Check_Compile(const std::uint8_t *data, std::size_t size);
void Fuzz_Image_Dump(const std::uint8_t *data, std::size_t size);
void Fuzz_Language_File(const std::uint8_t *data, std::size_t size);
void Fuzz_Settings_File(const std::uint8_t *data, std::size_t size);
void Fuzz_Integer_Text(const std::uint8_t *data, std::size_t size);
void Fuzz_Decimal_Number(const std::uint8_t *data, std::size_t size);
void Fuzz_IP_Address(const std::uint8_t *data, std::size_t size);
void Fuzz_Xml_File(const std::uint8_t *data, std::size_t size);
void Fuzz_Par_Gen_File(const std::uint8_t *data, std::size_t size);
void Fuzz_DALI_Access_File(const std::uint8_t *data, std::size_t size);
void Fuzz_DALI2_Access_File(const std::uint8_t *data, std::size_t size);
void Fuzz_Modbus_Rule_File(const std::uint8_t *data, std::size_t size);
void Fuzz_Modbus_Page_OK(const std::uint8_t *data, std::size_t size);
void Fuzz_Csv(const std::uint8_t *data, std::size_t size);

struct Fuzz_Target
{
    const char *Name; // the fixture folder and, after "fuzz_", the executable
    Fuzz_Function Run;
};

// Each name is the function's name in lower case without its "Fuzz_" prefix. A new target needs
// both a declaration above and an entry here, or a loop over this table passes it by. Being
// inline, the array is one object shared by the sources that include the header.
inline constexpr Fuzz_Target Fuzz_Targets[] = {
    {"compile", Fuzz_Compile},
    {"check_compile", Fuzz_Check_Compile},
    {"image_dump", Fuzz_Image_Dump},
    {"language_file", Fuzz_Language_File},
    {"settings_file", Fuzz_Settings_File},
    {"integer_text", Fuzz_Integer_Text},
    {"decimal_number", Fuzz_Decimal_Number},
    {"ip_address", Fuzz_IP_Address},
    {"xml_file", Fuzz_Xml_File},
    {"par_gen_file", Fuzz_Par_Gen_File},
    {"dali_access_file", Fuzz_DALI_Access_File},
    {"dali2_access_file", Fuzz_DALI2_Access_File},
    {"modbus_rule_file", Fuzz_Modbus_Rule_File},
    {"modbus_page_ok", Fuzz_Modbus_Page_OK},
    {"csv", Fuzz_Csv},
};
