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

int main(int argc, char **argv)
{
    std::string folder = argc > 0 ? argv[0] : "";
    const std::string::size_type slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);

    int sleep_ms = 0;
    if (std::ifstream sleep_file(folder + "/Field_Loader.sleep"); sleep_file)
        sleep_file >> sleep_ms;
    if (sleep_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));

    const bool found = static_cast<bool>(std::ifstream(folder + "/Field_Loader.xml"));
    {
        std::ofstream ran(folder + "/Field_Loader.ran.tmp");
        ran << "arguments " << argc - 1 << '\n' << "control file " << (found ? "found" : "missing") << '\n';
    }
    // Renamed into place so a reader never sees half a record.
    std::rename((folder + "/Field_Loader.ran.tmp").c_str(), (folder + "/Field_Loader.ran").c_str());
    int exit_code = 0;
    if (std::ifstream exit_file(folder + "/Field_Loader.exit"); exit_file)
        exit_file >> exit_code;
    if (exit_code < 0) {
        std::signal(-exit_code, SIG_DFL);
        std::raise(-exit_code);
    }
    return exit_code;
}
