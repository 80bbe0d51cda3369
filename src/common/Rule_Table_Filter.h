#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

#include <functional>

class Rule_Table_Model;

// The rows of a rule table a view shows: all, or those that hold a text in one of their shown
// cells (any letter case), that are enabled (column 1 checked, with data), or that have problems.
// A shown row keeps its table row: the view maps every index through this model. Rows are
// filtered again only when a criterion changes, so a row being edited does not vanish.
class Rule_Table_Filter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit Rule_Table_Filter(QObject *parent = nullptr);

    // The table rows (from 1) with problems, asked each time the filter is applied.
    using Problem_Rows = std::function<QSet<int>()>;

    void Set_Text(const QString &text);
    void Set_Enabled_Only(bool on);
    void Set_Problems_Only(bool on, Problem_Rows rows = {});
    // Shows every row again (the criteria reported through Criteria_Changed).
    void Clear();
    bool Active() const { return !text_.isEmpty() || enabled_only_ || problems_only_; }

    const QString &Text() const { return text_; }
    bool Enabled_Only() const { return enabled_only_; }
    bool Problems_Only() const { return problems_only_; }

signals:
    void Criteria_Changed();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;

private:
    void Apply();
    const Rule_Table_Model *Table_Model() const;

    QString text_;
    bool enabled_only_ = false;
    bool problems_only_ = false;
    Problem_Rows problem_rows_;
    QSet<int> problems_;
};
