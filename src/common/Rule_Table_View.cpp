#include "common/Rule_Table_View.h"

#include "common/Row_Routines.h"
#include "common/Rule_Table_Model.h"
#include "common/Stored_Options.h"
#include "common/Xml_File.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

// One delegate for every cell: centred check boxes and the per-cell editors.
class Rule_Table_Delegate final : public QStyledItemDelegate
{
public:
    explicit Rule_Table_Delegate(Rule_Table_View *view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The background and selection without the box, then the box in the middle.
        QStyleOptionViewItem background = cell;
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        QStyleOptionViewItem box = cell;
        const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget);
        box.rect = QRect(QPoint(0, 0), indicator.size());
        box.rect.moveCenter(option.rect.center());
        box.state &= ~QStyle::State_HasFocus;
        box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!index.data(Qt::CheckStateRole).isValid())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool checkable = (index.flags() & Qt::ItemIsUserCheckable) && (index.flags() & Qt::ItemIsEnabled);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press only selects; the release toggles, a double click must not toggle twice.
            return event->type() == QEvent::MouseButtonDblClick && checkable;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!checkable || mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (!checkable || (key != Qt::Key_Space && key != Qt::Key_Select))
                return false;
            break;
        }
        default:
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        const int row = index.row() + 1;
        const Editor_Choice choice = view_->Editor_For(column, row);
        if (choice.Editor == Cell_Editor::Check_Box)
            return nullptr;
        // An editor must take the cell's whole text: the line edit's default limit would cut a long
        // one as the editor opens, and the cut text would go back to the cell.
        if (choice.Editor == Cell_Editor::Text) {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->setMaxLength(Xml_File::Longest_Text);
            return editor;
        }
        auto *combo = new QComboBox(parent);
        combo->setEditable(choice.Editor == Cell_Editor::Editable_List);
        if (QLineEdit *line = combo->lineEdit())
            line->setMaxLength(Xml_File::Longest_Text);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(16);
        combo->addItems(choice.Entries);
        auto *self = const_cast<Rule_Table_Delegate *>(this);
        QObject::connect(combo, &QComboBox::activated, combo, [self, combo, column, row](int) {
            // The choice reaches the cell first, so the listener sees the row as it now stands.
            emit self->commitData(combo);
            self->view_->Notify_List_Entry_Chosen(column, row, combo->currentText());
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QString text = index.data(Qt::EditRole).toString();
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        if (combo->isEditable())
            combo->setEditText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // A selection-only list with nothing chosen (an empty list, or a text not among its
        // entries) keeps the cell's text.
        if (combo->isEditable())
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
    }

    // The whole text when the cell is too narrow for it, else empty.
    QString Cut_Text(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (cell.text.isEmpty() || cell.rect.isEmpty())
            return {};
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
        // The style draws the text inside this margin on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        return cell.fontMetrics.horizontalAdvance(cell.text) > text_rect.width() - 2 * margin ? cell.text : QString();
    }

    // The columns keep their fixed widths; a cell that cuts its text shows all of it as its hint.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = Cut_Text(option, index);
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return false;
        }
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        return true;
    }

private:
    Rule_Table_View *view_;
};

} // namespace

Rule_Table_View::Rule_Table_View(QWidget *parent) : QTableView(parent)
{
    delegate_ = new Rule_Table_Delegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The number column stands in for the row header; fixed row heights keep large tables cheap.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // A title is no column selector; its double click and right click stay.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &position) {
        const int column = horizontalHeader()->logicalIndexAt(position);
        if (column >= 0)
            emit Title_Menu_Requested(column, horizontalHeader()->viewport()->mapToGlobal(position));
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &Rule_Table_View::Title_Auto_Size);
    // A double click on a title's edge sizes its column too, but only as the option allows.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &Rule_Table_View::Title_Auto_Size);
}

void Rule_Table_View::Set_Table_Model(Rule_Table_Model *model)
{
    if (model_)
        disconnect(model_, &QAbstractItemModel::modelReset, this, nullptr);
    model_ = model;
    attached_ = false;
    if (!model_ || isVisible()) {
        Attach_Now();
        return;
    }
    // A view waiting for its model follows every change of it once it takes it.
}

void Rule_Table_View::Attach_Model() const
{
    if (!attached_)
        const_cast<Rule_Table_View *>(this)->Attach_Now();
}

void Rule_Table_View::Attach_Now()
{
    attached_ = true;
    setModel(model_);
    // A reset rebuilds the header sections, which forgets widths and hidden flags, and drops the
    // current cell, which the row buttons need.
    if (model_)
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            Apply_Columns();
            Set_First_Cell();
        });
    Apply_Columns();
    Set_First_Cell();
}

void Rule_Table_View::showEvent(QShowEvent *event)
{
    Attach_Model();
    QTableView::showEvent(event);
}

void Rule_Table_View::Set_First_Cell()
{
    if (model_ && model_->Table().Rule_Rows() > 0) {
        const int first = Column_At_Position(model_->Table().Has_Fixed_Column() ? First_Data_Column : Number_Column);
        if (first >= 0)
            Set_Current_Cell(first, 1);
    }
}

void Rule_Table_View::Apply_Columns()
{
    if (!model_ || !attached_)
        return;
    const Rule_Table &table = model_->Table();
    for (int column = 0; column < table.Column_Count(); ++column) {
        setColumnWidth(column, table.Column(column).Width);
        setColumnHidden(column, table.Column(column).Hidden);
    }
}

