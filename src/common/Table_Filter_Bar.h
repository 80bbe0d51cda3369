#pragma once

#include "common/Rule_Table_Filter.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class Rule_Table_View;
class UI_Texts;

// "Find" above a rule table: a text looked for in every shown column as it is typed, "Enabled
// only" and "With problems only". Ctrl+F goes to the field of the table on the screen. The rows
// the filter leaves keep their table row numbers.
class Table_Filter_Bar final : public QWidget
{
    Q_OBJECT

public:
    Table_Filter_Bar(Rule_Table_View *view, const UI_Texts &texts, QWidget *parent = nullptr);

    // The rows with problems, asked when "With problems only" is on; without it the box is hidden.
    void Set_Problem_Rows(Rule_Table_Filter::Problem_Rows rows);
    // A table without an Enable column hides "Enabled only".
    void Set_Enabled_Choice(bool shown);
    void Set_Lang();

    QLineEdit *E_Find;
    QCheckBox *CB_Enabled_Only;
    QCheckBox *CB_Problems_Only;

private:
    void Show_Criteria();

    Rule_Table_View *view_;
    const UI_Texts &texts_;
    QLabel *label_;
    Rule_Table_Filter::Problem_Rows problem_rows_;
};
