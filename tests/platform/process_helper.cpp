// A tiny program for the process tests:
//   process_helper exit CODE             ends at once with CODE
//   process_helper sleep MS FOLDER       writes FOLDER/pid, sleeps MS, then writes FOLDER/done
//   process_helper args FILE [ARG...]    writes each ARG on its own line to FILE
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return std::atoi(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "sleep") == 0) {
        const std::string folder = argv[3];
        {
            std::ofstream pid_file(folder + "/pid.tmp");
            pid_file << getpid() << '\n';
        }
        // Renamed into place so a reader never sees half a number.
        std::rename((folder + "/pid.tmp").c_str(), (folder + "/pid").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        std::ofstream done(folder + "/done");
        done << "done\n";
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
        std::ofstream out(argv[2]);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\n';
        return 0;
    }
    return 2;
}
