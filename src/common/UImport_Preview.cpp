/*
 * Shows what an import would make of a table before the user accepts it. Set_Input or a change of
 * mode leads to Refresh, which derives the resulting rows, their comparison with the current ones
 * and the list of problems from the stored input. The grid's model keeps no copy of the lines but
 * reads them from the dialog, so it must be reset after each recalculation. Only a result that
 * exceeds the table's capacity bars OK; the caller then takes mode and rows from the accepted
 * dialog.
 */
#include "common/UImport_Preview.h"

#include "common/Title_Panel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int Client_Width = 1000;
constexpr int Client_Height = 600;
constexpr int Margin = 8;
constexpr int Problems_Height = 96;
constexpr int Bar_Height = 44;

const QColor Added_Colour(0xD6, 0xF5, 0xD6);
const QColor Changed_Colour(0xFF, 0xEE, 0x99);
const QColor Removed_Colour(0xE4, 0xE4, 0xE4);
const QColor Error_Colour(0xFF, 0xB8, 0xB8);
const QColor Warning_Colour(0xFF, 0xD9, 0xA8);

// The texts carry C-style places; each "%s" or "%d" takes the next value, in order.
QString Fill(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        qsizetype at = from;
        for (;;) {
            at = text.indexOf(u'%', at);
            if (at < 0 || at + 1 >= text.size())
                return text;
            if (text[at + 1] == u's' || text[at + 1] == u'd')
                break;
            ++at;
        }
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a file name that itself contains "%s"
        // doesn't swallow the next value.
        from = at + value.size();
    }
    return text;
}

// A cell's text on one line of the grid: line breaks and tabs would hide what follows them.
QString One_Line(const QString &text)
{
    QString out = text;
    // The pair must go first, or a Windows line break would show as two marks instead of one.
    out.replace(QLatin1String("\r\n"), QStringLiteral(u"\u23CE"));
    out.replace(u'\n', QChar(0x23CE));
    out.replace(u'\r', QChar(0x23CE));
    out.replace(u'\t', QChar(0x21E5));
    return out;
}

qint64 Key(int line, int column)
{
    return (qint64(line) << 32) | quint32(column + 1);
}

} // namespace

// The lines of the preview in a grid: one preview line per row, the marks as colours.
class Preview_Model final : public QAbstractTableModel
{
public:
    Preview_Model(const TFImport_Preview &dialog, QObject *parent) : QAbstractTableModel(parent), dialog_(dialog) {}

