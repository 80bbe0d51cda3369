#pragma once

#include "common/Rule_Table.h"

#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class Message_Boxes;
class QStyledItemDelegate;
class Rule_Table_Filter;
class Rule_Table_Model;
class UI_Texts;
struct Stored_Options;

// The options-driven features a table takes part in; a table that does not use one leaves it off.
struct View_Features
{
    bool Enter_Jump = false;      // Enter moves to the next cell under Enable_Jump_Field_Tables
    bool Title_Auto_Size = false; // a title double click sizes the column under Double_Click_Auto_Size
};

// The grid of a rule table. Cells are addressed like the table: (column, row), rows 1..R.
// Editors are chosen per cell just before editing (Set_Editor_Callback); without a callback a
// cell gets its column's editor. Check-box cells toggle "Y"/"N" by click or space. A click in the
// number column selects the whole row and makes it the current row.
class Rule_Table_View final : public QTableView
{
    Q_OBJECT

public:
    using Editor_Callback = std::function<Editor_Choice(int column, int row)>;

    explicit Rule_Table_View(QWidget *parent = nullptr);

    // Shows the model and applies its column widths and hidden flags. A view that is not on the
    // screen yet takes the model when it is first shown or first asked for its cells: setting up
    // the header sections of a few hundred rows is most of what a dialog's creation would cost.
    void Set_Table_Model(Rule_Table_Model *model);
    // Hands the model to the view now, if it waits for one.
    void Attach_Model() const;
    Rule_Table_Model *Table_Model() const { return model_; }
    // The rows the view shows: the view's indexes are this model's, and every table row the view
    // names is mapped through it.
    Rule_Table_Filter *Filter() const { return filter_; }
    // The view's index of a table cell (invalid when outside the table or not shown) and the
    // table row (1..R) of one of the view's indexes (0 when invalid).
    QModelIndex View_Index(int column, int row) const;
    int Row_Of(const QModelIndex &index) const;
    // The table rows with a selected cell, in view order.
    std::vector<int> Selected_Rows() const;
    // The table rows whose every shown cell is selected.
    std::vector<int> Whole_Selected_Rows() const;

    // Widths and hidden flags from the column definitions (after a change to them).
    void Apply_Columns();

    void Set_Editor_Callback(Editor_Callback callback) { editor_callback_ = std::move(callback); }
    Editor_Choice Editor_For(int column, int row) const;

    // The options the view follows, read at each key press or double click.
    void Follow_Options(const Stored_Options *options, View_Features features);

    // Blocks to and from spreadsheet programs: Ctrl+C copies the selected cells as tab-separated
    // text, Ctrl+V pastes such a block at the selection's first cell in one undo step, after the
    // questions and with the dialog's check of the rows it changes (messages of what the check
    // finds in rows first..last of the table as it would be).
    using Block_Check = std::function<QStringList(const Rule_Table &after, int first_row, int last_row)>;
    void Follow_Block_Keys(const UI_Texts *texts, Message_Boxes *boxes, Block_Check check = {});
    // The selected cells (their bounding block, shown columns only) as tab-separated text.
    QByteArray Selected_Block() const;
    void Copy_Block() const;
    // True when the block was pasted.
    bool Paste_Block(const QByteArray &bytes);
    // Fill: the first selected row's cells copied into the same columns of the other selected rows
    // (Ctrl+D), or counted on from row to row (Fill Series, Ctrl+Shift+D): a whole number by one,
    // unless the dialog's rule counts the column otherwise (nothing from it: the default). One undo
    // step; read-only cells stay. True when something was filled.
    using Series_Rule = std::function<std::optional<QString>(const Rule_Table &table, int column, int previous_row)>;
    void Set_Series_Rule(Series_Rule rule) { series_rule_ = std::move(rule); }
    bool Fill_Down();
    bool Fill_Series();

    // The shown data columns from this one on.
    std::vector<int> Shown_Columns_From(int column) const;

    // The table row of the current cell (1..R), 0 when there is none.
    int Current_Row() const;
    int Current_Column() const;
    // A cell the filter hides is shown again: the filter is cleared first.
    void Set_Current_Cell(int column, int row);
    void Select_Row(int row);

    // Widens every column to show its title whole, its widest list entry and the usual value given
    // for it (by column index; empty: none), in the texts now set. A column never gets narrower
    // than its own width, which stays the base for the next language.
    void Fit_Column_Widths(const QStringList &usual_values = {});
    // The width a column needs for a text in its cells, and for its title.
    int Cell_Text_Width(const QString &text) const;
    int Title_Text_Width(const QString &text) const;

    // Fits the column's width to its longest text, title included, with no margin beyond the one
    // the style draws texts in.
    void Size_Column_To_Content(int column);

    // The whole text of a cell that its column is too narrow for, empty when it fits (or the cell
    // is not shown): what the cell shows as its hint.
    QString Cut_Cell_Text(int column, int row) const;

    // Position among the shown columns of a column and back (-1 when hidden or out of range).
    int Visible_Position(int column) const;
    int Column_At_Position(int position) const;

    // Called by the list editors: an entry was chosen from the list of the cell.
    void Notify_List_Entry_Chosen(int column, int row, const QString &text);

signals:
    void List_Entry_Chosen(int column, int row, const QString &text);
    // Right click on a title; the dialog builds and shows its own menu.
    void Title_Menu_Requested(int column, const QPoint &global_position);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The first shown row, first data column.
    void Set_First_Cell();
    bool Enter_Jump_Active() const;
    void Move_On_Enter();
    // A double click on a title (or its edge) sizes the column under Double_Click_Auto_Size.
    void Title_Auto_Size(int column);

    void Attach_Now();

    Rule_Table_Model *model_ = nullptr;
    Rule_Table_Filter *filter_ = nullptr;
    QStyledItemDelegate *delegate_ = nullptr;
    bool attached_ = true; // the view shows model_
    Editor_Callback editor_callback_;
    const Stored_Options *options_ = nullptr;
    bool enter_jump_ = false;
    bool title_auto_size_ = false;
    const UI_Texts *block_texts_ = nullptr;
    Message_Boxes *block_boxes_ = nullptr;
    Block_Check block_check_;
    Series_Rule series_rule_;
    std::vector<int> base_widths_; // the columns' own widths, before any fitting

    bool Fill(bool series);
    void contextMenuEvent(QContextMenuEvent *event) override;
};
