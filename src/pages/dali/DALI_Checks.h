#pragma once

#include "common/Rule_Table.h"

#include <QChar>
#include <QString>

class UI_Texts;

// The checks OK runs before anything is saved. Each reports the first failing row and check only,
// as one filled-in message.
struct DALI_Check_Result
{
    bool Passed = true;
    int Text_Index = 0; // UI text of the failing check
    int Row = 0;
    QString Message;
};

// The functions in two passes: conditions and values over every used row, then the Next
// Function numbers. function_count receives F, the number of used function rows, whenever pass 1
// got through. separator is the system's decimal separator.
DALI_Check_Result Check_Functions(const Rule_Table &functions, const UI_Texts &texts, QChar separator,
                                  int &function_count);

// The enabled set access rules, in row order, each step after step. A rule may name a function
// from 0 to function_count.
DALI_Check_Result Check_SetAccess_Rules(const Rule_Table &rules, int function_count, const UI_Texts &texts);

// The number a set access rule's Function cell names ("3 - Lights" names 3), or -1 when it names
// none that can be read.
qint64 Function_Number(const QString &cell);

// The text with its "%d" places filled in order.
QString Fill_Numbers(const QString &text, std::initializer_list<qint64> numbers);
