#pragma once

#include "platform/Utf8_Check.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a fuzz target does when a rule that must hold is broken: under libFuzzer it prints the rule
// and aborts, so the input is kept as a finding; the replay test records a failure and goes on.
using Fuzz_Fault_Handler = void (*)(const std::string &what);
void Set_Fuzz_Fault_Handler(Fuzz_Fault_Handler handler);
void Fuzz_Fault(const std::string &what);

// Reports the broken rule and leaves the target: what follows may depend on it.
#define FUZZ_REQUIRE(condition, what)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            Fuzz_Fault(what);                                                                                          \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

// Reports the broken rule and goes on.
#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Fuzz_Fault(what);                                                                                          \
    } while (0)

inline QByteArray Fuzz_Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

inline bool Fuzz_Is_Utf8(const QByteArray &bytes)
{
    return Is_Utf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

inline std::string Fuzz_Text(const QString &text)
{
    return text.toStdString();
}

// A folder of this process for the files a target writes (removed when the process ends).
QString Fuzz_Scratch_Folder();
// Writes bytes to name in the scratch folder and returns its path.
QString Fuzz_Write_Scratch(const QString &name, const QByteArray &bytes);
// The input split at zero bytes into ParGen.xml, DALI_Access.xml, DALI2_Access.xml and
// ModbusTCPM_SetAccess.xml in the scratch folder; an empty or absent part is a missing file.
void Fuzz_Write_Configuration(const std::uint8_t *data, std::size_t size);
