#pragma once

#include "common/Rule_Table.h"

#include <QAbstractTableModel>

// Shows a Rule_Table in a view: model row i is table row i + 1, model column c is table column c.
// The horizontal header is the title row, with the column hints as its tool tips. The table
// stays the dialog's; whoever changes it behind the model's back calls Table_Changed (cells) or
// Table_Reset (size).
class Rule_Table_Model final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit Rule_Table_Model(Rule_Table &table, QObject *parent = nullptr);

    Rule_Table &Table() { return table_; }
    const Rule_Table &Table() const { return table_; }

    // The model index of a table cell (row 1..R), invalid outside the table.
    QModelIndex Cell_Index(int column, int row) const;
    static int Table_Row(const QModelIndex &index) { return index.isValid() ? index.row() + 1 : 0; }

    void Table_Changed();
    void Rows_Changed(int first_row, int last_row);
    void Table_Reset();
    void Titles_Changed();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A cell changed through the view (typing, a list choice, a check-box click).
    void Cell_Edited(int column, int row);

private:
    bool Is_Fixed(int column) const { return column == 0 && table_.Has_Fixed_Column(); }

    Rule_Table &table_;
};
