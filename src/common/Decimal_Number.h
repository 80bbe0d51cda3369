#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <string_view>

// The decimal separator of the system's regional settings: "," or "."; "," when the setting
// cannot be read or starts with anything else.
QChar Get_Decimal_Separator();

// The rule above applied to a setting's text (testable without changing the system locale).
QChar Decimal_Separator_From_Setting(QStringView setting);

// Swaps the other separator to the given one ("," becomes "." when the separator is ".", "."
// becomes "," otherwise), then reads the text as a decimal number that uses that separator:
// surrounding blanks, an optional sign, digits with at most one separator, an optional exponent.
// On success returns true and the single-precision value nearest the text (a text that rounds to
// the largest single-precision value is that value; one beyond it fails); on failure false and 1.0.
bool Str_To_Float_Sep(QStringView text, QChar separator, float &value);

// The same reading of UTF-8 bytes, for the compiler, which reads attribute values in place.
bool Str_To_Float_Sep(std::string_view text, char separator, float &value);

// The decimal number of the pages and the compiler: Str_To_Float_Sep with Get_Decimal_Separator.
bool Read_Decimal_Number(QStringView text, float &value);
