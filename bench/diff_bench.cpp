/*
 * Times the comparison of two full configurations, once from their folders and once as compiled
 * images. Write_Maximal produces both versions from one generator, with shift 0 for the first and
 * shift 1 for the second. Two_Maximal keeps the two folders, and Pair shares one such object
 * between the benchmarks. The folder benchmark loads, compares and formats in each round; the
 * image benchmark loads one side beforehand and compares it with a copy that differs in one byte.
 */
#include "image/Diff_Sources.h"
#include "image/Image_Diff.h"
#include "language/UI_Texts.h"
#include "platform/File_Save.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Appends one row with its attributes in list order. The node is a handle, so the row lands in the
// caller's document although the section is passed by value.
void Add_Row(pugi::xml_node section, std::initializer_list<std::pair<const char *, std::string>> attributes)
{
    pugi::xml_node row = section.append_child("row");
    for (const auto &attribute : attributes)
        row.append_attribute(attribute.first).set_value(attribute.second.c_str());
}

// Puts the version comment after the root element. Later children go into the returned root, so
// the comment stays the last node of the document.
pugi::xml_node Start(pugi::xml_document &doc, const char *root)
{
    pugi::xml_node node = doc.append_child(root);
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    return node;
}

// The largest configuration the pages write; shift moves every rule's data by that many bytes
// and puts one more read rule in the middle, so no two rules of the two versions are alike.
void Write_Maximal(const QString &folder, int shift)
{
    // The folder must exist before this is called; Two_Maximal creates it.
    const auto save = [&](const char *name, const pugi::xml_document &doc) {
        Save_Xml_Atomic(folder + u'/' + QString::fromLatin1(name), doc);
    };
    {
        pugi::xml_document doc;
        pugi::xml_node root = Start(doc, "Par_Gen");
        // Gives "5" for shift 0 and "6" for shift 1, so this file differs between the versions
        // too.
        root.append_child("Modbus_TCP_Master_IP4").text().set(std::to_string(5 + shift).c_str());
        root.append_child("Modbus_TCP_Master_EN_GAT").text().set("1");
        save("ParGen.xml", doc);
    }
    {
        pugi::xml_document doc;
        pugi::xml_node root = Start(doc, "DALI_Access");
        for (int i = 0; i < 64; ++i) {
            const std::string base = "DALI_ID_DEVICE_" + std::to_string(i);
            // With shift 0 the odd devices are enabled, with shift 1 the even ones, so each of the
            // 64 devices changes state between the versions.
            root.append_child(base.c_str()).text().set((i + shift) % 2 ? "1" : "0");
            root.append_child((base + "_MIN_MAN_VALUE").c_str()).text().set("1");
            root.append_child((base + "_RECALL_LEVEL").c_str()).text().set("Recall Old Value Level for Switch");
        }
        save("DALI_Access.xml", doc);
    }
    {
        pugi::xml_document doc;
        pugi::xml_node root = Start(doc, "DALI2_Access");
        pugi::xml_node functions = root.append_child("DALI2_Functions_Rules");
        pugi::xml_node rules = root.append_child("DALI2_SetAccess_Rules");
        // The compared value carries the shift: function 1 has 1 in the first version and 2 in the
        // second. Next_Function is 0 throughout, so there is no chain here.
        for (int k = 1; k <= 250; ++k)
            Add_Row(functions, {{"Function", "Set Out"},
                                {"Condition", "When Greater to Value"},
                                {"Value", std::to_string(k + shift)},
                                {"Channel", "DALI Group 2"},
                                {"Val", "254"},
                                {"Next_Function", "0"},
                                {"Mnemonic", "Function " + std::to_string(k)}});
        // Positions lie 5 apart, so moving a rule by one byte keeps its 2 bytes clear of the next
        // rule. The last rule is at 1275 or, shifted, at 1276.
        for (int r = 0; r < 256; ++r)
            Add_Row(rules, {{"Enable", "Y"},
                            {"DeviceSensor", "Sensor"},
                            {"Type", "Push Button"},
                            {"ChannelNumber", std::to_string(r % 64)},
                            {"Instance", std::to_string(r % 32)},
                            {"Command", "0"},
                            {"TimeSend", "1000"},
                            {"TimeOut", "5000"},
                            {"Function", "0 - None"},
                            {"Position", std::to_string(r * 5 + shift)},
                            {"NumBytes", "2"},
                            {"Mnemonic", "Rule"}});
        save("DALI2_Access.xml", doc);
    }
    {
        pugi::xml_document doc;
        pugi::xml_node root = Start(doc, "PROFINET_Master_to_Modbus_TCP_Master");
        pugi::xml_node read = root.append_child("Modbus_Read");
        pugi::xml_node write = root.append_child("Modbus_Write");
        // Both versions end with 512 read and 512 write rules. In the shifted one the read table
        // holds rows 0 to 255, the extra rule, then rows 256 to 510, which makes 256 + 1 + 255 =
        // 512.
        for (int r = 0; r < 512; ++r) {
            const std::string ip = "192.168.1." + std::to_string(r % 250 + 1);
            // Written before row 256, so from there on the shifted rows stand one place lower than
            // in the other version and a comparison by row number would pair different rules.
            if (shift != 0 && r == 256)
                Add_Row(read, {{"Enable", "Y"},
                               {"IP_Address", "10.0.0.1"},
                               {"Port", "502"},
                               {"Slave_ID", "9"},
                               {"Type", "Input Register"},
                               {"Address", "0"},
                               {"NPoint", "1"},
                               {"PollTime", "100"},
                               {"MaxError", "3"},
                               {"Position", "0"},
                               {"Bit", "0"},
                               {"Swap", "N"},
                               {"Mnemonic", "New"}});
            // Drops row 511 from the shifted version to make room for the extra rule; without this
            // the table would hold 513 rows.
            if (r < 511 || shift == 0)
                Add_Row(read, {{"Enable", "Y"},
                               {"IP_Address", ip},
                               {"Port", "502"},
                               {"Slave_ID", "1"},
                               {"Type", "Holding Register"},
                               {"Address", std::to_string(r)},
                               {"NPoint", "1"},
                               {"PollTime", "1000"},
                               {"MaxError", "3"},
                               {"Position", std::to_string((r + shift) % 127)},
                               {"Bit", "0"},
                               {"Swap", "N"},
                               {"Mnemonic", "Read"}});
            // The largest position is 511 + 1 = 512, so the remainder by 1540 changes nothing for
            // the shifts 0 and 1.
            Add_Row(write, {{"Enable", "Y"},
                            {"IP_Address", ip},
                            {"Port", "502"},
                            {"Slave_ID", "2"},
                            {"Type", "Coil Status"},
                            {"Address", std::to_string(r)},
                            {"NPoint", "8"},
                            {"PollTime", "1000"},
                            {"OnChange", "N"},
                            {"OnCMD", "N"},
                            {"MaxError", "3"},
                            {"Position", std::to_string((r + shift) % 1540)},
                            {"Bit", "0"},
                            {"Swap", "N"},
                            {"Mnemonic", "Write"}});
        }
        save("ModbusTCPM_SetAccess.xml", doc);
    }
}

