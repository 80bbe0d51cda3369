/*
 * Times a Modbus rule page with both tables full, first through the shown page and then through
 * the functions that load, check and save its rules. One generated XML file feeds both halves:
 * Full_Page saves it under the active configuration before building the page, Full_Tables saves it
 * in a folder of its own and loads it into two Rule_Tables. The page benchmarks run the event loop
 * inside the timed part, so the painting counts as well as the call that caused it.
 */
#include "common/Xml_File.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"
#include "config/Modbus_Rules_File.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "platform/File_Save.h"

#include "Test_Context.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>

namespace {

// Both tables full: 512 read and 512 write rules, every one enabled and valid, so OK checks every
// rule and saves them all.
QByteArray Full_Rule_File()
{
    QByteArray read;
    QByteArray write;
    for (int n = 0; n < Modbus::Rule_Rows; ++n) {
        const QByteArray address = "192.168." + QByteArray::number(n / 250) + "." + QByteArray::number(n % 250 + 1);
        // Position wraps after 126, so read rule 127 shares Position 0 with rule 0.
        read += "<row Enable=\"Y\" IP_Address=\"" + address +
                "\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"" + QByteArray::number(n) +
                "\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" Position=\"" + QByteArray::number(n % 127) +
                "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Read rule " + QByteArray::number(n) + "\"/>";
        // The write row repeats the read row's address under another Slave_ID, and its Position is
        // n itself, without the wrap.
        write += "<row Enable=\"Y\" IP_Address=\"" + address +
                 "\" Port=\"502\" Slave_ID=\"2\" Type=\"Coil Status\" Address=\"" + QByteArray::number(n) +
                 "\" NPoint=\"8\" PollTime=\"0\" OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"" +
                 QByteArray::number(n) + "\" Bit=\"0\" Swap=\"Y\" Mnemonic=\"Write rule " + QByteArray::number(n) +
                 "\"/>";
    }
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write +
           "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
}

// The page with its file in a temporary configuration, as the program creates it.
struct Full_Page
{
    // The path of the rule file comes from the active configuration, so Activate has to come
    // before the save. The page is built last, so the file is already there whenever it loads it.
    Full_Page()
    {
        context.Place_Program(program.path());
        context.Activate(Path_Join(context.Folders.Projects_Folder, QStringLiteral("Bench")), QStringLiteral("Bench"));
        Save_File_Atomic(context.Configuration.Files.ModbusTCPM_SetAccess, Full_Rule_File());
        page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
    }

    void Show()
    {
        page->show();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order: the page goes before the context it was given, and
    // the folder is removed last.
    QTemporaryDir program;
    Test_Context context;
    std::unique_ptr<TFModbus_TCP_Master_Set_Access> page;
};

// Opening the dialog: both tables prepared, the full file loaded, the first tab painted.
void Modbus_Page_Open(benchmark::State &state)
{
    Full_Page p;
    for (auto _ : state) {
        p.Show();
        // Hiding is kept off the clock, but it is needed: show() on a window that is already
        // visible would do nothing.
        state.PauseTiming();
        p.page->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Modbus_Page_Open)->Unit(benchmark::kMillisecond);

// Switching to the other tab and painting it.
void Modbus_Page_Switch_Tab(benchmark::State &state)
{
    Full_Page p;
    p.Show();
    int tab = 0;
    for (auto _ : state) {
        // Flips between 0 and 1, so each round asks for a different tab from the round before;
        // setting the current index again would change nothing.
        tab = 1 - tab;
        p.page->PC_Modbus->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    p.page->hide();
}
BENCHMARK(Modbus_Page_Switch_Tab)->Unit(benchmark::kMillisecond);

// OK: every rule of both tables checked, the file built and saved, the dialog closed.
void Modbus_Page_OK(benchmark::State &state)
{
    Full_Page p;
    for (auto _ : state) {
        // The click closes the page, so every round has to show it again, outside the measured
        // time.
        state.PauseTiming();
        p.Show();
        state.ResumeTiming();
        p.page->Btn_OK->click();
        QApplication::processEvents();
        // A page still visible means OK did not go through, and the time would not be that of a
        // full check and save.
        if (p.page->isVisible())
            state.SkipWithError("OK did not close the page");
    }
}
BENCHMARK(Modbus_Page_OK)->Unit(benchmark::kMillisecond);

// The pieces without widgets, each over both full tables.
struct Full_Tables
{
    // Only writes the rule file; each benchmark calls Load itself, inside its loop or before it,
    // depending on whether loading is to be timed.
    Full_Tables()
    {
        Modbus::Define_Table(read, Modbus::Table_Kind::Read, texts);
        Modbus::Define_Table(write, Modbus::Table_Kind::Write, texts);
        Modbus::Prepare_Table(read);
        Modbus::Prepare_Table(write);
        folder.Save(Full_Rule_File());
    }

    struct File
    {
        QTemporaryDir dir;
        // Built from dir, which therefore has to be declared first.
        QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
        void Save(const QByteArray &bytes) { Save_File_Atomic(path, bytes); }
    } folder;
    // The file read and shown as the page does.
    File_Report Load()
    {
        Config::Modbus_Rules_Data data;
        File_Report report = Config::Read_Modbus_Rules(folder.path, data, xml, &texts);
        Modbus::Fill_Table(read, Modbus::Table_Kind::Read, data.Read);
        Modbus::Fill_Table(write, Modbus::Table_Kind::Write, data.Write);
        return report;
    }

    UI_Texts texts;
    Rule_Table read;
    Rule_Table write;
    Xml_File xml;
};

void Modbus_Prepare_And_Load(benchmark::State &state)
{
    Full_Tables t;
    for (auto _ : state) {
        Modbus::Prepare_Table(t.read);
        Modbus::Prepare_Table(t.write);
        // The file is read from disk again in each round, so its parsing is counted along with
        // preparing and filling the tables.
        benchmark::DoNotOptimize(t.Load());
    }
}
BENCHMARK(Modbus_Prepare_And_Load)->Unit(benchmark::kMillisecond);

void Modbus_Check_All(benchmark::State &state)
{
    Full_Tables t;
    t.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(Modbus::Controllo_dati(t.read, t.write, t.texts));
}
BENCHMARK(Modbus_Check_All)->Unit(benchmark::kMillisecond);

void Modbus_Save_All(benchmark::State &state)
{
    Full_Tables t;
    t.Load();
    // Tables_Data is called inside the loop, so collecting the rules from the tables is timed
    // together with writing them. The file loaded above is the one overwritten.
    for (auto _ : state)
        benchmark::DoNotOptimize(Config::Write_Modbus_Rules(t.folder.path, Modbus::Tables_Data(t.read, t.write)));
}
BENCHMARK(Modbus_Save_All)->Unit(benchmark::kMillisecond);

} // namespace
