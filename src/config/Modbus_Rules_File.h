#pragma once

#include "common/File_Report.h"
#include "config/Config_Problem.h"
#include "config/Config_Reading.h"
#include "config/Modbus_Rules_Data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class UI_Texts;
class Xml_File;

// ModbusTCPM_SetAccess.xml: the one reader, the one writer, what the gateway gets from each rule,
// and the checks of the Modbus TCP Master page. The page and the image compiler both go through
// here, so the page shows what the gateway does.
namespace Config {

// ---- reading ----

// Reads the file as the image reads it: the root is the document's first node; Modbus_Read, then
// Modbus_Write; every child element of a section is a row, whatever its name, and every row is
// kept in document order, also beyond the page's 512. Cells hold the attribute texts as they
// stand. A missing file gives empty data and a report without findings (Outcome Missing).
// The report names, each with its line, what the data does not hold or what reads otherwise
// than it looks. Texts: the messages' language (null: the built-in English). Read for the compiler,
// the report holds only what stops the compilation, and rows carry no line.
File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_Data &data);
File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_Data &data, Xml_File &xml,
                              const UI_Texts *texts = nullptr, Reading reading = Reading::Full);
// The compiler's reading (only what stops the compilation, rows without lines): the texts stay in
// the document xml holds, valid until it loads another file.
File_Report Read_Modbus_Rules(const QString &path, Modbus_Rules_View &data, Xml_File &xml);
// The same reading of bytes in memory; name stands for the file in messages.
File_Report Read_Modbus_Rules_Bytes(const QByteArray &bytes, const QString &name, Modbus_Rules_Data &data,
                                    Xml_File &xml, const UI_Texts *texts = nullptr);

// ---- writing ----

// The file's bytes: the root, Modbus_Read and Modbus_Write with one "row" per data row, its
// present cells as attributes in the file's order (OnChange and OnCMD of a write row always "N",
// a read row has none), and the version comment after the root.
QByteArray Modbus_Rules_Bytes(const Modbus_Rules_Data &data);
// Modbus_Rules_Bytes saved whole (temporary file, renamed). An empty text, else the reason.
QString Write_Modbus_Rules(const QString &path, const Modbus_Rules_Data &data);

// ---- what the gateway gets ----

// The image holds 1024 rules, read and write together.
constexpr std::size_t Modbus_Records = 1024;

// The gateway takes a row whose Enable, without blanks around it and in upper case, is "Y", and a
// row without Enable.
bool Modbus_Rule_Taken(const Modbus_Row &row);
bool Modbus_Rule_Taken(const Modbus_Row_View &row);

// One rule as the image record holds it (values cut to their fields).
struct Modbus_Rule_Value
{
    std::uint16_t Position = 0;
    std::uint16_t Bit = 0;
    std::uint32_t PollTime = 0;
    std::uint8_t Slave_ID = 0;
    std::uint8_t Function_Code = 0;
    std::uint16_t Address = 0;
    std::uint16_t NPoint = 0;
    std::uint16_t Port = 0;
    std::uint32_t IP_Address = 0; // a.b.c.d as a×2^24 + b×2^16 + c×2^8 + d
    std::uint32_t MaxError = 0;
    bool Swap = false;

    bool operator==(const Modbus_Rule_Value &) const = default;
};

enum class Modbus_Stop {
    None,
    Missing,     // a required attribute is not there
    Not_Integer, // its text is not an integer text
    Not_Address, // IP_Address is not four integers 0 to 255
};

struct Modbus_Rule_Reading
{
    bool Taken = false;
    Modbus_Stop Stop = Modbus_Stop::None;
    std::size_t Attribute = 0; // the attribute the compilation stops on
    Modbus_Rule_Value Value;   // when taken and not stopped
};

// What the gateway gets from one row: skipped, the record, or the attribute that stops the
// compilation. A register rule's empty Bit means 0.
Modbus_Rule_Reading Read_Modbus_Rule(Modbus_Table table, const Modbus_Row &row);
Modbus_Rule_Reading Read_Modbus_Rule(Modbus_Table table, const Modbus_Row_View &row);

// The compilation's message for a rule that stops it: "<file>: <section> row <n>: ...".
QString Modbus_Stop_Message(Modbus_Table table, int row_number, const Modbus_Row &row,
                            const Modbus_Rule_Reading &reading);
QString Modbus_Stop_Message(Modbus_Table table, int row_number, const Modbus_Row_View &row,
                            const Modbus_Rule_Reading &reading);
// The message for more rules taken than the image holds.
QString Modbus_Too_Many_Message();

// The message that stops the compilation for the file as a whole (not read as XML, bytes that are
// not UTF-8, a section missing); empty when the rules can be compiled.
QString Modbus_File_Stop(const File_Report &report);

// Every condition that stops the compilation of this file, in the compiler's order: the file as a
// whole, then each taken rule that stops, then too many rules. The compiler stops on the first.
Problems Modbus_Compile_Stops(const Modbus_Rules_Data &data, const File_Report &report);

// ---- the page's checks ----

// The checks of every rule the gateway takes, the read table first, each from its first row; per
// row the first check that fails, as the page words it ("Error row 3!! [Modbus Read] Port must be
// between 0 and 65535"). They pass only what the compiler compiles with the meaning the page
// shows: a Type of its list (letter case aside), integers where the image needs them, a Start Bit
// of 0 to 7 (empty for a register rule). The page shows the first one.
Problems Check_Modbus_Rules(const Modbus_Rules_Data &data, const UI_Texts &texts, int nbyte_in = NByte_IN,
                            int nbyte_out = NByte_OUT);

// ---- what saving changes ----

// What the image compiled from after differs in from the one compiled from before, one item per
// rule ("Modbus_Read row 3: Port 502 becomes 503"), or the compilation that starts or stops; empty
// when both give the same Modbus rule table.
QStringList Modbus_Image_Changes(const Modbus_Rules_Data &before, const Modbus_Rules_Data &after);

} // namespace Config
