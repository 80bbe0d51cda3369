// Every entry of every list the DALI pages offer, written into a file as the page writes it and
// compiled: each must give the code the gateway expects. A list text changed on the page side, or
// a code changed on the compiler side, fails here.
#include "image/Image_Compiler.h"
#include "image/Image_Layout.h"
#include "pages/dali/DALI_Tables.h"

#include "Image_Test_Support.h"
#include "Temp_Folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Position matters as much as content: entry i is compared with entry i of the page's list, and
// the same index later picks the code expected in the image.
struct Listed
{
    const char *Text;
    int Code;
};

// The gateway's codes, as the gateway's documentation gives them.
constexpr Listed Device_Types[] = {{"Fluorescent Lamp", 0}, {"Emergency Lamp", 1},  {"High Voltage Discharge", 2},
                                   {"Alogen Lamp", 3},      {"Dimmer", 4},          {"Converter", 5},
                                   {"Led Lamp", 6},         {"Actuator On Off", 7}, {"Color Control", 8},
                                   {"Sequencer", 9}};
constexpr Listed Sensor_Types[] = {{"Generic Input", 0},    {"Push Button", 1},  {"Absolute Input", 2},
                                   {"Occupancy Sensor", 3}, {"Light Sensor", 4}, {"Color Sensor", 5},
                                   {"Relative Input", 6}};
// The codes are not the list positions: Subtraction is 4 and the next entry, Set Out, is 17. The
// compiler therefore has to go by the text, not by the row.
constexpr Listed Functions[] = {{"Function Null", 0}, {"Multiplication", 1}, {"Division", 2},  {"Addition", 3},
                                {"Subtraction", 4},   {"Set Out", 17},       {"Dim Up", 18},   {"Dim Down", 19},
                                {"Toggle", 20},       {"Ramp Start", 21},    {"Ramp Stop", 22}};
constexpr Listed Conditions[] = {
    {"No Condition", 0},          {"When Equal to Value", 1},   {"When Lower to Value", 2},
    {"When Greater to Value", 3}, {"AND Logic with Value", 4},  {"OR Logic with Value", 5},
    {"XOR Logic with Value", 6},  {"NAND Logic with Value", 7}, {"NOR Logic with Value", 8}};
// Several texts share a code, for example Button Pressed, No Movement and Movement with 1, so a
// code cannot be turned back into one text.
constexpr Listed Events[] = {{"Button Released", 0},  {"Button Pressed", 1},   {"Short Press", 2},
                             {"Double Press", 5},     {"Long Press Start", 9}, {"Long Press Repeat", 11},
                             {"Long Press Stop", 12}, {"Button Free", 14},     {"Button Stuck", 15},
                             {"No Movement", 1},      {"Movement", 1},         {"Vacant", 2},
                             {"Still Vacant", 4},     {"Occupied", 2},         {"Still Occupied", 6},
                             {"Presence Sensor", 8},  {"Movement Sensor", 8}};
// The two levels are separate bits of a 16-bit value, bit 3 and bit 4.
constexpr Listed Recall_Levels[] = {
    {"None", 0}, {"Recall Min-Max Level for Switch", 0x0008}, {"Recall Old Value Level for Switch", 0x0010}};

// N comes from the array, so a table can grow without a count to maintain here. The size check
// stops the loop from reading past a shorter list, but ASSERT leaves only this function, and the
// calling test goes on.
template <std::size_t N>
void Expect_List(const QStringList &list, const Listed (&expected)[N], const char *name)
{
    ASSERT_EQ(list.size(), qsizetype(N)) << name;
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(list[qsizetype(i)], QString::fromLatin1(expected[i].Text)) << name << " entry " << i;
}

// The leading blank lets calls be chained after "<row". The value is written unescaped, so it must
// not contain quotes, ampersands or angle brackets.
QByteArray Attribute(const char *name, const QString &value)
{
    return QByteArray(" ") + name + "=\"" + value.toUtf8() + "\"";
}

