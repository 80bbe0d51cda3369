#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Splits a dotted IPv4 address into its four parts, each trimmed and kept as written (a part 010
// stays 010). True when there are four parts and each reads as a decimal integer 0 to 255; the
// fourth part is everything after the third dot, so 1.2.3.4.5 is refused.
bool Split_IP_Address(QStringView text, std::array<QString, 4> &parts);

// Whether a rule's address is valid: four parts cut at the first three dots (the fourth part is
// everything after the third), each a decimal integer 0 to 255. An empty text is invalid.
bool Check_IP_Address(const QString &text);
