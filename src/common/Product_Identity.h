#pragma once

#include <QString>

#ifndef TESSERA_VERSION_TEXT
#error "TESSERA_VERSION_TEXT comes from the project version in CMakeLists.txt"
#endif

// The product's identity, fixed in the program. The version is the project's own.
namespace Product {
inline const QString Software_Code = QStringLiteral("KQ30417");
inline const QString Description = QStringLiteral("DALI / Modbus TCP Master - Converter");
inline const QString Window_Title = QStringLiteral("Velmor - Configurator KQ30417 - DALI / Modbus TCP Master ");
inline const QString Version_Text = QStringLiteral(TESSERA_VERSION_TEXT);
inline const QString Default_IP_Address = QStringLiteral("192.168.2.205");
inline const QString Default_Language = QStringLiteral("English");
} // namespace Product