    // Call this after the dialog's lines and problems are up to date; it rebuilds the marks from
    // them and makes the view ask for everything again.
    void Reset(const QStringList &titles)
    {
        beginResetModel();
        titles_ = titles;
        marks_.clear();
        const QList<Preview_Problem> &problems = dialog_.Problems();
        for (const Preview_Problem &problem : problems) {
            // Rows count from 1. A problem without a row belongs to no cell and appears only in
            // the list under the grid.
            if (problem.Row < 1)
                continue;
            const qint64 key = Key(problem.Row - 1, problem.Column);
            const auto found = marks_.constFind(key);
            // Of several problems in one cell the lowest level value decides the colour; the
            // tooltip still lists them all.
            if (found == marks_.constEnd() || problem.Level < *found)
                marks_.insert(key, problem.Level);
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(dialog_.Lines().size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(titles_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Preview_Line &line = dialog_.Lines()[index.row()];
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            // A line may hold fewer cells than there are titles; the missing ones show as blank.
            return column < line.Cells.size() ? One_Line(line.Cells[column].Text) : QString();
        case Qt::BackgroundRole: {
            // The order sets the priority: a problem's colour hides the state of the line, and
            // added or removed lines are coloured whole, while a changed line is coloured only in
            // the cells that differ.
            const auto mark = marks_.constFind(Key(index.row(), column));
            if (mark != marks_.constEnd())
                return *mark == Preview_Level::Error ? Error_Colour : Warning_Colour;
            if (line.State == Line_State::Added)
                return Added_Colour;
            if (line.State == Line_State::Removed)
                return Removed_Colour;
            if (line.State == Line_State::Changed && column < line.Changed.size() && line.Changed[column])
                return Changed_Colour;
            return {};
        }
        case Qt::FontRole:
            if (line.State == Line_State::Removed) {
                QFont font = QApplication::font();
                font.setStrikeOut(true);
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            return line.State == Line_State::Removed ? QColor(Qt::darkGray) : QVariant();
        case Qt::ToolTipRole: {
            const QString tip = dialog_.Cell_Tip(index.row(), column);
            return tip.isEmpty() ? QVariant() : tip;
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section < titles_.size())
                return titles_[section];
            return {};
        }
        if (section >= dialog_.Lines().size())
            return {};
        const Preview_Line &line = dialog_.Lines()[section];
        if (role == Qt::DisplayRole) {
            // The minus sign lies outside ASCII, which is why the mark is decoded as UTF-8. A
            // changed row 7 reads "7 *".
            const char *mark = line.State == Line_State::Added     ? " +"
                               : line.State == Line_State::Changed ? " *"
                               : line.State == Line_State::Removed ? " \u2212"
                                                                   : "";
            return QString(QString::number(line.Row) + QString::fromUtf8(mark));
        }
        if (role == Qt::BackgroundRole) {
            // Only problems of the whole line colour the header; those of a single cell are marked
            // in the cell.
            const auto mark = marks_.constFind(Key(section, -1));
            if (mark != marks_.constEnd())
                return *mark == Preview_Level::Error ? Error_Colour : Warning_Colour;
        }
        if (role == Qt::ToolTipRole) {
            const QString tip = dialog_.Cell_Tip(section, -1);
            return tip.isEmpty() ? QVariant() : tip;
        }
        return {};
    }

private:
    const TFImport_Preview &dialog_;
    QStringList titles_;
    QHash<qint64, Preview_Level> marks_;
};

TFImport_Preview::TFImport_Preview(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    const int top = Title_Panel::Height + Margin;
    RB_Replace = new QRadioButton(this);
    RB_Replace->setGeometry(Margin, top, 220, 24);
    RB_Append = new QRadioButton(this);
    RB_Append->setGeometry(Margin + 230, top, 260, 24);
    auto *modes = new QButtonGroup(this);
    modes->addButton(RB_Replace);
    modes->addButton(RB_Append);
    // Checked before the signals are connected, so no Set_Mode runs while the model and the grid
    // don't exist yet.
    RB_Replace->setChecked(true);
    // Switching toggles both buttons, one off and one on; reacting only to the one turned on gives
    // a single refresh.
    connect(RB_Replace, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Set_Mode(Import_Mode::Replace);
    });
    connect(RB_Append, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Set_Mode(Import_Mode::Append);
    });
    L_Summary = new QLabel(this);
    L_Summary->setGeometry(Margin + 500, top, Client_Width - 500 - 2 * Margin, 24);
    L_Summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int grid_top = top + 30;
    // Laid out from the bottom up: the problem list starts at 600 - 44 - 96 = 460, and the grid
    // gets what remains between the mode buttons and the list.
    const int problems_top = Client_Height - Bar_Height - Problems_Height;
    // The dialog is both the model's parent and its source of lines; the view doesn't take
    // ownership of a model.
    model_ = new Preview_Model(*this, this);
    Grid = new QTableView(this);
    Grid->setGeometry(Margin, grid_top, Client_Width - 2 * Margin, problems_top - Margin / 2 - grid_top);
    Grid->setModel(model_);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Fixed row heights keep a 512-row table cheap to open.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setHighlightSections(false);

    LB_Problems = new QListWidget(this);
    LB_Problems->setGeometry(Margin, problems_top, Client_Width - 2 * Margin, Problems_Height - Margin / 2);
    connect(LB_Problems, &QListWidget::currentRowChanged, this, &TFImport_Preview::Show_Problem);

    const int bar_y = Client_Height - Bar_Height + (Bar_Height - 28) / 2;
    Btn_OK->setGeometry(Client_Width - 2 * 100 - Margin, bar_y, 92, 28);
    Btn_Cancel->setGeometry(Client_Width - 100 - Margin, bar_y, 92, 28);

    setTabOrder(RB_Replace, RB_Append);
    setTabOrder(RB_Append, Grid);
    setTabOrder(Grid, LB_Problems);
    setTabOrder(LB_Problems, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    // Has to come last, since it writes to widgets created above. No input is set yet, so the file
    // name in the title is still empty.
    Set_Lang();
}

TFImport_Preview::~TFImport_Preview()
{
    // The grid reads the lines through the model until it is gone.
    delete Grid;
}

void TFImport_Preview::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[942]);
    P_Title->Set_Description(Fill(t[943], {input_.File_Name}));
    RB_Replace->setText(t[944]);
    RB_Append->setText(t[945]);
    Btn_OK->setText(t[1102]);
    Btn_Cancel->setText(t[1103]);
}

