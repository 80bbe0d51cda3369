#pragma once

// The comment every configuration file carries after its root element. Nothing reads it; it
// names the program version that wrote the file.
namespace Config {

inline constexpr const char *Version_Comment = "SW_VERSION = " TESSERA_VERSION_TEXT;

} // namespace Config