QString Rule_Table_View::Cut_Cell_Text(int column, int row) const
{
    if (!model_)
        return {};
    Attach_Model();
    const QModelIndex index = model_->Cell_Index(column, row);
    if (!index.isValid() || isColumnHidden(column))
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const Rule_Table_Delegate *>(delegate_)->Cut_Text(option, index);
}

Editor_Choice Rule_Table_View::Editor_For(int column, int row) const
{
    if (editor_callback_)
        return editor_callback_(column, row);
    return model_ ? model_->Table().Default_Editor(column) : Editor_Choice{};
}

void Rule_Table_View::Follow_Options(const Stored_Options *options, View_Features features)
{
    options_ = options;
    enter_jump_ = features.Enter_Jump;
    title_auto_size_ = features.Title_Auto_Size;
}

int Rule_Table_View::Current_Row() const
{
    Attach_Model();
    return Rule_Table_Model::Table_Row(currentIndex());
}

int Rule_Table_View::Current_Column() const
{
    Attach_Model();
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void Rule_Table_View::Set_Current_Cell(int column, int row)
{
    if (!model_)
        return;
    Attach_Model();
    const QModelIndex index = model_->Cell_Index(column, row);
    if (index.isValid())
        setCurrentIndex(index);
}

void Rule_Table_View::Select_Row(int row)
{
    if (!model_)
        return;
    Attach_Model();
    const QModelIndex index = model_->Cell_Index(0, row);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Rule_Table_View::Size_Column_To_Content(int column)
{
    if (!model_ || !model_->Table().Valid_Column(column))
        return;
    Attach_Model();
    const Rule_Table &table = model_->Table();
    // The style draws texts inside a margin of their cell or title; without it the longest text
    // would be cut short.
    const int title_margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int text_margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    int width = horizontalHeader()->fontMetrics().horizontalAdvance(table.Column(column).Title) + title_margin;
    const QFontMetrics metrics = fontMetrics();
    int box_width = -1;
    for (int row = 1; row <= table.Rule_Rows(); ++row) {
        if (table.Shows_Check_Box(column, row)) {
            if (box_width < 0)
                box_width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
            width = std::max(width, box_width);
        } else {
            width = std::max(width, metrics.horizontalAdvance(table.Cell_At(column, row).Text) + text_margin);
        }
    }
    // The grid line is drawn inside the column's width, beside the cell.
    setColumnWidth(column, width + (showGrid() ? 1 : 0));
}

int Rule_Table_View::Visible_Position(int column) const
{
    Attach_Model();
    if (!model_ || !model_->Table().Valid_Column(column) || isColumnHidden(column))
        return -1;
    int position = 0;
    for (int c = 0; c < column; ++c)
        position += isColumnHidden(c) ? 0 : 1;
    return position;
}

int Rule_Table_View::Column_At_Position(int position) const
{
    Attach_Model();
    if (!model_ || position < 0)
        return -1;
    for (int column = 0; column < model_->Table().Column_Count(); ++column) {
        if (isColumnHidden(column))
            continue;
        if (position-- == 0)
            return column;
    }
    return -1;
}

void Rule_Table_View::Notify_List_Entry_Chosen(int column, int row, const QString &text)
{
    emit List_Entry_Chosen(column, row, text);
}

void Rule_Table_View::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (model_ && model_->Table().Has_Fixed_Column() && index.isValid() && index.column() == 0 &&
        event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        Select_Row(index.row() + 1);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

bool Rule_Table_View::Enter_Jump_Active() const
{
    return enter_jump_ && options_ && options_->Enable_Jump_Field_Tables;
}

void Rule_Table_View::Move_On_Enter()
{
    if (!model_)
        return;
    const int column = Visible_Position(Current_Column());
    const Enter_Move move =
        Enter_Next_Cell(column, Current_Row(), model_->Table().Visible_Column_Count(), model_->Table().Row_Count());
    const int target = Column_At_Position(move.column);
    if (target >= 0)
        Set_Current_Cell(target, move.row);
}

void Rule_Table_View::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // An editor passes its Enter on to the view as well; the move then follows when it closes.
    if (enter && Enter_Jump_Active() && state() != EditingState) {
        Move_On_Enter();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Rule_Table_View::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter inside an editor makes the delegate close it with this hint; the move then follows as
    // outside one. A change of the current row closes with the same hint but moves nothing, nor
    // does a close that comes after the editor is gone.
    const bool enter_close =
        state() == EditingState && sender() == itemDelegate() && hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, hint);
    if (enter_close && Enter_Jump_Active())
        Move_On_Enter();
}

QModelIndex Rule_Table_View::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The number column is not a place to edit: the cursor keys skip it.
    if (model_ && model_->Table().Has_Fixed_Column() && next.isValid() && next.column() == 0) {
        if (action == MovePrevious && currentIndex().column() != 0) {
            // Shift+Tab from the first data cell goes on to the last cell of the row above.
            const int last = Column_At_Position(model_->Table().Visible_Column_Count() - 1);
            const int row = next.row() > 0 ? next.row() - 1 : model_->rowCount() - 1;
            if (last > 0)
                return model_->index(row, last);
        }
        const int first = Column_At_Position(1);
        if (first >= 0)
            next = model_->index(next.row(), first);
    }
    return next;
}

void Rule_Table_View::Title_Auto_Size(int column)
{
    // Only the header reports here, so the double click was on the title row.
    if (title_auto_size_ && options_ && options_->Double_Click_Auto_Size)
        Size_Column_To_Content(column);
}
