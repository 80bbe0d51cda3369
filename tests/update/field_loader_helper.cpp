// Stands in for the maker's update tool: started without arguments from the program folder it
// lies in, it writes Field_Loader.ran beside itself with the number of its arguments and whether
// it found Field_Loader.xml there. When Field_Loader.sleep lies beside it, it first sleeps the
// milliseconds that file holds; when Field_Loader.exit does, it ends with the code that file holds
// (a negative number -N: it ends by the signal N).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char **argv)
{
    std::string folder = argc > 0 ? argv[0] : "";
#ifdef _WIN32
    const std::string::size_type slash = folder.find_last_of("/\\");
#else
    const std::string::size_type slash = folder.find_last_of('/');
#endif
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);

    int sleep_ms = 0;
    if (std::ifstream sleep_file(folder + "/Field_Loader.sleep"); sleep_file)
        sleep_file >> sleep_ms;
    if (sleep_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));

    const bool found = static_cast<bool>(std::ifstream(folder + "/Field_Loader.xml"));
    {
        std::ofstream ran(folder + "/Field_Loader.ran.tmp", std::ios::binary); // LF on every system
        ran << "arguments " << argc - 1 << '\n' << "control file " << (found ? "found" : "missing") << '\n';
    }
    // Renamed into place so a reader never sees half a record.
    std::rename((folder + "/Field_Loader.ran.tmp").c_str(), (folder + "/Field_Loader.ran").c_str());
    long long exit_code = 0;
    if (std::ifstream exit_file(folder + "/Field_Loader.exit"); exit_file)
        exit_file >> exit_code;
    if (exit_code < 0) {
        std::signal(int(-exit_code), SIG_DFL);
        std::raise(int(-exit_code));
    }
#ifdef _WIN32
    // A code past what int holds, as a crashed program's (0xC0000005), comes through whole.
    ExitProcess(static_cast<unsigned int>(exit_code));
#endif
    return int(exit_code);
}
