#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// A dotted IPv4 address: four parts, the first three before the first, second and third ".", the
// fourth everything after the third (so 1.2.3.4.5 has the fourth part "4.5" and is refused). Each
// part, without blanks and control characters around it, is an integer text 0 to 255. The one
// reading of an address for the pages' checks, the update dialog and the image compiler.
using IP_Parts = std::array<std::uint8_t, 4>;
std::optional<IP_Parts> Read_IP_Address(QStringView text);

// The same reading of UTF-8 bytes, for the compiler, which reads attribute values in place.
std::optional<IP_Parts> Read_IP_Address(std::string_view text);

// Read_IP_Address that also gives the four parts as they are written, trimmed (a part 010 stays
// 010), for the fields of the update dialog. The parts are set only when the address is valid.
bool Split_IP_Address(QStringView text, std::array<QString, 4> &parts);

// True when a rule's address is NOT valid, read as Read_IP_Address reads it (so the page's check
// and the image compiler take the same addresses). An empty text is not valid.
bool Check_IP_Address(const QString &text);