struct Two_Maximal
{
    Two_Maximal()
    {
        // The saves need existing folders, so both are created before anything is written.
        QDir().mkpath(A());
        QDir().mkpath(B());
        Write_Maximal(A(), 0);
        Write_Maximal(B(), 1);
    }
    QString A() const { return dir.filePath(QStringLiteral("a")); }
    QString B() const { return dir.filePath(QStringLiteral("b")); }
    QTemporaryDir dir;
};

// The static is built on the first call and reused afterwards, so the files are written once per
// run. The folders are removed when it is destroyed at program exit.
const Two_Maximal &Pair()
{
    static const Two_Maximal pair;
    return pair;
}

// The whole of tessera-cli diff on two folders: both compiled in memory, every rule of each
// table different, so the rows are aligned over the full tables.
void Diff_Two_Maximal_Folders(benchmark::State &state)
{
    const UI_Texts texts;
    qsizetype lines = 0;
    for (auto _ : state) {
        Image_Diff::Side a;
        Image_Diff::Side b;
        // An empty text from Load_Diff_Side means success. If the first side fails, the second is
        // not loaded.
        if (!Load_Diff_Side(Pair().A(), a).isEmpty() || !Load_Diff_Side(Pair().B(), b).isEmpty())
            state.SkipWithError("the maximal configuration does not compile");
        QString error;
        const Image_Diff::Differences found = Image_Diff::Compare(a, b, texts, error);
        // Counts the differences found in the last round, not the formatted lines; the counter
        // below reports this number.
        lines = found.size();
        benchmark::DoNotOptimize(Image_Diff::Lines(found));
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(Diff_Two_Maximal_Folders)->Unit(benchmark::kMillisecond);

// The update dialog's case: two images, one the other with a single value changed.
void Diff_Two_Maximal_Images_One_Change(benchmark::State &state)
{
    const UI_Texts texts;
    Image_Diff::Side a;
    Load_Diff_Side(Pair().A(), a);
    // The copy shares its bytes with a.Image until the first write through operator[], which
    // detaches it, so a.Image keeps its value.
    QByteArray b = a.Image;
    // The index is 40 + 40960 + 3 = 41003, so the image must be longer than that. Adding 1 gives a
    // different byte whatever the old value, even where it wraps.
    b[40 + 0xA000 + 3] = char(b[40 + 0xA000 + 3] + 1);
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(Image_Diff::Compare_Images(a.Image, b, texts, error));
    }
}
BENCHMARK(Diff_Two_Maximal_Images_One_Change)->Unit(benchmark::kMillisecond);

} // namespace
