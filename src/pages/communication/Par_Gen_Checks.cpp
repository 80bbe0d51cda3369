/*
 * Checks the typed settings before a save and stops at the first failure, so the result names one
 * message and one field. The twelve address, mask and gateway bytes run through a table, the other
 * values through single range tests.
 */
#include "pages/communication/Par_Gen_Checks.h"

#include "common/Integer_Text.h"
#include "language/UI_Texts.h"

using namespace Par_Gen;

namespace {

bool In_Range(const QString &text, qint64 low, qint64 high)
{
    const qint64 value = Read_Integer_Text(text, -1);
    return value >= low && value <= high;
}

} // namespace

Par_Gen_Check Controllo_Dati(const Par_Gen_Values &values, const UI_Texts &texts)
{
    struct Rule
    {
        Field Checked_Field;
        qint64 Low;
        qint64 High;
        int Message;
    };
    static constexpr Rule Bytes[] = {
        {IP1, 0, 255, 566},  {IP2, 0, 255, 567},  {IP3, 0, 255, 568},  {IP4, 0, 255, 569},
        {SM1, 0, 255, 570},  {SM2, 0, 255, 571},  {SM3, 0, 255, 572},  {SM4, 0, 255, 573},
        {GAT1, 0, 255, 574}, {GAT2, 0, 255, 575}, {GAT3, 0, 255, 576}, {GAT4, 0, 255, 577},
    };
    const bool gateway_on = values.Checked(EN_GAT);
    const auto fail = [&texts](Field field, int message) { return Par_Gen_Check{message, texts.Text(message), field}; };

    // The comparison with GAT1 relies on the order of Field: the gateway fields must come after
    // the address and mask fields.
    for (const Rule &rule : Bytes) {
        // The gateway bytes count only while the gateway is enabled; otherwise they are kept as typed.
        if (rule.Checked_Field >= GAT1 && !gateway_on)
            continue;
        if (!In_Range(values[rule.Checked_Field], rule.Low, rule.High))
            return fail(rule.Checked_Field, rule.Message);
    }
    if (!In_Range(values[TimeOut], 0, 100000))
        return fail(TimeOut, 578);
    if (!In_Range(values[Cyclic], 0, 10000))
        return fail(Cyclic, 579);
    // 10000 is refused although it lies in the range; 9999 and 10001 pass.
    if (!In_Range(values[Console_Port], 0, 65535) || Read_Integer_Text(values[Console_Port], -1) == 10000)
        return fail(Console_Port, 466);
    // While the box is off, even unreadable text here does not block the save.
    if (values.Checked(Switch_Off) && !In_Range(values[DALI_TimeOut], 0, 3600000))
        return fail(DALI_TimeOut, 557);
    return {};
}
