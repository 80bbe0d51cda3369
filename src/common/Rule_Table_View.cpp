/*
 * Shows a rule table as a grid and lets the user edit, copy, paste and fill it. The view never
 * looks at the Rule_Table_Model directly: a filter sits between them, so a row has a 1-based table
 * number and a separate 0-based place in the view, and indexes are translated on the way in and
 * out. The model is attached lazily, at the first show or the first query that needs the selection
 * or the filter. One delegate draws the cells and makes their editors, asking the view which
 * editor a cell takes. Edits go back through the model, where a paste, a fill or a list choice
 * with its follow-up cells becomes one undo step.
 */
#include "common/Rule_Table_View.h"

#include "common/Row_Routines.h"
#include "common/Rule_Table_Filter.h"
#include "common/Rule_Table_Model.h"
#include "common/Stored_Options.h"
#include "common/Table_Block.h"
#include "common/Xml_File.h"
#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"
#include "platform/Utf8_Text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QElapsedTimer>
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

// A selection-only list that, closed, selects the entry beginning with what was typed, spaces
// included (a plain list opens on a space, so "When Equal to Value" could not be typed).
class Typed_Choice_Combo final : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Builds a search text from successive keys and selects the first entry that begins with it,
    // ignoring case. With the entries "When Equal" and "When Less", typing "when l" passes over
    // the first and stops at the second. Without a match the selection stays as it was.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        // Enter, Escape and the arrows give no printable text and go to the base class, as do
        // shortcuts and every key of an editable list, whose line edit does the typing.
        const bool typed = !isEditable() && !text.isEmpty() && text[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typed) {
            QComboBox::keyPressEvent(event);
            return;
        }
        // Keys typed in quick succession make one text, as in a list view.
        if (!typed_.isValid() || typed_.elapsed() > QApplication::keyboardInputInterval())
            search_.clear();
        // Restarted at every key, so the limit applies to the pause between two keys and not to
        // the whole text.
        typed_.start();
        search_ += text;
        for (int item = 0; item < count(); ++item) {
            if (itemText(item).startsWith(search_, Qt::CaseInsensitive)) {
                // This does not emit activated, so typing only moves the selection; the cell gets
                // the entry when the editor commits.
                setCurrentIndex(item);
                break;
            }
        }
        event->accept();
    }

private:
    QString search_;
    QElapsedTimer typed_;
};

// One delegate for every cell: centred check boxes and the per-cell editors.
class Rule_Table_Delegate final : public QStyledItemDelegate
{
public:
    explicit Rule_Table_Delegate(Rule_Table_View *view) : QStyledItemDelegate(view), view_(view) {}

