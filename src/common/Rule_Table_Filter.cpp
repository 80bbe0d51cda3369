/*
 * Decides which rows of a rule table a view shows; a row must meet each criterion that is switched
 * on. The setters store a criterion and call Apply, which has the base class run filterAcceptsRow
 * again and then reports the change.
 */
#include "common/Rule_Table_Filter.h"

#include "common/Rule_Table_Model.h"

Rule_Table_Filter::Rule_Table_Filter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
}

const Rule_Table_Model *Rule_Table_Filter::Table_Model() const
{
    return qobject_cast<const Rule_Table_Model *>(sourceModel());
}

void Rule_Table_Filter::Apply()
{
    // The problem rows are collected once per Apply, not once per tested row, and stay as they are
    // until the next one.
    if (problems_only_ && problem_rows_)
        problems_ = problem_rows_();
    invalidateFilter();
    emit Criteria_Changed();
}

void Rule_Table_Filter::Set_Text(const QString &text)
{
    text_ = text;
    Apply();
}

void Rule_Table_Filter::Set_Enabled_Only(bool on)
{
    enabled_only_ = on;
    Apply();
}

void Rule_Table_Filter::Set_Problems_Only(bool on, Problem_Rows rows)
{
    problems_only_ = on;
    // An empty function keeps the earlier one, so switching the criterion off and on needs no
    // second hand-over.
    if (rows)
        problem_rows_ = std::move(rows);
    Apply();
}

void Rule_Table_Filter::Clear()
{
    if (!Active())
        return;
    text_.clear();
    enabled_only_ = false;
    problems_only_ = false;
    Apply();
}

bool Rule_Table_Filter::filterAcceptsRow(int source_row, const QModelIndex &) const
{
    if (!Active())
        return true;
    const Rule_Table_Model *model = Table_Model();
    if (!model)
        return true;
    const Rule_Table &table = model->Table();
    // The source model counts rows from 0, the table from 1: source row 4 is table row 5.
    const int row = source_row + 1;
    if (!table.Valid_Cell(0, row))
        return false;
    const int first = table.Has_Fixed_Column() ? First_Data_Column : 0;
    if (problems_only_ && !problems_.contains(row))
        return false;
    if (enabled_only_) {
        if (!table.Valid_Column(First_Data_Column) || !table.Is_Checked(First_Data_Column, row))
            return false;
        bool data = false;
        // The search starts after Enable, so a checked row without any other text is left out.
        for (int column = First_Data_Column + 1; column < table.Column_Count() && !data; ++column)
            data = !table.Shows_Check_Box(column, row) && !table.Cell_At(column, row).Text.trimmed().isEmpty();
        if (!data)
            return false;
    }
    if (text_.isEmpty())
        return true;
    // Texts as the row shows them: hidden columns and check boxes ("Y"/"N") do not count.
    for (int column = first; column < table.Column_Count(); ++column) {
        if (table.Column(column).Hidden || table.Shows_Check_Box(column, row))
            continue;
        if (table.Cell_At(column, row).Text.contains(text_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