// Starts every input in Replace mode, whatever was chosen for the one before. Mode and button are
// set directly rather than through Set_Mode, which would skip the refresh when the mode stays the
// same although the rows are new.
void TFImport_Preview::Set_Input(Preview_Input input)
{
    input_ = std::move(input);
    mode_ = Import_Mode::Replace;
    {
        const QSignalBlocker block_replace(RB_Replace);
        const QSignalBlocker block_append(RB_Append);
        RB_Replace->setChecked(true);
    }
    // A table whose rows are always all there has no end to append after.
    RB_Append->setEnabled(!input_.Fixed_Rows);
    // The title names the file, so the texts are set again once the new input is stored.
    Set_Lang();
    Refresh();
}

// Serves both the radio buttons and callers in code, so it also brings the buttons into line with
// the mode.
void TFImport_Preview::Set_Mode(Import_Mode mode)
{
    if (mode == Import_Mode::Append && input_.Fixed_Rows)
        mode = Import_Mode::Replace;
    {
        // Without the blockers the check below would emit toggled and enter this method again.
        const QSignalBlocker block_replace(RB_Replace);
        const QSignalBlocker block_append(RB_Append);
        (mode == Import_Mode::Replace ? RB_Replace : RB_Append)->setChecked(true);
    }
    // Repeating the current mode costs nothing once lines exist; while there are none, the
    // comparison is still made.
    if (mode == mode_ && !lines_.isEmpty())
        return;
    mode_ = mode;
    Refresh();
}

