/*
 * Turns a default's text into its number, so the two cannot drift apart.
 */
#include "config/Par_Gen_Vocabulary.h"

#include "common/Integer_Text.h"

namespace Config::Par_Gen_Words {

std::int64_t Default_Number(Par_Gen::Field field)
{
    qint64 value = 0;
    Read_Integer_Text(Defaults[field], value);
    return value;
}

} // namespace Config::Par_Gen_Words
