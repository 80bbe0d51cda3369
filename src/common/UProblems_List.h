#pragma once

#include "common/Modal_Page.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Where a problem lies: the file, its table, the row from 1 (0 for none) and the attribute or
// element (empty for the row as a whole). The page that shows the file opens at it.
struct Problem_Target
{
    QString File;
    QString Table;
    int Row = 0;
    QString Column;
};

// One line of the list, already worded: the list knows nothing of the files behind it.
struct Problem_List_Row
{
    enum class Level { Error, Warning, Note };
    Level Severity = Level::Error;
    QString Place;
    QString Message;
    Problem_Target Target;
};

// "Check Configuration": every problem of the configuration in one list, in the order given
// (sorted by file and row), each with its severity's icon. A double click, or Enter, opens the
// page at the problem's cell; "Map of the Data Areas" opens the map.
class TFProblems_List : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFProblems_List(const Page_Context &context, QWidget *parent = nullptr);

    void Set_Lang();
    // The rows and the line of counts above them.
    void Set_Rows(const QList<Problem_List_Row> &rows, const QString &summary);
    const QList<Problem_List_Row> &Rows() const { return rows_; }

    // Opens the page at a problem; afterwards Recheck, when set, gives the rows afresh.
    std::function<void(const Problem_Target &)> Open_Target;
    std::function<void()> Recheck;
    std::function<void()> Open_Map;

    // The row's target opened, as a double click does.
    void Open_Row(int row);

    QLabel *L_Summary;
    QTreeWidget *LV_Problems;
    QPushButton *Btn_Map;

private:
    QList<Problem_List_Row> rows_;
};
