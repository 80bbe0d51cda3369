/*
 * Checks two rule tables row by row and stops at the first failure, which is returned with a text
 * index, the row and a finished message. Check_Functions has to run first, because it hands out
 * the number of function rows that Check_SetAccess_Rules takes as the upper limit for references.
 * An empty result means that all rows passed.
 */
#include "pages/dali/DALI_Checks.h"

#include "common/Decimal_Number.h"
#include "common/Integer_Text.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/Text_Trim.h"

namespace {

DALI_Check_Result Failed(const UI_Texts &texts, int index, int row, std::initializer_list<qint64> numbers)
{
    return {false, index, row, Fill_Numbers(texts.Text(index), numbers)};
}

// Text that cannot be read as a number becomes -1 and so fails, provided low is 0 or more, as it
// is in each call here.
bool In_Range(const QString &cell, qint64 low, qint64 high)
{
    // Not trimmed: a leading blank is skipped by the reading, a trailing one fails it.
    const qint64 value = Read_Integer_Text(cell, -1);
    return value >= low && value <= high;
}

bool Contains_Case_Insensitive(const QStringList &list, QStringView text)
{
    for (const QString &entry : list)
        if (text.compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Fills the %d marks from left to right: "Row %d: 0 to %d" with 3 and 12 becomes "Row 3: 0 to 12".
// Numbers without a mark are dropped, and marks without a number stay in the text.
QString Fill_Numbers(const QString &text, std::initializer_list<qint64> numbers)
{
    QString filled = text;
    qsizetype from = 0;
    for (const qint64 number : numbers) {
        const qsizetype at = filled.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(number);
        filled.replace(at, 2, digits);
        // The search goes on behind the inserted digits.
        from = at + digits.size();
    }
    return filled;
}

// The first blank ends the number, so "12 Lamp" and "12" both give 12. Unreadable text gives -1.
qint64 Function_Number(const QString &cell)
{
    const qsizetype blank = cell.indexOf(u' ');
    const QStringView number = blank >= 0 ? Trimmed_View(QStringView(cell).first(blank)) : Trimmed_View(cell);
    return Read_Integer_Text(number, -1);
}

DALI_Check_Result Check_Functions(const Rule_Table &functions, const UI_Texts &texts, QChar separator,
                                  int &function_count)
{
    using namespace Function_Col;
    const int used = Content_Row_Count(functions, Function);

    for (int row = 1; row <= used; ++row) {
        const QStringView condition = Trimmed_View(functions.Cell_At(Condition, row).Text);
        if (condition.isEmpty())
            return Failed(texts, 2550, row, {row});
        const QStringView event = Trimmed_View(functions.Cell_At(Event_Value, row).Text);
        const Event_Group group = Group_Of_Event(event);
        if (group == Event_Group::Value) {
            float value = 0;
            // The separate test for empty text makes a missing value fail whatever the conversion
            // says of it.
            if (!Str_To_Float_Sep(event, separator, value) || event.isEmpty())
                return Failed(texts, 2551, row, {row});
        } else if (condition != Required_Condition(group)) {
            const int index = group == Event_Group::Button ? 2564 : group == Event_Group::NAND ? 2565 : 2566;
            return Failed(texts, index, row, {row});
        }
    }
    // Set only after the first pass has succeeded; an earlier failure leaves the caller's variable
    // as it was.
    function_count = used;

    // A reference may point to a later row: with 4 rows in use, 0 to 4 is accepted, and so is an
    // empty cell. As a second pass, it reports a bad reference only when every condition and event
    // is in order.
    for (int row = 1; row <= used; ++row) {
        const QString &next = functions.Cell_At(Next_Function, row).Text;
        if (Trimmed_View(next).isEmpty())
            continue;
        if (!In_Range(next, 0, used))
            return Failed(texts, 2552, row, {row, used});
    }
    return {};
}

DALI_Check_Result Check_SetAccess_Rules(const Rule_Table &rules, int function_count, const UI_Texts &texts)
{
    using namespace Rule_Col;
    constexpr qint64 Position_Limit = 1440;
    const int used = Content_Row_Count(rules, Dev_Sen);

    for (int row = 1; row <= used; ++row) {
        // A disabled rule may hold unfinished cells, yet it still counts as a row when the table
        // is written.
        if (!rules.Is_Checked(Enable, row))
            continue;
        // Returns a reference because the views taken below point into the text; a copy would be
        // gone before they are used.
        auto cell = [&](int column) -> const QString & { return rules.Cell_At(column, row).Text; };

        const QStringView type = Trimmed_View(cell(Type));
        // The first entry of DevSen_List selects the device types; any other text is checked
        // against the sensor types.
        if (Trimmed_View(cell(Dev_Sen)) == DevSen_List()[0]) {
            if (!Contains_Case_Insensitive(DevType_List(), type))
                return Failed(texts, 2529, row, {row});
        } else if (!Contains_Case_Insensitive(SenType_List(), type)) {
            return Failed(texts, 2530, row, {row});
        }
        if (!In_Range(cell(Ch_Number), 0, 63))
            return Failed(texts, 2531, row, {row});
        if (!In_Range(cell(Instance), 0, 31))
            return Failed(texts, 2532, row, {row});
        if (!In_Range(cell(Command), 0, 255))
            return Failed(texts, 2536, row, {row});
        if (!In_Range(cell(Time_Send), 0, 100000000))
            return Failed(texts, 2533, row, {row});
        if (!In_Range(cell(Time_Out), 0, 100000000))
            return Failed(texts, 2534, row, {row});
        if (!Trimmed_View(cell(Function)).isEmpty()) {
            const qint64 number = Function_Number(cell(Function));
            // With 4 function rows, "4 Lamp" passes and "5" fails, and -1 from unreadable text
            // fails the lower bound.
            if (number < 0 || number > function_count)
                return Failed(texts, 2553, row, {row, function_count});
        }
        if (!In_Range(cell(Position), 0, Position_Limit))
            return Failed(texts, 2535, row, {row, Position_Limit});
    }
    return {};
}