// Recalculates everything from input_ and mode_, so nothing of an earlier mode survives. The order
// matters: the lines compare against the result, the check runs on the result, and the model reads
// both lines and problems.
void TFImport_Preview::Refresh()
{
    result_ = Import_Result(input_, mode_);
    lines_ = Compare_Rows(input_.Current, result_);
    problems_.clear();
    // A capacity of 0 or less means no limit. With a capacity of 512, a result of 512 rows fits
    // and 513 doesn't.
    fits_ = result_.size() <= input_.Capacity || input_.Capacity <= 0;
    if (!fits_) {
        Preview_Problem problem;
        // Without a callback for the wording, the bare row count is the message.
        problem.Message =
            input_.Too_Many_Rows ? input_.Too_Many_Rows(int(result_.size())) : QString::number(result_.size());
        problems_.append(problem);
    }
    // The check sees the resulting rows rather than the incoming ones, so its row numbers are
    // those of the table after the import.
    if (input_.Check)
        problems_.append(input_.Check(result_));

    model_->Reset(input_.Titles);
    // Without the page's widths a column is as wide as its title and the texts of the first
    // lines, within bounds; measuring every line of a full table would cost more than it shows.
    const QFontMetrics title_metrics = Grid->horizontalHeader()->fontMetrics();
    const QFontMetrics cell_metrics = Grid->fontMetrics();
    for (int column = 0; column < input_.Titles.size(); ++column) {
        // Widths may cover only the first columns; the rest are measured.
        if (column < input_.Widths.size()) {
            Grid->setColumnWidth(column, input_.Widths[column]);
            continue;
        }
        int width = title_metrics.horizontalAdvance(input_.Titles[column]) + 24;
        for (qsizetype line = 0; line < lines_.size() && line < 64; ++line)
            if (column < lines_[line].Cells.size())
                width = std::max(width, cell_metrics.horizontalAdvance(One_Line(lines_[line].Cells[column].Text)) + 12);
        // A title 30 pixels wide asks for 54 and a text of 300 asks for 312, so the column stops
        // at 260; very short columns get at least 48.
        Grid->setColumnWidth(column, std::clamp(width, 48, 260));
    }

    int errors = 0;
    int warnings = 0;
    LB_Problems->clear();
    for (const Preview_Problem &problem : std::as_const(problems_)) {
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        if (problem.Level == Preview_Level::Error) {
            ++errors;
            icon = QStyle::SP_MessageBoxCritical;
        } else if (problem.Level == Preview_Level::Warning) {
            ++warnings;
            icon = QStyle::SP_MessageBoxWarning;
        }
        QString place;
        // A problem in row 5 under the title "Name" starts with "5 · Name: ", one of the whole row
        // with "5: ", and one without a row with nothing.
        if (problem.Row > 0) {
            place = QString::number(problem.Row);
            if (problem.Column >= 0 && problem.Column < input_.Titles.size())
                place += QStringLiteral(" \u00B7 ") + input_.Titles[problem.Column];
            place += QStringLiteral(": ");
        }
        // Exactly one item per problem in the same order, because Show_Problem uses the item's
        // number as an index into problems_.
        LB_Problems->addItem(new QListWidgetItem(style()->standardIcon(icon), place + One_Line(problem.Message)));
    }
    const Preview_Count count = Count_Lines(lines_);
    // Fill assigns by position, so each translation must keep this order: incoming, added,
    // changed, removed, errors, warnings.
    L_Summary->setText(Fill(Texts()[946], {QString::number(input_.Incoming.size()), QString::number(count.Added),
                                           QString::number(count.Changed), QString::number(count.Removed),
                                           QString::number(errors), QString::number(warnings)}));
    // Problems reported by the check are shown and counted but don't disable the button.
    Btn_OK->setEnabled(fits_);
}

// Column -1 asks for the tip of the row header, which holds only problems of the whole line. For a
// cell, the old text of a changed value comes first, or else the full text if it has line breaks
// that the grid shows as marks; the messages follow.
QString TFImport_Preview::Cell_Tip(int line, int column) const
{
    if (line < 0 || line >= lines_.size())
        return {};
    const Preview_Line &shown = lines_[line];
    QStringList tip;
    if (column >= 0 && shown.State == Line_State::Changed && column < shown.Changed.size() && shown.Changed[column] &&
        column < shown.Before.size())
        tip << Fill(Texts()[947], {shown.Before[column].Text});
    else if (column >= 0 && column < shown.Cells.size() && shown.Cells[column].Text.contains(u'\n'))
        tip << shown.Cells[column].Text;
    for (const Preview_Problem &problem : problems_)
        if (problem.Row == shown.Row && problem.Column == column && shown.State != Line_State::Removed)
            tip << problem.Message;
    return tip.join(u'\n');
}

void TFImport_Preview::Show_Problem(int item)
{
    // The list reports -1 when it has no current row, for instance after being emptied.
    if (item < 0 || item >= problems_.size())
        return;
    const Preview_Problem &problem = problems_[item];
    if (problem.Row < 1)
        return;
    // Result row n is expected at line n - 1, as in the model's marks. A problem of the whole row
    // has no column and selects the first cell.
    const QModelIndex index = model_->index(problem.Row - 1, std::max(problem.Column, 0));
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index);
}

void TFImport_Preview::Btn_OKClick()
{
    // Checked here too, so that a call not made through the disabled button can't accept an
    // oversized table.
    if (fits_)
        accept();
}
