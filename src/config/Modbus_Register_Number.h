#pragma once

#include <QString>

#include <optional>

// Register numbers as device datasheets give them: the kind of point as the first digit (coil 0,
// input status 1, input register 3, holding register 4) and the protocol address plus one after
// it, in five digits up to address 9998 (40001 is holding register address 0) and six above
// (400001 to 465536). The configuration file always holds the protocol address.
namespace Config {

// The first digit of a Type text (any letter case), nothing for a text that is no Type.
std::optional<int> Register_Prefix(const QString &type);

// The register number of a protocol address 0..65535, empty outside.
QString Register_Number_Text(int prefix, qint64 address);

// The protocol address a typed text means: five or six digits beginning with the prefix give the
// address of that register number; every other text stands as typed.
QString Address_From_Typed(int prefix, const QString &typed);

} // namespace Config
