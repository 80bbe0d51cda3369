/*
 * Times how long the full configuration takes to parse, load, compile and write as an image. The
 * benchmarks share one Maximal_Project, created on first use and then left unchanged apart from
 * the image file. Parsing alone serves as the yardstick: the ratio benchmark sets the compile
 * against it within the same round. Compiler and loader objects are created before the loops, so
 * their construction is not timed.
 */
#include "Maximal_Project.h"
#include "image/Image_Compiler.h"

#include "common/Xml_File.h"
#include "platform/File_Save.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The static lives until the program ends, so references to its Sources remain valid in each
// benchmark.
const Maximal_Project &Project()
{
    static const Maximal_Project project;
    return project;
}

void Image_Parse_Files_With_Pugixml_Only(benchmark::State &state)
{
    const Image_Sources &s = Project().Sources;
    const QString files[] = {s.DALI_Access, s.DALI2_Access, s.ModbusTCPM_SetAccess, s.ParGen};
    // Paths are converted before the loop, so the timed part is the reading and parsing of the
    // files.
    std::string paths[4];
    for (int i = 0; i < 4; ++i)
        paths[i] = files[i].toStdString();
    // One document serves the four files; each load_file discards the tree of the file before. A
    // reported iteration therefore covers the four files together.
    pugi::xml_document doc;
    for (auto _ : state)
        for (const std::string &path : paths)
            benchmark::DoNotOptimize(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments));
}
BENCHMARK(Image_Parse_Files_With_Pugixml_Only)->Unit(benchmark::kMicrosecond);

// The one loader on the same files: pugixml's parse plus its own checks (entities, repeated
// attributes), with the buffer kept from file to file as the compiler keeps it.
void Image_Load_Files_With_Xml_File(benchmark::State &state)
{
    const Image_Sources &s = Project().Sources;
    const QString files[] = {s.DALI_Access, s.DALI2_Access, s.ModbusTCPM_SetAccess, s.ParGen};
    Xml_File xml;
    for (auto _ : state)
        for (const QString &file : files)
            if (xml.Load(file) != Xml_Outcome::Loaded)
                state.SkipWithError(xml.Error().toStdString().c_str());
}
BENCHMARK(Image_Load_Files_With_Xml_File)->Unit(benchmark::kMicrosecond);

void Image_Compile_Maximal(benchmark::State &state)
{
    Image_Compiler compiler;
    for (auto _ : state) {
        // An empty text means success; otherwise it becomes the message of the skipped run.
        const QString error = compiler.Compile_Image(Project().Sources);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(compiler.Image().constData());
    }
}
BENCHMARK(Image_Compile_Maximal)->Unit(benchmark::kMicrosecond);

// The compile against the parse alone, taken turn about so that both see the same machine and the
// same state of the heap: the median of the per-round ratios is the figure to watch.
void Image_Compile_To_Parse_Ratio(benchmark::State &state)
{
    const Image_Sources &s = Project().Sources;
    const QString files[] = {s.DALI_Access, s.DALI2_Access, s.ModbusTCPM_SetAccess, s.ParGen};
    std::string paths[4];
    for (int i = 0; i < 4; ++i)
        paths[i] = files[i].toStdString();
    pugi::xml_document doc;
    Image_Compiler compiler;
    std::vector<double> ratios;
    double parse_total = 0;
    double compile_total = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const std::string &path : paths)
            benchmark::DoNotOptimize(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments));
        // One time point ends the parse and starts the compile, so nothing between them goes
        // uncounted.
        const Clock::time_point parsed = Clock::now();
        if (!compiler.Compile_Image(s).isEmpty())
            state.SkipWithError("the maximal configuration does not compile");
        const Clock::time_point compiled = Clock::now();
        const double parse = std::chrono::duration<double, std::micro>(parsed - start).count();
        const double compile = std::chrono::duration<double, std::micro>(compiled - parsed).count();
        parse_total += parse;
        compile_total += compile;
        // A parse of 100 µs and a compile of 250 µs would give 2.5 for this round.
        ratios.push_back(compile / parse);
    }
    // Without a completed round there is no middle element to read and the averages would divide
    // by zero.
    if (ratios.empty())
        return;
    // Puts the middle element in its sorted place without sorting the rest. For an even count it
    // is the upper of the two: with 4 ratios, index 2, the third smallest.
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    // The two times are means while the ratio is a median, so dividing compile_us by parse_us need
    // not give the ratio shown.
    state.counters["parse_us"] = parse_total / double(ratios.size());
    state.counters["compile_us"] = compile_total / double(ratios.size());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(Image_Compile_To_Parse_Ratio)->Unit(benchmark::kMicrosecond);

void Image_Compile_And_Write_Maximal(benchmark::State &state)
{
    Image_Compiler compiler;
    for (auto _ : state) {
        QString error = compiler.Compile_Image(Project().Sources);
        // The image is written only after a successful compile, so the first error is the one
        // reported.
        if (error.isEmpty())
            error = compiler.Write_Image(Project().Image_File);
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(Image_Compile_And_Write_Maximal)->Unit(benchmark::kMicrosecond);

} // namespace