TEST(List_Codes, Every_Page_List_Entry_Compiles_To_Its_Gateway_Code)
{
    Expect_List(DevType_List(), Device_Types, "device types");
    Expect_List(SenType_List(), Sensor_Types, "sensor types");
    Expect_List(Function_List(), Functions, "functions");
    Expect_List(Condition_List(), Conditions, "conditions");
    Expect_List(Event_List(), Events, "events");
    Expect_List(Recall_Level_List(), Recall_Levels, "recall levels");
    EXPECT_EQ(DevSen_List(), (QStringList{u"Device"_s, u"Sensor"_s}));
    EXPECT_EQ(NumBytes_List(), (QStringList{u"1"_s, u"2"_s}));
    ASSERT_EQ(Channel_List().size(), 81);

    // One function row per channel, cycling through the other lists; one rule per type, each
    // naming the function of its row through the page's own selection text.
    Rule_Table functions;
    Init_Functions_Table(functions);
    QByteArray function_rows;
    // The moduli are the lengths of the three lists and must change with them. In 81 rows even the
    // longest list, with 17 entries, comes round at least four times. Row i = 20 takes Ramp Start
    // (20 % 11 = 9), When Lower to Value (20 % 9 = 2) and Double Press (20 % 17 = 3), so its codes
    // are 21, 2 and 5.
    for (int i = 0; i < 81; ++i)
        function_rows += "<row" + Attribute("Function", Function_List()[i % 11]) +
                         Attribute("Condition", Condition_List()[i % 9]) + Attribute("Value", Event_List()[i % 17]) +
                         Attribute("Channel", Channel_List()[i]) + Attribute("Val", u"1"_s) +
                         Attribute("Next_Function", u"0"_s) + "/>";
    const QStringList sel_funct = Compile_Function(functions);
    QByteArray rule_rows;
    int rule = 0;
    // Captures by reference: each call advances rule and appends one row, so rule ends as the
    // number of rows, 17. It is raised before use, so the first row takes sel_funct[1] and entry 0
    // is never used.
    const auto add_rule = [&](const QString &dev_sen, const QString &type, const QString &num_bytes) {
        ++rule;
        rule_rows += "<row" + Attribute("Enable", u"Y"_s) + Attribute("DeviceSensor", dev_sen) +
                     Attribute("Type", type) + Attribute("ChannelNumber", u"0"_s) + Attribute("Instance", u"0"_s) +
                     Attribute("Command", u"0"_s) + Attribute("TimeSend", u"0"_s) + Attribute("TimeOut", u"0"_s) +
                     Attribute("Function", sel_funct[rule]) + Attribute("Position", u"0"_s) +
                     Attribute("NumBytes", num_bytes) + "/>";
    };
    // Devices are given "2" bytes on purpose: the image check below expects bit 29 to stay clear
    // for them, since it counts for sensors only.
    for (const QString &type : DevType_List())
        add_rule(DevSen_List()[0], type, NumBytes_List()[1]);
    // Alternates between "1" and "2", so both settings of the bit occur among the sensors.
    for (int i = 0; i < SenType_List().size(); ++i)
        add_rule(DevSen_List()[1], SenType_List()[i], NumBytes_List()[i % 2]);

    QByteArray devices = "<DALI_Access>";
    for (int n = 0; n < 3; ++n)
        devices += "<DALI_ID_DEVICE_" + QByteArray::number(n) + "_RECALL_LEVEL>" + Recall_Level_List()[n].toUtf8() +
                   "</DALI_ID_DEVICE_" + QByteArray::number(n) + "_RECALL_LEVEL>";
    devices += "</DALI_Access>";

    Temp_Folder folder;
    folder.Write(u"DALI2_Access.xml"_s, "<DALI2_Access><DALI2_Functions_Rules>" + function_rows +
                                            "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + rule_rows +
                                            "</DALI2_SetAccess_Rules></DALI2_Access>");
    folder.Write(u"DALI_Access.xml"_s, devices);
    Image_Compiler compiler;
    // An empty string means success; otherwise the returned text shows up in the failure.
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
    const QByteArray &image = compiler.Image();

    for (int i = 0; i < 81; ++i) {
        // Row i lies in record i + 1, because functions are numbered from 1. The rule records
        // further down start at 0 instead.
        const std::size_t at = Image::Function_Offset + Image::Function_Rule_Size * std::size_t(i + 1);
        SCOPED_TRACE("function row " + std::to_string(i + 1));
        EXPECT_EQ(U8_At(image, at + 1), std::uint32_t(Functions[i % 11].Code));
        EXPECT_EQ(U8_At(image, at + 2), std::uint32_t(Conditions[i % 9].Code));
        // The event code is stored as a four-byte float, unlike the single bytes around it.
        EXPECT_EQ(F32_At(image, at + 4), float(Events[i % 17].Code));
        EXPECT_EQ(U8_At(image, at + 8), std::uint32_t(i)); // channels 0..63, groups 1..16 as 64..79, broadcast 80
    }
    for (int r = 0; r < rule; ++r) {
        const std::size_t at = Image::SetAccess_Offset + Image::SetAccess_Rule_Size * std::size_t(r);
        // Bit 18 marks a sensor, bits 14 to 17 hold the type and bit 29 the two-byte setting. For
        // r = 11, Push Button with "2" bytes, these bits together give 0x20044000, and the
        // function number is 12.
        const std::uint32_t word = U32_At(image, at);
        // The first ten rules are the device types, so sensor rules start at r = 10.
        const bool sensor = r >= 10;
        SCOPED_TRACE("rule " + std::to_string(r + 1));
        EXPECT_EQ(word >> 18 & 1, sensor ? 1u : 0u);
        EXPECT_EQ(word >> 14 & 0xF, std::uint32_t(sensor ? Sensor_Types[r - 10].Code : Device_Types[r].Code));
        EXPECT_EQ(word >> 29 & 1, sensor && (r - 10) % 2 == 1 ? 1u : 0u); // Num Bytes "2" of a sensor
        EXPECT_EQ(U32_At(image, at + 16), std::uint32_t(r + 1));          // "k - ..." starts function k
    }
    // The flags are 16 bits per device and begin four bytes into their area, so device 2 is read
    // at offset 8.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(U16_At(image, Image::Device_Flags_Offset + 4 + 2 * std::size_t(n)),
                  std::uint32_t(Recall_Levels[n].Code));
}

} // namespace
