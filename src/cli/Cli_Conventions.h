#pragma once

#include <QStringList>

#include <optional>

// What every command-line tool answers before it reads its arguments: --help or -h (first, or
// after a command) prints the usage on standard output, --version the program's name and version.
namespace Cli {

// The exit code when the arguments ask for help or the version (after printing it); none otherwise.
// usage holds one "tessera-cli COMMAND ..." line per command: after a command only its lines show.
std::optional<int> Help_Or_Version(const QStringList &args, const char *usage);

} // namespace Cli
