#pragma once

// The compiler's readers of the DALI and communication files: the files' data, read through the
// configuration's readers, and the steps that compile it. Only the compiler's sources include it.

#include "image/Image_Layout.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/DALI2_Access_Data.h"
#include "config/Modbus_Rules_Data.h"
#include "config/DALI_Access_Data.h"
#include "config/Par_Gen_Data.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Image::Compiling {

// ---- texts ----

inline qint64 Integer_Value(std::string_view text, qint64 fallback)
{
    qint64 value;
    return Read_Integer_Text(text, value) ? value : fallback;
}
inline qint64 Integer_Value(const Config::Zero_Text &text, qint64 fallback)
{
    qint64 value;
    return Read_Integer_Text(text.c_str(), value) ? value : fallback;
}

// ---- one compilation ----

// The four files the compiler reads through the configuration's readers, kept from compilation
// to compilation so their texts keep their storage.
struct Read_Files
{
    Config::Par_Gen_Data Par_Gen;
    Config::DALI_Access_Data DALI_Access;
    Config::DALI2_Access_View DALI2_Access;         // views of the document while it is compiled
    Config::Modbus_Rules_View ModbusTCPM_SetAccess; // views of the document while it is compiled
};

// The tables and the readers of the DALI and communication files, each through the
// configuration's reader of its file.
class Compile_Run
{
public:
    Compile_Run(Image_Tables &tables, Xml_File &xml, Read_Files &files) : tables_(tables), xml_(xml), files_(files) {}

    QString Read_Device_Flags(const QString &path);
    QString Read_DALI2(const QString &path);
    void Read_Par_Block(const QString &path, QString &error);

private:
    void Compile_SetAccess_Rules(const std::vector<Config::SetAccess_Row_View> &rules);
    void Compile_Function_Rules(const std::vector<Config::Function_Row_View> &functions);

    Image_Tables &tables_;
    Xml_File &xml_;
    Read_Files &files_;
};

} // namespace Image::Compiling
