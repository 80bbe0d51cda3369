#pragma once

#include "common/Rule_Table.h"
#include "config/DALI2_Access_Data.h"
#include "config/DALI_Access_Data.h"

// The DALI dialog's tables and the two files' data, both ways. The tables show what the image
// reads (a rule the image skips shows unchecked, a device's box is checked only by "1"); going
// back, a cell the user left as it was shown keeps the file's own text, and a missing attribute
// stays missing, so OK without an edit gives the image the same data.
//
// Each rule and function row read from the file carries its number in the file in a hidden column
// that moves with the row, so a file row stays a row of the file though all its shown cells are
// empty (the image counts it).

void Show_DALI_Access(const Config::DALI_Access_Data &data, Rule_Table &devices);
Config::DALI_Access_Data DALI_Access_From(const Rule_Table &devices, const Config::DALI_Access_Data &read);

// Fills prepared tables with the rows that fit.
void Show_DALI2_Access(const Config::DALI2_Access_Data &data, Rule_Table &rules, Rule_Table &functions);
Config::DALI2_Access_Data DALI2_Access_From(const Rule_Table &rules, const Rule_Table &functions,
                                            const Config::DALI2_Access_Data &read);

// The used rows: from row 1 up to the first row that neither came from the file nor has its key
// cell filled.
int Used_Rule_Rows(const Rule_Table &rules);
int Used_Function_Rows(const Rule_Table &functions);
// The first row below the used rows that holds data (check boxes aside), or 0.
int First_Row_With_Data_After(const Rule_Table &table, int used);
