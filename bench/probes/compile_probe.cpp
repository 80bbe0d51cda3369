// The compile budget in instructions: "compile N" compiles the maximal configuration N times,
// "parse N" parses its four files N times with pugixml alone. Counted under callgrind at two
// values of N, the difference is the cost of the rounds without the set-up.
//
// The check budget likewise: "check N" checks the maximal configuration whose rows carry
// attributes the files do not know (thousands of problems) N times, "compile-problems N"
// compiles that same configuration N times.
#include "Maximal_Project.h"

#include "common/Decimal_Number.h"
#include "config/Configuration_Check.h"
#include "language/UI_Texts.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool known =
        argc == 3 && (std::strcmp(argv[1], "compile") == 0 || std::strcmp(argv[1], "parse") == 0 ||
                      std::strcmp(argv[1], "check") == 0 || std::strcmp(argv[1], "compile-problems") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: %s compile|parse|check|compile-problems ROUNDS\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[2]);
    const bool problems = std::strcmp(argv[1], "check") == 0 || std::strcmp(argv[1], "compile-problems") == 0;
    const Maximal_Project project(problems ? Maximal_Project::Flavour::With_Problems : Maximal_Project::Flavour::Clean);
    if (std::strcmp(argv[1], "check") == 0) {
        const UI_Texts texts;
        const char separator = Get_Decimal_Separator().toLatin1();
        for (int i = 0; i < rounds; ++i) {
            const Config::Problems found = Config::Check_Folder(project.Folder(), texts, separator);
            if (found.size() < 1000) {
                std::fprintf(stderr, "the check found %lld problems, not thousands\n",
                             static_cast<long long>(found.size()));
                return 1;
            }
        }
        return 0;
    }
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
