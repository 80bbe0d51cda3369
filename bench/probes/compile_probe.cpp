// The compile budget in instructions: "compile N" compiles the maximal configuration N times,
// "parse N" parses its four files N times with pugixml alone. Counted under callgrind at two
// values of N, the difference is the cost of the rounds without the set-up.
#include "Maximal_Project.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "compile") != 0 && std::strcmp(argv[1], "parse") != 0)) {
        std::fprintf(stderr, "usage: %s compile|parse ROUNDS\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[2]);
    const Maximal_Project project;
    const Image_Sources &s = project.Sources;
    if (std::strcmp(argv[1], "parse") == 0) {
        const std::string paths[] = {s.DALI_Access.toStdString(), s.DALI2_Access.toStdString(),
                                     s.ModbusTCPM_SetAccess.toStdString(), s.ParGen.toStdString()};
        pugi::xml_document doc;
        for (int i = 0; i < rounds; ++i) {
            for (const std::string &path : paths) {
                if (!doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments))
                    return 1;
            }
        }
        return 0;
    }
    Image_Compiler compiler;
    for (int i = 0; i < rounds; ++i) {
        const QString error = compiler.Compile_Image(s);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
