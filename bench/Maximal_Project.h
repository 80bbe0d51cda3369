/*
 * Fills a temporary folder with four XML configuration files whose tables are written out to a
 * fixed, large number of rows, so that different measurements run on the same input. All the work
 * happens in the constructor of Maximal_Project: each block builds one document, saves it and
 * drops it, and the paths are published after the last save. The contents depend only on loop
 * counters and literals, so two objects of the same flavour hold the same rows. The folder is
 * deleted with the object, so its paths may be used only while the object lives.
 */
#pragma once

// Shared by the image benchmarks and the probe that counts the compile in instructions.
#include "common/Par_Gen_Names.h"
#include "image/Image_Compiler.h"
#include "platform/File_Save.h"

#include <QString>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Attributes are written in the order of the list. The values are std::string so that callers can
// mix literals with std::to_string results; these temporaries last until the call ends, and
// set_value copies the text into the document.
inline void Add_Row(pugi::xml_node section, std::initializer_list<std::pair<const char *, std::string>> attributes)
{
    pugi::xml_node row = section.append_child("row");
    for (const auto &attribute : attributes)
        row.append_attribute(attribute.first).set_value(attribute.second.c_str());
}

// The version comment is added to the document, not to the root, so it stands after the closing
// root tag. The returned node is a handle into doc and must not be used once doc is gone.
inline pugi::xml_node Start(pugi::xml_document &doc, const char *root)
{
    pugi::xml_node node = doc.append_child(root);
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    return node;
}

// The largest configuration the pages can write, created once. With_Problems gives every rule
// and function two attributes the rows do not know: a configuration that compiles to the same
// image and whose check words thousands of problems.
class Maximal_Project
{
public:
    enum class Flavour { Clean, With_Problems };

