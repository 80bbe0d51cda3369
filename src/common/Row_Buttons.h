#pragma once

#include "common/Row_Routines.h"

#include <QObject>

#include <functional>
#include <vector>

class Message_Boxes;
class QPushButton;
class Rule_Table_View;
class UI_Texts;

// The four row buttons of a rule-table dialog ("Delete Row", "Insert Row", "Copy Row",
// "Paste Row"), acting on the current row of the table on the active tab. The dialog keeps each
// table's copied flag and hands its address in.
class Row_Buttons final : public QObject
{
    Q_OBJECT

public:
    struct Target
    {
        Rule_Table_View *view = nullptr; // its model's table is the one edited
        Row_Editing editing;
        bool *copied = nullptr;
    };

    Row_Buttons(Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes, QObject *parent = nullptr);

    // Returns the target's number, as the active-target callback gives it back.
    int Add_Target(const Target &target);
    // Which target the buttons act on (the active tab); the first one without a callback.
    void Set_Active_Target(std::function<int()> active) { active_ = std::move(active); }

    // Any button may be null.
    void Connect(QPushButton *delete_row, QPushButton *insert_row, QPushButton *copy_row, QPushButton *paste_row);

    void Delete_Row();
    void Insert_Row();
    void Copy_Row();
    void Paste_Row();

signals:
    // Copy Row ran on this target; a dialog whose tables share nothing clears the others' flags.
    void Row_Copied(int target);

private:
    Target *Active();

    Row_Clipboard &clipboard_;
    const UI_Texts &texts_;
    Message_Boxes &boxes_;
    std::vector<Target> targets_;
    std::function<int()> active_;
};
