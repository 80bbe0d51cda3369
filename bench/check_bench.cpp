/*
 * Times the configuration check and the drawing of the data map on full tables.
 * Maximal_Configuration writes its rows as XML text into a project folder and keeps a
 * Runtime_State pointing there, which serves the plain check and the map; the check with many
 * problems takes its folder from Maximal_Project instead. Fixtures are built before the timed
 * loops, so writing the files is not measured. The two check benchmarks also report how many
 * problems the last round found, which shows whether the input still provokes the intended load.
 */
#include "common/Decimal_Number.h"
#include "common/UData_Map.h"
#include "config/Configuration_Check.h"
#include "config/Data_Areas.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Check_Windows.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include "Maximal_Project.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Returns a QByteArray so that the + chains below join bytes; two bare string literals could not
// be added.
QByteArray N(int n)
{
    return QByteArray::number(n);
}

// Every table full: 512 read and 512 write rules, 256 set access rules and 250 functions, all
// enabled. 512 read rules cannot share 128 bytes without overlaps, so the check words thousands.
struct Maximal_Configuration
{
    Maximal_Configuration()
    {
        // The order matters: Projects_Folder is read after Set_Folders, and Set_Files takes no
        // arguments, so the project name and folder are put into the state before it runs. The
        // saves below then take their paths from Files.
        state.Set_Folders(program.path());
        state.Project_Name = QStringLiteral("Bench");
        state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
        // mkpath also creates missing parent folders, so Projects_Folder need not exist yet.
        QDir().mkpath(state.Project_Folder);
        state.Set_Files();

        QByteArray read, write;
        for (int n = 0; n < 512; ++n) {
            const QByteArray ip = "192.168." + N(n / 250) + "." + N(n % 250 + 1);
            // The XML is joined by hand without escaping, which holds only while the values are
            // digits and plain literals. Positions repeat every 127 rules, so rules 0, 127, 254,
            // 381 and 508 all sit at 0.
            read += "<row Enable=\"Y\" IP_Address=\"" + ip +
                    "\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                    "Address=\"" +
                    N(n) + "\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" Position=\"" + N(n % 127) +
                    "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Read " + N(n) + "\"/>";
            write += "<row Enable=\"Y\" IP_Address=\"" + ip +
                     "\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" "
                     "Address=\"" +
                     N(n) +
                     "\" NPoint=\"2\" PollTime=\"0\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" "
                     "Position=\"" +
                     N(n * 3) + "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Write " + N(n) + "\"/>";
        }
        Save_File_Atomic(state.Files.ModbusTCPM_SetAccess,
                         "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" +
                             write + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->");
        QByteArray functions, rules;
        // The condition is true only for k = 250, which ends the chain with 0; k = 249 still names
        // 250.
        for (int k = 1; k <= 250; ++k)
            functions += "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
                         "Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"" +
                         N(k % 250 + 1 == 1 ? 0 : k + 1) + "\" Mnemonic=\"F" + N(k) + "\"/>";
        // Function numbers wrap to stay within the 250 above: the last rule, r = 255, names
        // function 6 and has position 1275.
        for (int r = 0; r < 256; ++r)
            rules += "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Light Sensor\" ChannelNumber=\"" + N(r % 64) +
                     "\" Instance=\"0\" Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"" + N(r % 250 + 1) +
                     " - F\" Position=\"" + N(r * 5) + "\" NumBytes=\"2\" Mnemonic=\"Rule " + N(r) + "\"/>";
        Save_File_Atomic(state.Files.DALI2_Access,
                         "<DALI2_Access><DALI2_Functions_Rules>" + functions +
                             "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + rules +
                             "</DALI2_SetAccess_Rules></DALI2_Access><!--SW_VERSION = 1.201-->");
    }

    // Declared before state, so it is destroyed after it and the folder outlasts the state that
    // refers to it.
    QTemporaryDir program;
    Runtime_State state;
};

// "Check": the four files read and every check run, as the button does it (budget 50 ms).
void BM_Check_Maximal_Configuration(benchmark::State &bench)
{
    Maximal_Configuration config;
    // A separator outside Latin-1 would turn into a zero character here.
    const char separator = Get_Decimal_Separator().toLatin1();
    // Kept outside the loop so that the count of the last round is still there for the counter.
    qsizetype problems = 0;
    for (auto _ : bench) {
        const Config::Problems found = Config::Check_Folder(config.state.Project_Folder, config.state.Texts, separator);
        problems = found.size();
        benchmark::DoNotOptimize(problems);
    }
    bench.counters["problems"] = double(problems);
}
BENCHMARK(BM_Check_Maximal_Configuration)->Unit(benchmark::kMillisecond);

// "Check" of the maximal configuration whose every row holds two attributes the files do not
// know: thousands of problems, listed (budget 100 ms; in instructions within 3 times the compile
// of the same files, counted by scripts/bench).
void BM_Check_Thousands_Of_Problems(benchmark::State &bench)
{
    // Must live through the whole loop, since its destructor deletes the folder being checked.
    const Maximal_Project project(Maximal_Project::Flavour::With_Problems);
    const UI_Texts texts;
    const char separator = Get_Decimal_Separator().toLatin1();
    qsizetype problems = 0;
    for (auto _ : bench) {
        const Config::Problems found = Config::Check_Folder(project.Folder(), texts, separator);
        problems = found.size();
        benchmark::DoNotOptimize(problems);
    }
    bench.counters["problems"] = double(problems);
}
BENCHMARK(BM_Check_Thousands_Of_Problems)->Unit(benchmark::kMillisecond);

// The map of the maximal configuration computed and painted whole (budget 100 ms).
void BM_Map_Drawn(benchmark::State &bench)
{
    Maximal_Configuration config;
    // Declared before map, so it is still alive when map is destroyed.
    Silent_Message_Boxes boxes;
    TFData_Map map(Program_Windows::Context_Of(config.state, boxes, Default_Clock()));
    // Read once ahead of the loop, so reading the files is not timed; working out the areas from
    // this data is repeated in each round.
    const Config::Configuration_Data data = Config::Read_Configuration(config.state.Project_Folder);
    for (auto _ : bench) {
        map.Set_Areas(Map_Areas(Config::Map_Data_Areas(data.Modbus, data.DALI2), config.state.Texts));
        // grab paints the whole canvas into a pixmap without the window being shown. The cache key
        // gives the benchmark a cheap value that depends on the result.
        const QPixmap drawn = map.Canvas->grab();
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
}
BENCHMARK(BM_Map_Drawn)->Unit(benchmark::kMillisecond);

} // namespace