    // Cells without a check state are drawn by the base class. The others are drawn in two passes,
    // because the style would put the box at its own place in the cell instead of the middle.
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
        // With the indicator feature left on, this pass would draw a second box beside the centred
        // one.
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        QStyleOptionViewItem box = cell;
        // Only the size of this rectangle is used; its position is replaced by the centre of the
        // cell.
        const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget);
        box.rect = QRect(QPoint(0, 0), indicator.size());
        box.rect.moveCenter(option.rect.center());
        // The background pass has already drawn the focus frame around the whole cell, so the box
        // gets none of its own.
        box.state &= ~QStyle::State_HasFocus;
        box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

    // The base class accepts clicks only where the style places the indicator, which is not where
    // paint draws it. Here the whole cell reacts to a left release, and Space or Select does the
    // same from the keyboard. Returning false leaves the event to the view.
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
            // A release outside the cell changes nothing, so a press can be taken back by moving
            // the mouse away first.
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
        // Any state other than Checked becomes Checked. The result tells whether the model took
        // the change.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    // The editor is chosen per cell, by table row and not by view row. A check box cell gets no
    // editor, since editorEvent toggles it in place.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        const int row = view_->Row_Of(index);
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
        auto *combo = new Typed_Choice_Combo(parent);
        combo->setEditable(choice.Editor == Cell_Editor::Editable_List);
        if (QLineEdit *line = combo->lineEdit())
            line->setMaxLength(Xml_File::Longest_Text);
        // Text typed into an editable list goes to the cell, but is not added to the entries on
        // offer.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(16);
        combo->addItems(choice.Entries);
        // The method is const but commitData is a signal of the non-const object, hence the cast.
        // With the combo as context the connection ends with the editor; column and row are those
        // of the cell it was opened for.
        auto *self = const_cast<Rule_Table_Delegate *>(this);
        QObject::connect(combo, &QComboBox::activated, combo, [self, combo, column, row](int) {
            // The choice reaches the cell first, so the listener sees the row as it now stands;
            // what the listener fills in belongs to the same undo step.
            Rule_Table_Model *model = self->view_->Table_Model();
            // commitData makes the view call setModelData, which writes through the model. The
            // step must be open before that, or the choice and the cells filled in after it would
            // be undone separately. The pointer is read once so that Begin_Step and End_Step reach
            // the same model.
            if (model)
                model->Begin_Step(model->Step_Name(1576));
            emit self->commitData(combo);
            self->view_->Notify_List_Entry_Chosen(column, row, combo->currentText());
            if (model)
                model->End_Step();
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
        // A text not among the entries gives index -1, so nothing is selected, and setModelData
        // then leaves the cell alone unless the user picks an entry. Changing the index also
        // replaces the text of an editable list, so the cell's own text has to be set afterwards.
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
        // Filled from the model as for painting, so the measurement uses the text and font the
        // cell is drawn with.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (cell.text.isEmpty() || cell.rect.isEmpty())
            return {};
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
        // The style draws the text inside this margin on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // With a text rectangle of 104 pixels and a margin of 3 on either side, 98 pixels remain:
        // a text of 100 is returned whole, one of 98 gives an empty result.
        return cell.fontMetrics.horizontalAdvance(cell.text) > text_rect.width() - 2 * margin ? cell.text : QString();
    }

    // The columns keep their fixed widths; a cell that cuts its text shows all of it as its hint.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        // A cell with a hint of its own keeps it; the cut text is offered only where the model
        // gives none.
        if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = Cut_Text(option, index);
        if (text.isEmpty()) {
            // Without this the hint of the cell the mouse was over before could stay on screen.
            QToolTip::hideText();
            event->ignore();
            return false;
        }
        // Passing the cell's rectangle makes the hint disappear as soon as the mouse leaves that
        // cell.
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        return true;
    }

private:
    Rule_Table_View *view_;
};

} // namespace

// Sets up what does not depend on a model. Column widths, hidden flags and the current cell follow
// in Attach_Now.
Rule_Table_View::Rule_Table_View(QWidget *parent) : QTableView(parent)
{
    delegate_ = new Rule_Table_Delegate(this);
    setItemDelegate(delegate_);
    filter_ = new Rule_Table_Filter(this);
    // Blocks of cells and rows, with Shift and Ctrl, as in a spreadsheet.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click, a click on a cell already selected, the edit key or plain typing opens an
    // editor. Merely moving to a cell does not, so the arrow keys can cross the table freely.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab and Shift+Tab go on to the dialog's other controls; the arrows move between cells.
    setTabKeyNavigation(false);
    // The number column stands in for the row header; fixed row heights keep large tables cheap.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels above the font's height: a font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // A title is no column selector; its double click and right click stay.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint &position) {
        // Right of the last title there is no section and the index is -1, so no menu is requested
        // there.
        const int column = horizontalHeader()->logicalIndexAt(position);
        if (column >= 0)
            emit Title_Menu_Requested(column, horizontalHeader()->viewport()->mapToGlobal(position));
    });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &Rule_Table_View::Title_Auto_Size);
    // A double click on a title's edge sizes its column too, but only as the option allows.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    // QTableView connects this signal to its own column sizing, which knows nothing of the option.
    // Once that is disconnected, both kinds of double click end in Title_Auto_Size.
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &Rule_Table_View::Title_Auto_Size);
}

// Drops the old model's reset connection first, so its resets no longer touch this view's columns.
// The base class listens to the filter and not to the model, so it loses nothing by that. A null
// model is attached at once, even while hidden, to empty the view.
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

// Queries are const and may come before the view is first shown, so they attach the model on
// demand. Whatever uses the filter, the selection model or the header's hidden flags has to call
// this first, or it works on a view without its columns.
void Rule_Table_View::Attach_Model() const
{
    if (!attached_)
        const_cast<Rule_Table_View *>(this)->Attach_Now();
}

