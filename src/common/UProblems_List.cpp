/*
 * Shows worded problems in a two-column tree and turns a double click or Enter into a call of the
 * owner's Open_Target. Set_Rows fills the tree in the order of rows_, so an item's top-level index
 * is also its index in rows_, and sorting the tree alone would open the wrong problem. After a
 * problem has been opened, Recheck may refill the list, and Open_Row then restores the selection.
 * The callbacks are tested when used, so the owner can set them after construction.
 */
#include "common/UProblems_List.h"

#include "common/Title_Panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

constexpr int Client_Width = 960;
constexpr int Client_Height = 520;

QIcon Severity_Icon(Problem_List_Row::Level level)
{
    QStyle *style = QApplication::style();
    switch (level) {
    case Problem_List_Row::Level::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Problem_List_Row::Level::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case Problem_List_Row::Level::Note:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    // Reached only for a value outside the enum; the row then shows no icon.
    return {};
}

// Enter opens the current row, as a double click does.
class Problem_Tree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    std::function<void()> On_Enter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && On_Enter) {
            // The key ends here: handed on, it could reach the dialog and press its default
            // button.
            On_Enter();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

TFProblems_List::TFProblems_List(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    L_Summary = new QLabel(this);
    L_Summary->setGeometry(12, Title_Panel::Height + 4, Client_Width - 24, 18);

    auto *tree = new Problem_Tree(this);
    LV_Problems = tree;
    // The bottom edge lies at 26 - 72 = 46 above the client's, at 520 - 46 = 474, which leaves 8
    // pixels before the buttons at 482.
    LV_Problems->setGeometry(8, Title_Panel::Height + 26, Client_Width - 16, Client_Height - Title_Panel::Height - 72);
    LV_Problems->setColumnCount(2);
    LV_Problems->setRootIsDecorated(false);
    LV_Problems->setUniformRowHeights(true);
    LV_Problems->setAlternatingRowColors(true);
    LV_Problems->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Problems->header()->setStretchLastSection(true);
    LV_Problems->setColumnWidth(0, 400);
    connect(LV_Problems, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { Open_Row(LV_Problems->indexOfTopLevelItem(item)); });
    tree->On_Enter = [this] {
        if (QTreeWidgetItem *item = LV_Problems->currentItem())
            Open_Row(LV_Problems->indexOfTopLevelItem(item));
    };

    const int buttons_top = Client_Height - 38;
    Btn_OK->setGeometry(16, buttons_top, 112, 28);
    Btn_Cancel->hide();
    Btn_Map = new QPushButton(this);
    Btn_Map->setGeometry(Client_Width - 216, buttons_top, 200, 28);
    connect(Btn_Map, &QPushButton::clicked, this, [this] {
        if (Open_Map)
            Open_Map();
    });
    // Comes last because it writes to the widgets created above.
    Set_Lang();
}

void TFProblems_List::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[922]);
    P_Title->Set_Description(t[922]);
    LV_Problems->setHeaderLabels({t[923], t[924]});
    Btn_OK->setText(t[402]);
    Btn_Map->setText(t[925]);
}

void TFProblems_List::Set_Rows(const QList<Problem_List_Row> &rows, const QString &summary)
{
    rows_ = rows;
    L_Summary->setText(summary);
    // Deletes the old items, so no item pointer may be kept across this call.
    LV_Problems->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const Problem_List_Row &row : rows) {
        auto *item = new QTreeWidgetItem({row.Place, row.Message});
        item->setIcon(0, Severity_Icon(row.Severity));
        item->setToolTip(1, row.Message);
        items << item;
    }
    LV_Problems->addTopLevelItems(items);
    if (!items.isEmpty())
        LV_Problems->setCurrentItem(items.front());
}

void TFProblems_List::Open_Row(int row)
{
    if (row < 0 || row >= rows_.size() || !Open_Target)
        return;
    const int keep = row;
    Open_Target(rows_[row].Target);
    if (Recheck) {
        Recheck();
        // Set_Rows makes the first row current, so the old place is set again, held to the new
        // last row: row 4 of a list now 3 long gives min(4, 2) = 2. An empty list gives -1, which
        // yields no item.
        if (QTreeWidgetItem *item = LV_Problems->topLevelItem(std::min<int>(keep, int(rows_.size()) - 1)))
            LV_Problems->setCurrentItem(item);
    }
}