    explicit Maximal_Project(Flavour flavour = Flavour::Clean)
    {
        const bool problems = flavour == Flavour::With_Problems;
        // This lambda hides the function of the same name for the rest of the constructor, so the
        // tables below get the extra attributes without asking for them. The leading :: is needed
        // to reach the function itself.
        const auto Add_Row = [problems](pugi::xml_node section,
                                        std::initializer_list<std::pair<const char *, std::string>> attributes) {
            ::Add_Row(section, attributes);
            // last_child is the row just appended, so this must follow the call above. The 250
            // functions, 256 rules and 2 times 512 Modbus rows make 1530 rows, hence 3060 extra
            // attributes; the other two files have no rows and are the same in both flavours.
            if (problems) {
                section.last_child().append_attribute("Note").set_value("spare");
                section.last_child().append_attribute("Owner").set_value("site");
            }
        };
        // dir_ can be used here although it is declared last, because members are constructed
        // before the constructor body runs.
        const auto save = [this](const char *name, const pugi::xml_document &doc) {
            Save_Xml_Atomic(dir_.filePath(QString::fromLatin1(name)), doc);
        };
        {
            pugi::xml_document doc;
            pugi::xml_node root = Start(doc, "Par_Gen");
            const char *values[] = {"192", "168", "0",    "5",   "255", "255",   "255", "0",     "192", "168", "0",
                                    "1",   "1",   "1000", "100", "1",   "10001", "1",   "30000", "0",   "1"};
            // Values and element names are paired by index alone. The assertion catches a field
            // added or removed, but not a changed order, so keep both lists in step.
            static_assert(std::size(values) == Par_Gen::Field_Count);
            for (std::size_t i = 0; i < std::size(values); ++i)
                root.append_child(Par_Gen::Element_Names[i]).text().set(values[i]);
            save("ParGen.xml", doc);
        }
        {
            pugi::xml_document doc;
            pugi::xml_node root = Start(doc, "DALI_Access");
            // Three elements for each of 64 devices, 192 in all. The number is part of the element
            // name: device 5 gives DALI_ID_DEVICE_5 and, being odd, a _MIN_MAN_VALUE of 1.
            for (int i = 0; i < 64; ++i) {
                const std::string base = "DALI_ID_DEVICE_" + std::to_string(i);
                root.append_child(base.c_str()).text().set("1");
                root.append_child((base + "_MIN_MAN_VALUE").c_str()).text().set(i % 2 ? "1" : "0");
                root.append_child((base + "_RECALL_LEVEL").c_str()).text().set("Recall Old Value Level for Switch");
            }
            save("DALI_Access.xml", doc);
        }
        {
            pugi::xml_document doc;
            pugi::xml_node root = Start(doc, "DALI2_Access");
            pugi::xml_node functions = root.append_child("DALI2_Functions_Rules");
            pugi::xml_node rules = root.append_child("DALI2_SetAccess_Rules");
            const char *values[] = {"Short Press", "Occupied", "12.5", "Vacant", "Long Press Start"};
            // Functions count from 1 and form one chain: function 1 names 2 as its next, and
            // function 250 ends it with 0. The remainder keeps the group within 1 to 16, so k = 15
            // gives group 16 and k = 16 gives group 1.
            for (int k = 1; k <= 250; ++k)
                Add_Row(functions, {{"Function", "Set Out"},
                                    {"Condition", "When Equal to Value"},
                                    {"Value", values[k % 5]},
                                    {"Channel", "DALI Group " + std::to_string(k % 16 + 1)},
                                    {"Val", "254"},
                                    {"Next_Function", std::to_string(k < 250 ? k + 1 : 0)},
                                    {"Mnemonic", "Function " + std::to_string(k)}});
            // Both choices test the same parity, so a Sensor is paired with Push Button and a
            // Device with Led Lamp. The function number wraps to stay among the 250 written above:
            // r = 249 names 250 and r = 250 names 1 again.
            for (int r = 0; r < 256; ++r)
                Add_Row(rules, {{"Enable", "Y"},
                                {"DeviceSensor", r % 2 ? "Sensor" : "Device"},
                                {"Type", r % 2 ? "Push Button" : "Led Lamp"},
                                {"ChannelNumber", std::to_string(r % 64)},
                                {"Instance", std::to_string(r % 32)},
                                {"Command", "0"},
                                {"TimeSend", "1000"},
                                {"TimeOut", "5000"},
                                {"Function", std::to_string(r % 250 + 1) + " - Function"},
                                {"Position", std::to_string(r * 5)},
                                {"NumBytes", "2"},
                                {"Mnemonic", "Rule " + std::to_string(r)}});
            save("DALI2_Access.xml", doc);
        }
        {
            pugi::xml_document doc;
            pugi::xml_node root = Start(doc, "PROFINET_Master_to_Modbus_TCP_Master");
            pugi::xml_node read = root.append_child("Modbus_Read");
            pugi::xml_node write = root.append_child("Modbus_Write");
            // One pass fills both tables, so read and write rule r share an address. The last part
            // of the address stays within 1 to 250, with r = 250 back at 1. Read positions repeat
            // after 127 rows, while write positions run on to 511.
            for (int r = 0; r < 512; ++r) {
                const std::string ip = "192.168.1." + std::to_string(r % 250 + 1);
                Add_Row(read, {{"Enable", "Y"},
                               {"IP_Address", ip},
                               {"Port", "502"},
                               {"Slave_ID", "1"},
                               {"Type", "Holding Register"},
                               {"Address", std::to_string(r)},
                               {"NPoint", "1"},
                               {"PollTime", "1000"},
                               {"MaxError", "3"},
                               {"Position", std::to_string(r % 127)},
                               {"Bit", "0"},
                               {"Swap", "N"},
                               {"Mnemonic", "Read " + std::to_string(r)}});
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
                                {"Position", std::to_string(r)},
                                {"Bit", "0"},
                                {"Swap", "N"},
                                {"Mnemonic", "Write " + std::to_string(r)}});
            }
            save("ModbusTCPM_SetAccess.xml", doc);
        }
        Sources = Image_Sources::In_Folder(dir_.path());
        // Only the path is set here; the constructor creates neither the bin folder nor the file.
        Image_File = dir_.filePath(QStringLiteral("bin/bank.bin"));
    }

    QString Folder() const { return dir_.path(); }

    Image_Sources Sources;
    QString Image_File;

private:
    QTemporaryDir dir_;
};

} // namespace
