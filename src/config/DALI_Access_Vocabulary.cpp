#include "config/DALI_Access_Vocabulary.h"

namespace Config::DALI {

std::string Element_Name(std::size_t device, std::size_t value)
{
    std::string name(Element_Prefix);
    name += std::to_string(device);
    name += Element_Suffix[value];
    return name;
}

bool Parse_Element_Name(std::string_view name, std::size_t &device, std::size_t &value)
{
    if (!name.starts_with(Element_Prefix))
        return false;
    std::size_t i = Element_Prefix.size();
    const std::size_t digits_begin = i;
    std::size_t number = 0;
    // At most three digits are taken, so number cannot overflow however long the name is.
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_begin < 3)
        number = number * 10 + std::size_t(name[i++] - '0');
    const std::size_t digits = i - digits_begin;
    // A single "0" is device 0, but "07" is refused, which leaves each device one spelling.
    if (digits == 0 || number >= DALI_Devices || (digits > 1 && name[digits_begin] == '0'))
        return false;
    // The whole rest must equal a suffix; the outputs are written only on a match.
    const std::string_view rest = name.substr(i);
    for (std::size_t v = 0; v < Device_Value::Count; ++v) {
        if (rest == Element_Suffix[v]) {
            device = number;
            value = v;
            return true;
        }
    }
    return false;
}

std::uint16_t Flag_Word(const Device_Row &device)
{
    // Compares texts without looking at Present; a cleared cell sets no bit. Enable "1",
    // Min_Man_Value "1" and recall "None" give 0x8000 | 0x0004 = 0x8004.
    std::uint16_t word = 0;
    if (device[Device_Value::Enable].Text == On_Text)
        word |= Enabled_Flag;
    if (device[Device_Value::Dimming_Mode].Text == Start_Break_Text)
        word |= Start_Break_Flag;
    if (device[Device_Value::Min_Man_Value].Text == On_Text)
        word |= Min_Max_Flag;
    const std::string &recall = device[Device_Value::Recall_Level].Text;
    for (const Recall_Level &level : Recall_Levels)
        if (recall == level.Text)
            word |= level.Flag;
    return word;
}

std::string Recall_Text(std::uint16_t word)
{
    std::string text;
    for (const Recall_Level &level : Recall_Levels) {
        if (level.Flag == 0 || (word & level.Flag) == 0)
            continue;
        if (!text.empty())
            text += " + ";
        text += level.Text;
    }
    return text.empty() ? std::string(Recall_Levels[0].Text) : text;
}

} // namespace Config::DALI