void Rule_Table_View::Attach_Now()
{
    // Set before anything else: Set_First_Cell below reaches Attach_Model again through
    // Column_At_Position, and with the flag still false the two would call each other without end.
    attached_ = true;
    filter_->setSourceModel(model_);
    setModel(model_ ? filter_ : nullptr);
    // A reset rebuilds the header sections, which forgets widths and hidden flags, and drops the
    // current cell, which the row buttons need.
    if (model_)
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            Apply_Columns();
            Set_First_Cell();
        });
    // The hidden flags have to be in place before the first cell is looked up, because
    // Column_At_Position skips hidden columns. The reset handler above keeps the same order.
    Apply_Columns();
    Set_First_Cell();
}

void Rule_Table_View::showEvent(QShowEvent *event)
{
    // Attached before the base class handles the event, so the view already has its columns and
    // current cell when it appears.
    Attach_Model();
    QTableView::showEvent(event);
}

void Rule_Table_View::Set_First_Cell()
{
    if (model_ && filter_->rowCount() > 0) {
        // The constant serves as a position among the shown columns, so hidden ones are stepped
        // over. If there is no such column, the current cell stays as it is.
        const int first = Column_At_Position(model_->Table().Has_Fixed_Column() ? First_Data_Column : Number_Column);
        if (first >= 0)
            setCurrentIndex(filter_->index(0, first));
    }
}

// Gives an invalid index for a cell outside the table and also for one whose row the filter hides.
// Callers that must tell the two apart ask the model's Cell_Index first.
QModelIndex Rule_Table_View::View_Index(int column, int row) const
{
    if (!model_)
        return {};
    Attach_Model();
    return filter_->mapFromSource(model_->Cell_Index(column, row));
}

// Takes an index of the filter or of the model itself and gives 0 for none, which is no data row.
// If the filter shows table rows 2, 5 and 7, view row 1 maps to model row 4 and so to table row 5.
int Rule_Table_View::Row_Of(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    if (index.model() == filter_)
        return Rule_Table_Model::Table_Row(filter_->mapToSource(index));
    return Rule_Table_Model::Table_Row(index);
}

// Table rows with at least one selected cell, in the order the view shows them. Rows hidden by the
// filter are left out.
std::vector<int> Rule_Table_View::Selected_Rows() const
{
    std::vector<int> rows;
    if (!model_)
        return rows;
    Attach_Model();
    for (int view_row = 0; view_row < filter_->rowCount(); ++view_row) {
        bool any = false;
        for (int column = 0; column < filter_->columnCount() && !any; ++column)
            any = selectionModel()->isSelected(filter_->index(view_row, column));
        if (any)
            rows.push_back(Row_Of(filter_->index(view_row, 0)));
    }
    return rows;
}

// Unlike Selected_Rows, this passes over a row with only some of its cells selected. Select_Row
// produces the kind of selection it looks for.
std::vector<int> Rule_Table_View::Whole_Selected_Rows() const
{
    std::vector<int> rows;
    if (!model_)
        return rows;
    Attach_Model();
    for (int view_row = 0; view_row < filter_->rowCount(); ++view_row)
        if (selectionModel()->isRowSelected(view_row, QModelIndex()))
            rows.push_back(Row_Of(filter_->index(view_row, 0)));
    return rows;
}

// Copies width and hidden flag of each column from the table, replacing widths the user has
// dragged. Before attachment it does nothing; the widths wait in the table until Attach_Now calls
// it.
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
    const QModelIndex index = View_Index(column, row);
    if (!index.isValid() || isColumnHidden(column))
        return {};
    // The base class fills in the font and widget, but the option belongs to no cell until its
    // rectangle is set.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The cast holds because the constructor stores a Rule_Table_Delegate here; a delegate of
    // another type would break it.
    return static_cast<const Rule_Table_Delegate *>(delegate_)->Cut_Text(option, index);
}

// Once a callback is set it answers for every cell, so it must also cover the columns it has no
// special wish for. The table's default is then no longer asked.
Editor_Choice Rule_Table_View::Editor_For(int column, int row) const
{
    if (editor_callback_)
        return editor_callback_(column, row);
    return model_ ? model_->Table().Default_Editor(column) : Editor_Choice{};
}

// The options are kept by pointer and read at each Enter or double click, so a changed setting
// works at once. The object must stay alive as long as the view uses it; null turns both features
// off.
void Rule_Table_View::Follow_Options(const Stored_Options *options, View_Features features)
{
    options_ = options;
    enter_jump_ = features.Enter_Jump;
    title_auto_size_ = features.Title_Auto_Size;
}

