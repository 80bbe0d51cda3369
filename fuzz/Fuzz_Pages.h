#pragma once

#include "common/Rule_Table.h"

#include <string>

// The first cell in which two tables differ within rows 1..rows (check boxes by their state), as
// "column c, row r: a / b"; empty when they agree.
std::string Table_Difference(const Rule_Table &a, const Rule_Table &b, int rows);