// Until texts and boxes are both set, Paste_Block refuses. The texts alone also switch on the
// paste key and the fill menu.
void Rule_Table_View::Follow_Block_Keys(const UI_Texts *texts, Message_Boxes *boxes, Block_Check check)
{
    block_texts_ = texts;
    block_boxes_ = boxes;
    block_check_ = std::move(check);
}

// The column numbers a block covers, from left to right, never the fixed first column. In a table
// of six columns without a fixed one, with column 3 hidden, starting at 2 gives 2, 4 and 5.
std::vector<int> Rule_Table_View::Shown_Columns_From(int column) const
{
    std::vector<int> columns;
    if (!model_)
        return columns;
    Attach_Model();
    const Rule_Table &table = model_->Table();
    for (int c = std::max(column, table.Has_Fixed_Column() ? First_Data_Column : 0); c < table.Column_Count(); ++c)
        if (!isColumnHidden(c))
            columns.push_back(c);
    return columns;
}

// The block is the rectangle around the selection, so unselected cells between selected ones are
// copied too: selecting column 2 in view row 1 and column 4 in view row 3 gives three rows by
// three columns if none is hidden. With no selection the current cell is the block.
QByteArray Rule_Table_View::Selected_Block() const
{
    if (!model_)
        return {};
    Attach_Model();
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    if (cells.isEmpty())
        return {};
    // The rows the user sees between the first and the last selected one: under a filter the
    // rows it hides are no part of the block.
    int first_view_row = filter_->rowCount();
    // The limits start the wrong way round, the first beyond the end and the last at 0, so the
    // first cell looked at sets them.
    int last_view_row = 0;
    int first_column = model_->Table().Column_Count();
    int last_column = 0;
    for (const QModelIndex &cell : cells) {
        first_view_row = std::min(first_view_row, cell.row());
        last_view_row = std::max(last_view_row, cell.row());
        first_column = std::min(first_column, cell.column());
        last_column = std::max(last_column, cell.column());
    }
    std::vector<int> columns = Shown_Columns_From(first_column);
    std::erase_if(columns, [last_column](int column) { return column > last_column; });
    if (columns.empty())
        return {};
    std::vector<int> rows;
    for (int view_row = first_view_row; view_row <= last_view_row; ++view_row)
        rows.push_back(Row_Of(filter_->index(view_row, 0)));
    const std::string text = Block_Text(model_->Table(), columns, rows);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void Rule_Table_View::Copy_Block() const
{
    const QByteArray block = Selected_Block();
    // An empty block leaves the clipboard's content alone.
    if (!block.isEmpty())
        QApplication::clipboard()->setText(Utf8_Text(std::string_view(block.constData(), std::size_t(block.size()))));
}

// Nothing is written until every check and question has passed, so each false return leaves the
// table unchanged. The write is a single Edit_Rows call and therefore one undo step.
bool Rule_Table_View::Paste_Block(const QByteArray &bytes)
{
    if (!model_ || !block_texts_ || !block_boxes_)
        return false;
    Attach_Model();
    // The block goes to the selection's first cell, else to the current cell.
    int row = 0;
    int column = -1;
    for (const QModelIndex &cell : selectionModel()->selectedIndexes()) {
        // Row and column are minimised separately: with column 3 in row 5 and column 2 in row 7
        // selected, the paste starts at column 2, row 5, though that cell is not selected itself.
        const int r = Row_Of(cell);
        if (row == 0 || r < row)
            row = r;
        if (column < 0 || cell.column() < column)
            column = cell.column();
    }
    if (row == 0) {
        row = Current_Row();
        column = Current_Column();
    }
    if (row == 0 || column < 0)
        return false;
    const UI_Texts &texts = *block_texts_;
    Message_Boxes &boxes = *block_boxes_;
    Rule_Table &table = model_->Table();
    Block_Paste paste = Plan_Block_Paste(table, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                         Shown_Columns_From(column), row, texts);
    if (!paste.Error.isEmpty()) {
        boxes.Error(paste.Error);
        return false;
    }
    // For a block of 10 rows going to row 95 of 100 with 4 rows cut, the question names 10, 95,
    // 100 and the 6 rows that still fit.
    if (paste.Rows_Cut > 0 &&
        !boxes.Question(Fill_Places(texts.Text(1589), {QString::number(paste.Block_Rows), QString::number(row),
                                                       QString::number(table.Rule_Rows()),
                                                       QString::number(paste.Block_Rows - paste.Rows_Cut)})))
        return false;
    if (paste.Last_Row < paste.First_Row)
        return false;
    // Used for the trial copy and for the real table, so the check judges the very cells that will
    // be written.
    const auto apply = [&paste](Rule_Table &target) {
        for (const Block_Cell &cell : paste.Cells)
            target.Set_Cell(cell.Column, cell.Row, cell.Text);
    };
    if (block_check_) {
        // The check needs the rows as they would stand after the paste, so the block goes into a
        // copy first and the table is untouched if the user declines.
        Rule_Table after = table;
        apply(after);
        paste.Flagged << block_check_(after, paste.First_Row, paste.Last_Row);
    }
    if (!paste.Flagged.isEmpty()) {
        // The first few, as the preview of an import shows them; the rest are counted.
        constexpr int Shown = 12;
        // With 15 flagged entries, 12 are listed and the closing line counts the other 3.
        QStringList lines{texts.Text(1591), QString()};
        lines << paste.Flagged.mid(0, Shown);
        if (paste.Flagged.size() > Shown)
            lines << Fill_Places(texts.Text(914), {QString::number(paste.Flagged.size() - Shown)});
        if (!boxes.Question(lines.join(u'\n')))
            return false;
    }
    if (paste.Overwrites && !boxes.Question(texts.Text(1590)))
        return false;
    model_->Edit_Rows(paste.First_Row, paste.Last_Row, apply, model_->Step_Name(1578));
    // The pasted block stays selected, as a spreadsheet leaves it.
    const std::vector<int> columns = Shown_Columns_From(column);
    int widest = 0;
    // Finds the rightmost pasted column as a place in the shown columns, so hidden columns do not
    // count: a block three columns wide gives 2.
    for (const Block_Cell &cell : paste.Cells)
        widest = std::max(widest, int(std::find(columns.begin(), columns.end(), cell.Column) - columns.begin()));
    QItemSelection pasted;
    for (int pasted_row = paste.First_Row; pasted_row <= paste.Last_Row; ++pasted_row) {
        // A pasted row can be hidden by the filter and then has no index; it is left out of the
        // selection.
        const QModelIndex first = View_Index(columns.front(), pasted_row);
        if (first.isValid())
            pasted.select(first, View_Index(columns[std::size_t(widest)], pasted_row));
    }
    const QModelIndex top_left = View_Index(columns.front(), paste.First_Row);
    // NoUpdate moves the current cell without touching the selection, which the next call then
    // replaces with the pasted block.
    if (top_left.isValid())
        selectionModel()->setCurrentIndex(top_left, QItemSelectionModel::NoUpdate);
    selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool Rule_Table_View::Fill_Down()
{
    return Fill(false);
}

bool Rule_Table_View::Fill_Series()
{
    return Fill(true);
}

// The first selected row is the source and the selected cells below it are filled. With "7" at the
// top of three rows, Fill_Down gives 7, 7, 7 and Fill_Series 7, 8, 9. Fewer than two selected rows
// leave nothing to fill.
bool Rule_Table_View::Fill(bool series)
{
    if (!model_)
        return false;
    Attach_Model();
    std::vector<int> view_rows;
    for (int view_row = 0; view_row < filter_->rowCount(); ++view_row)
        for (int column = 0; column < filter_->columnCount(); ++column)
            if (selectionModel()->isSelected(filter_->index(view_row, column))) {
                view_rows.push_back(view_row);
                break;
            }
    if (view_rows.size() < 2)
        return false;
    const std::vector<int> columns = Shown_Columns_From(0);
    std::vector<int> rows;
    for (int view_row : view_rows)
        rows.push_back(Row_Of(filter_->index(view_row, 0)));
    // Edit_Rows wants one range of table rows, so the range spans from the lowest to the highest,
    // even if the filter hides rows between them. Those are not written, and the step holds only
    // cells that changed.
    const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
    const int step = series ? 1599 : 1579;
    return model_->Edit_Rows(
        *lowest, *highest,
        [&](Rule_Table &target) {
            // The order matters for a series: each row counts on from the one before it, which
            // this loop has already filled. Row 0 of the list is the source and is not written.
            for (std::size_t k = 1; k < rows.size(); ++k) {
                const int row = rows[k];
                const int previous = rows[k - 1];
                for (int column : columns) {
                    if (!selectionModel()->isSelected(filter_->index(view_rows[k], column)) ||
                        target.Read_Only(column, row))
                        continue;
                    // The source cell need not be selected itself. In a series a skipped read-only
                    // cell keeps its text, and the next row counts on from that.
                    QString text = target.Cell(column, series ? previous : rows.front());
                    if (series) {
                        // The rule set for this view has the first say. Only when it gives no
                        // value is the text tried as a whole number.
                        std::optional<QString> counted =
                            series_rule_ ? series_rule_(target, column, previous) : std::optional<QString>();
                        if (!counted) {
                            bool number = false;
                            // "9" becomes "10"; a text that is no whole number, such as "A1", is
                            // repeated unchanged.
                            const qint64 value = text.trimmed().toLongLong(&number);
                            if (number)
                                counted = QString::number(value + 1);
                        }
                        if (counted)
                            text = *counted;
                    }
                    target.Set_Cell(column, row, text);
                }
            }
        },
        model_->Step_Name(step));
}

void Rule_Table_View::contextMenuEvent(QContextMenuEvent *event)
{
    if (!model_ || !block_texts_) {
        QTableView::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction *fill_down = menu.addAction(block_texts_->Text(1579));
    // The shortcuts are only shown beside the entries here, since the menu exists just while it is
    // open; keyPressEvent handles the keys themselves.
    fill_down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction *fill_series = menu.addAction(block_texts_->Text(1599));
    fill_series->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    // Closing the menu without a choice gives null, which matches neither action.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == fill_down)
        Fill_Down();
    else if (chosen == fill_series)
        Fill_Series();
}

// The table row of the current cell, or 0 without one. Current_Column uses -1 for that, because 0
// is a real column.
int Rule_Table_View::Current_Row() const
{
    Attach_Model();
    return Row_Of(currentIndex());
}

int Rule_Table_View::Current_Column() const
{
    Attach_Model();
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

// A cell outside the table changes nothing. One that exists but is hidden by the filter clears the
// filter, so the jump always lands on a visible row.
void Rule_Table_View::Set_Current_Cell(int column, int row)
{
    if (!model_)
        return;
    Attach_Model();
    if (!model_->Cell_Index(column, row).isValid())
        return;
    if (!View_Index(column, row).isValid())
        filter_->Clear();
    // Looked up again because clearing the filter changes which view row the cell is in.
    const QModelIndex index = View_Index(column, row);
    if (index.isValid())
        setCurrentIndex(index);
}

void Rule_Table_View::Select_Row(int row)
{
    if (!model_)
        return;
    Attach_Model();
    if (!model_->Cell_Index(0, row).isValid())
        return;
    if (!View_Index(0, row).isValid())
        filter_->Clear();
    const QModelIndex index = View_Index(0, row);
    if (!index.isValid())
        return;
    // The current cell moves first without touching the selection; the next call then replaces the
    // selection with the whole row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int Rule_Table_View::Cell_Text_Width(const QString &text) const
{
    // With a style margin of 2 this is 2 * (2 + 1) = 6, so a text of 50 pixels needs 57 with the
    // grid line.
    const int text_margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return fontMetrics().horizontalAdvance(text) + text_margin + (showGrid() ? 1 : 0);
}

int Rule_Table_View::Title_Text_Width(const QString &text) const
{
    const int title_margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    // A little beside the margin: the header draws a frame line in the section.
    return horizontalHeader()->fontMetrics().horizontalAdvance(text) + title_margin + 4;
}

// Widens each column to its title, its usual value and the longest entry of its list. The result
// is stored in the table's column definitions, so it survives a model reset. The usual values go
// by column number, and the list may be shorter than the table.
void Rule_Table_View::Fit_Column_Widths(const QStringList &usual_values)
{
    if (!model_)
        return;
    Rule_Table &table = model_->Table();
    // The widths from before the first fitting are kept as the lower limit, so a column can shrink
    // again: with a base of 60, a title needing 80 gives 80, and a later one needing 50 gives 60.
    // A changed column count takes new base widths.
    if (base_widths_.size() != std::size_t(table.Column_Count())) {
        base_widths_.clear();
        for (int column = 0; column < table.Column_Count(); ++column)
            base_widths_.push_back(table.Column(column).Width);
    }
    // A list cell's editor draws its arrow beside the text.
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 8;
    for (int column = 0; column < table.Column_Count(); ++column) {
        Rule_Column &definition = table.Column(column);
        int width = std::max(base_widths_[std::size_t(column)], Title_Text_Width(definition.Title));
        if (column < usual_values.size() && !usual_values[column].isEmpty())
            width = std::max(width, Cell_Text_Width(usual_values[column]));
        if (definition.Editor == Cell_Editor::List || definition.Editor == Cell_Editor::Editable_List)
            for (const QString &entry : definition.Entries)
                width = std::max(width, Cell_Text_Width(entry) + arrow);
        definition.Width = width;
    }
    Apply_Columns();
}

// Measures all table rows, including those the filter hides. The width is set in the view only, so
// the next Apply_Columns returns to the one in the table.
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
    // -1 means not asked yet; the style is asked once, at the first check box in the column.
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

// The place of a column among the shown ones, the inverse of Column_At_Position. With column 1
// hidden, column 3 is at position 2, and position 2 leads back to column 3. Hidden or unknown
// columns give -1.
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
        // Compared before it is lowered, so position 0 stops at the first shown column.
        if (position-- == 0)
            return column;
    }
    return -1;
}

// The delegate calls this inside its open step, so cells a directly connected listener writes
// through the model are undone together with the choice.
void Rule_Table_View::Notify_List_Entry_Chosen(int column, int row, const QString &text)
{
    emit List_Entry_Chosen(column, row, text);
}

// A left click in the fixed first column selects the whole row. The base class never sees that
// press, so no drag selection starts from it and Shift or Ctrl does not extend the selection
// there.
void Rule_Table_View::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (model_ && model_->Table().Has_Fixed_Column() && index.isValid() && index.column() == 0 &&
        event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        Select_Row(Row_Of(index));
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
    // In the rows the view shows: under a filter the move goes to the next row the user sees.
    const int column = Visible_Position(Current_Column());
    const int view_row = currentIndex().isValid() ? currentIndex().row() + 1 : 0;
    // Enter_Next_Cell gets places among the shown columns and rows counted from 1, with row 0 left
    // for the title. Ten shown rows are therefore passed as a count of 11, and the answer loses 1
    // again to become a view row.
    const Enter_Move move =
        Enter_Next_Cell(column, view_row, model_->Table().Visible_Column_Count(), filter_->rowCount() + 1);
    const int target = Column_At_Position(move.column);
    if (target >= 0 && move.row >= 1)
        setCurrentIndex(filter_->index(move.row - 1, target));
}

// The fill, copy and paste keys come first, then Enter; everything else goes to the base class.
// Keys handled here are accepted even if they changed nothing, so they do not travel on to the
// dialog.
void Rule_Table_View::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) {
        if (event->modifiers() & Qt::ShiftModifier)
            Fill_Series();
        else
            Fill_Down();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy_Block();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && block_texts_) {
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        if (mime && mime->hasText()) {
            // The bytes as they came, so text that is not UTF-8 is refused as in a file.
            QByteArray bytes = mime->data(QStringLiteral("text/plain"));
            // Some sources offer text without bytes under this type; their text is then encoded as
            // UTF-8.
            if (bytes.isEmpty())
                bytes = mime->text().toUtf8();
            Paste_Block(bytes);
        }
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // An editor passes its Enter on to the view as well; the move then follows when it closes.
    if (enter && Enter_Jump_Active() && state() != EditingState) {
        Move_On_Enter();
        event->accept();
        return;
    }
    // Enter in a table (or the one an editor passes on) never reaches the dialog's OK.
    if (enter) {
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
    // The base class ends the editing state here, which is why the test above has to come before
    // this call. The move waits until the editor is closed.
    QTableView::closeEditor(editor, hint);
    if (enter_close && Enter_Jump_Active())
        Move_On_Enter();
}

// Only the target the base class proposes is adjusted. Left from the first data column would reach
// the fixed column, so it is sent back to position 1 in the same row and the cursor stays put.
QModelIndex Rule_Table_View::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The number column is not a place to edit: the cursor keys skip it.
    if (model_ && model_->Table().Has_Fixed_Column() && next.isValid() && next.column() == 0) {
        const int first = Column_At_Position(1);
        if (first >= 0)
            next = next.sibling(next.row(), first);
    }
    return next;
}

void Rule_Table_View::Title_Auto_Size(int column)
{
    // Only the header reports here, so the double click was on the title row.
    if (title_auto_size_ && options_ && options_->Double_Click_Auto_Size)
        Size_Column_To_Content(column);
}
