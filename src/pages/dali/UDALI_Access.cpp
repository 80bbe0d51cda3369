/*
 * Runs a dialog with three tabs over three rule tables: devices, rules and functions. Each table
 * sits in a Rule_Table member, a model reports its changes, and a view shows it. FormShow reads
 * two files into the tables and keeps what was read, because the data to be saved are built from
 * the tables together with that reading. Edits land on one shared undo stack, whose clean state
 * drives Is_Change and so the question on Cancel. Btn_OKClick checks the data, asks about anything
 * that would be lost, and then writes both files in one call.
 */
#include "pages/dali/UDALI_Access.h"

#include "common/Page_Messages.h"
#include "common/Decimal_Number.h"
#include "common/Integer_Text.h"
#include "common/Row_Buttons.h"
#include "common/Shortcut_Letters.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Table_Filter_Bar.h"
#include "common/Table_Undo.h"
#include "common/Title_Panel.h"
#include "config/DALI2_Access_File.h"
#include "config/Config_Texts.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_File.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Page_Data.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int Client_Width = 1200;
constexpr int Client_Height = 496;
constexpr int Bar_Height = 48;
constexpr int Button_Width = 110;
constexpr int Button_Height = 30;

// Centres the button in the bar at the bottom: 496 - 48 + (48 - 30) / 2 puts its top at 457, with
// 9 pixels free above and below. The caption is set later by the constructor or Set_Lang.
QPushButton *Bar_Button(QWidget *parent, int left)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(left, Client_Height - Bar_Height + (Bar_Height - Button_Height) / 2, Button_Width,
                        Button_Height);
    // An auto-default button in a dialog takes over Enter once it has the focus. Switching this
    // off leaves Enter to the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

// A width above 0 fixes the view at that width on the left side; 0 lets it fill the page. The page
// starts without a parent and gets one when addTab takes it. The layout has to stay a QVBoxLayout,
// as the constructor casts to that type to insert the filter bar.
QWidget *Tab_With(Rule_Table_View *view, int width)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    if (width > 0) {
        view->setFixedWidth(width);
        layout->addWidget(view, 1, Qt::AlignLeft);
    } else {
        layout->addWidget(view, 1);
    }
    return page;
}

} // namespace

// The order matters: tables are set up before the models that refer to them, models before the
// views, and every button before the tab order and Set_Lang, which use them all. The files are not
// read here but in FormShow.
TFDALI_Access::TFDALI_Access(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    Init_Device_Table(devices_);
    Init_SetAccess_Table(rules_);
    Init_Functions_Table(functions_);
    Prepare_Device_Table(devices_, Texts());
    Prepare_Functions_Table(functions_);
    DevSen = DevSen_List();
    DevType = DevType_List();
    SenType = SenType_List();
    NumBytes = NumBytes_List();
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide, here and in Compile_Function.
    SelFunct = ::Compile_Function(functions_);

    device_model_ = new Rule_Table_Model(devices_, this);
    rule_model_ = new Rule_Table_Model(rules_, this);
    function_model_ = new Rule_Table_Model(functions_, this);

    ACG_DALI_Device = new Rule_Table_View;
    ACG_DALI_Device->Set_Table_Model(device_model_);
    ASG = new Rule_Table_View;
    ASG->Set_Table_Model(rule_model_);
    ASG->Follow_Options(&Context().Options, {true, true});
    // The callback reads SelFunct through this at each call, so a list renewed by Compile_Function
    // is used from the next call on.
    ASG->Set_Editor_Callback([this](int column, int row) { return ASGGetEditorType(column, row); });
    ACG = new Rule_Table_View;
    ACG->Set_Table_Model(function_model_);
    ACG->Follow_Options(&Context().Options, {true, true});
    connect(ACG, &Rule_Table_View::List_Entry_Chosen, this, &TFDALI_Access::SetConditionOnEvent);
    // Fill Series counts Position on by the bytes each rule's value takes, so that the rules
    // follow each other in the data array without sharing a byte.
    ASG->Set_Series_Rule([](const Rule_Table &table, int column, int previous) -> std::optional<QString> {
        if (column != Rule_Col::Position)
            return std::nullopt;
        // A previous Position that is no integer gives nothing to count from, so no value is
        // proposed.
        const std::optional<qint64> start = Read_Integer_Text(table.Cell(Rule_Col::Position, previous));
        if (!start)
            return std::nullopt;
        // The second entry of the Num_Bytes list stands for two bytes; any other text counts as
        // one. After a rule at Position 10 the next one gets 12 with two bytes, otherwise 11.
        const bool two_bytes = table.Cell(Rule_Col::Num_Bytes, previous) == NumBytes_List().value(1);
        return QString::number(*start + (two_bytes ? 2 : 1));
    });
    // A block pasted from a spreadsheet meets the checks an imported file meets.
    ACG_DALI_Device->Follow_Block_Keys(&Texts(), &Boxes());
    for (Rule_Table_View *view : {ASG, ACG}) {
        const bool functions = view == ACG;
        view->Follow_Block_Keys(&Texts(), &Boxes(), [this, functions](const Rule_Table &after, int first, int last) {
            // The check needs both tables, so the pasted table is taken as it would be after the
            // paste and the other one as it stands now.
            const Config::DALI2_Access_Data shown =
                DALI2_Access_From(functions ? rules_ : after, functions ? after : functions_, dali2_read_);
            QStringList found;
            for (const Config::Problem &problem :
                 Config::Check_DALI2_Access(shown, Texts(), char(Get_Decimal_Separator().unicode())))
                if ((problem.Table == QLatin1String(Config::DALI2::Functions_Name)) == functions &&
                    problem.Row >= first && problem.Row <= last)
                    found << problem.Message;
            return found;
        });
    }

    PC_DALI = new QTabWidget(this);
    PC_DALI->setGeometry(0, Title_Panel::Height, Client_Width, Client_Height - Title_Panel::Height - Bar_Height);
    // The device grid is only as wide as its columns and its scroll bar.
    TS_Select_Device = Tab_With(ACG_DALI_Device, 200 + 90 + 90 + 190 + 24);
    TS_Set_Access = Tab_With(ASG, 0);
    TS_Functions = Tab_With(ACG, 0);
    // "Find" above each table; the rules' and functions' problems are those of the one check.
    const auto add_bar = [this](Rule_Table_View *view, QWidget *tab) {
        auto *bar = new Table_Filter_Bar(view, Texts(), tab);
        // Index 0 puts the bar above the view, which Tab_With has already added.
        static_cast<QVBoxLayout *>(tab->layout())->insertWidget(0, bar);
        return bar;
    };
    Find_Devices = add_bar(ACG_DALI_Device, TS_Select_Device);
    Find_Rules = add_bar(ASG, TS_Set_Access);
    Find_Functions = add_bar(ACG, TS_Functions);
    Find_Functions->Set_Enabled_Choice(false); // the functions have no Enable
    for (Table_Filter_Bar *bar : {Find_Rules, Find_Functions}) {
        const bool functions = bar == Find_Functions;
        // The check runs anew at each call on the tables as they are then, so rows just corrected
        // drop out. Problems without a table row (Row 0) have nothing to mark and are passed over.
        bar->Set_Problem_Rows([this, functions] {
            QSet<int> rows;
            for (const Config::Problem &problem :
                 Config::Check_DALI2_Access(DALI2_Access_Values(), Texts(), char(Get_Decimal_Separator().unicode())))
                if ((problem.Table == QLatin1String(Config::DALI2::Functions_Name)) == functions && problem.Row > 0)
                    rows.insert(problem.Row);
            return rows;
        });
    }
    // Set_Lang names the tabs by index 0, 1 and 2, so this order and the texts there have to
    // change together.
    PC_DALI->addTab(TS_Select_Device, QString());
    PC_DALI->addTab(TS_Set_Access, QString());
    PC_DALI->addTab(TS_Functions, QString());

    Btn_OK->setGeometry(16, Client_Height - Bar_Height + (Bar_Height - Button_Height) / 2, Button_Width, Button_Height);
    Btn_Cancel->setGeometry(134, Btn_OK->y(), Button_Width, Button_Height);
    Btn_Cancel->setAutoDefault(false);
    // Select All shares its place with Delete Row, and Clear All with Insert Row. PC_DALIChange
    // shows one set at a time, so they never overlap on screen.
    Btn_SelectAll = Bar_Button(this, 252);
    Btn_ClearAll = Bar_Button(this, 370);
    Btn_Delete_Row = Bar_Button(this, 252);
    Btn_Insert_Row = Bar_Button(this, 370);
    Btn_Copy_Row = Bar_Button(this, 488);
    Btn_Paste_Row = Bar_Button(this, 606);
    Btn_Delete_Row->setText(QStringLiteral("Delete Row"));
    Btn_Insert_Row->setText(QStringLiteral("Insert Row"));
    Btn_Copy_Row->setText(QStringLiteral("Copy Row"));
    Btn_Paste_Row->setText(QStringLiteral("Paste Row"));
    connect(Btn_SelectAll, &QPushButton::clicked, this, &TFDALI_Access::Btn_SelectAllClick);
    connect(Btn_ClearAll, &QPushButton::clicked, this, &TFDALI_Access::Btn_ClearAllClick);
    // The tab order and Set_Lang below use Btn_Export and Btn_Import, so this call has to stay
    // ahead of both.
    Create_Transfer_Buttons();

    row_buttons_ = new Row_Buttons(Context().Clipboard, Texts(), Boxes(), this);
    // The targets are numbered in the order they are added, and the function given to
    // Set_Active_Target returns those numbers: 0 for the rules, 1 for the functions, -1 on the
    // device tab, where no rows are edited. The copied flags go in by address, so FormShow's reset
    // of ASG_Copied reaches the row buttons too.
    row_buttons_->Add_Target(
        {ASG, Row_Editing{.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554},
         &ASG_Copied});
    row_buttons_->Add_Target(
        {ACG, Row_Editing{.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 2554},
         &ACG_Copied});
    row_buttons_->Set_Active_Target([this] {
        QWidget *tab = PC_DALI->currentWidget();
        return tab == TS_Set_Access ? 0 : tab == TS_Functions ? 1 : -1;
    });
    row_buttons_->Connect(Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row);

    PM_MinMax = new QMenu(this);
    connect(PM_MinMax->addAction(QStringLiteral("Select All")), &QAction::triggered, this,
            [this] { MinMaxValueClick(true); });
    connect(PM_MinMax->addAction(QStringLiteral("Clear All")), &QAction::triggered, this,
            [this] { MinMaxValueClick(false); });
    PM_Recall = new QMenu(this);
    const char *recall_items[] = {"Select All None", "Select All Recall Min-Max Level for Switch",
                                  "Select All Recall Old Value Level for Switch"};
    // The place in the menu is also the level: RecallLevelClick uses the same number as index into
    // Recall_Level_List and to find the menu text for the step.
    for (int level = 0; level < 3; ++level)
        connect(PM_Recall->addAction(QString::fromLatin1(recall_items[level])), &QAction::triggered, this,
                [this, level] { RecallLevelClick(level); });
    connect(ACG_DALI_Device, &Rule_Table_View::Title_Menu_Requested, this, &TFDALI_Access::Show_Title_Menu);
    Undo = new Table_Undo(this, Texts());
    for (Rule_Table_Model *model : {device_model_, rule_model_, function_model_})
        Undo->Add_Model(model);
    // The stack reports each change of its clean state. Undoing back to the clean point therefore
    // clears Is_Change, and a redo sets it again.
    connect(Undo->Stack, &QUndoStack::cleanChanged, this, [this](bool clean) { Is_Change = !clean; });
    Undo->Btn_Undo->setGeometry(960, Btn_OK->y(), Button_Width, Button_Height);
    Undo->Btn_Redo->setGeometry(1078, Btn_OK->y(), Button_Width, Button_Height);

    // The keyboard goes from the table through the bar, as the buttons stand.
    QWidget *order[] = {PC_DALI,        Btn_SelectAll, Btn_ClearAll, Btn_Delete_Row, Btn_Insert_Row,
                        Btn_Copy_Row,   Btn_Paste_Row, Btn_Export,   Btn_Import,     Undo->Btn_Undo,
                        Undo->Btn_Redo, Btn_OK,        Btn_Cancel};
    // The list holds the buttons of all tabs; Qt passes over hidden ones when the focus moves on.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);

    Set_Lang();
    PC_DALI->setCurrentWidget(TS_Select_Device);
    // Connected only after the first tab is chosen, so the setup above does not trigger it. The
    // direct call that follows sets the buttons for that first tab.
    connect(PC_DALI, &QTabWidget::currentChanged, this, [this] { PC_DALIChange(); });
    PC_DALIChange();
}

TFDALI_Access::~TFDALI_Access()
{
    // The views read the tables until they are gone (hiding a shown page commits an open editor
    // and repaints the headers), and the tables go before the base class takes its children
    // down: views first, then their models.
    delete PC_DALI;
    // Deleting a QObject takes it out of its parent's child list, so the base class does not
    // delete these a second time.
    delete device_model_;
    delete rule_model_;
    delete function_model_;
}

// Can run again whenever the language changes. Texts go into the tables first, then the column
// widths are fitted to the new titles, and the device grid's width is summed from those fitted
// columns.
void TFDALI_Access::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[600]);
    P_Title->Set_Description(t[601]);
    Btn_OK->setText(t[602]);
    Btn_Cancel->setText(t[603]);
    Btn_SelectAll->setText(t[604]);
    Btn_ClearAll->setText(t[605]);
    Btn_OK->setToolTip(t[606]);
    Btn_Cancel->setToolTip(t[607]);
    Btn_SelectAll->setToolTip(t[608]);
    Btn_ClearAll->setToolTip(t[609]);
    PC_DALI->setTabText(0, t[2555]);
    PC_DALI->setTabText(1, t[2556]);
    PC_DALI->setTabText(2, t[2557]);
    Set_Transfer_Texts();
    Undo->Set_Lang();
    Set_Device_Texts(devices_, t);
    Set_SetAccess_Texts(rules_, t);
    Set_Functions_Texts(functions_, t);
    // Titles whole in the language now set; the device grid stays as wide as its columns.
    for (Rule_Table_View *view : {ACG_DALI_Device, ASG, ACG})
        view->Fit_Column_Widths();
    // Starts from the 24 pixels kept for the scroll bar and adds the visible columns; hidden ones
    // add nothing. Columns of 200, 90, 90 and 190 give 594.
    int device_width = 24;
    for (int column = 0; column < devices_.Column_Count(); ++column)
        device_width += devices_.Column(column).Hidden ? 0 : devices_.Column(column).Width;
    ACG_DALI_Device->setFixedWidth(device_width);
    for (Table_Filter_Bar *bar : {Find_Devices, Find_Rules, Find_Functions})
        bar->Set_Lang();
    // Two filter boxes are left out: the device bar has no problem rows set, and the functions
    // have no Enable.
    Set_Shortcut_Letters({Btn_OK, Btn_Cancel, Undo->Btn_Undo, Undo->Btn_Redo, Btn_Delete_Row, Btn_Insert_Row,
                          Btn_Copy_Row, Btn_Paste_Row, Btn_SelectAll, Btn_ClearAll, Btn_Export, Btn_Import,
                          Find_Devices->CB_Enabled_Only, Find_Rules->CB_Enabled_Only, Find_Rules->CB_Problems_Only,
                          Find_Functions->CB_Problems_Only});
    // The text functions above work on the tables directly, not through the models, so the models
    // have to be told here for the views to follow.
    device_model_->Titles_Changed();
    device_model_->Table_Changed();
    rule_model_->Titles_Changed();
    function_model_->Titles_Changed();
}

// Fills the tables from the files each time the dialog is shown. Preparing each table before the
// reading keeps contents of an earlier showing from staying behind in rows the file does not fill.
void TFDALI_Access::FormShow()
{
    const Project_Files &files = Context().Configuration.Files;
    device_model_->Reload([&](Rule_Table &devices) {
        Prepare_Device_Table(devices, Texts());
        // dali_read_ is kept after the load, since DALI_Access_Values builds the data to save from
        // the table and this reading. The report is kept for the question that OK asks.
        dali_report_ = Config::Read_DALI_Access(xml_, files.DALI_Access, dali_read_);
        Show_DALI_Access(dali_read_, devices);
    });
    // One file fills both rule tables: both views reset around the one reading.
    rule_model_->Reload([&](Rule_Table &rules) {
        function_model_->Reload([&](Rule_Table &functions) {
            Prepare_SetAccess_Table(rules);
            Prepare_Functions_Table(functions);
            dali2_report_ = Config::Read_DALI2_Access(xml_, files.DALI2_Access, dali2_read_);
            Show_DALI2_Access(dali2_read_, rules, functions);
        });
    });
    // A rule copied before needs a new Copy; a copied function stays available.
    ASG_Copied = false;
    // Steps recorded against the earlier contents would not fit the rows just loaded, so the
    // history starts empty and loading does not count as a change.
    Undo->Clear();
    Is_Change = false;
    if (ACG_DALI_Device->isVisible())
        ACG_DALI_Device->setFocus();
    // Called again although the tab has not changed, because SelFunct has to be built from the
    // functions just loaded.
    PC_DALIChange();
    Show_File_Reports({dali_report_, dali2_report_});
}

Config::DALI_Access_Data TFDALI_Access::DALI_Access_Values() const
{
    return DALI_Access_From(devices_, dali_read_);
}

// Both the problem filter and Btn_OKClick check the data made here, so the filter marks the rows
// that would stop OK.
Config::DALI2_Access_Data TFDALI_Access::DALI2_Access_Values() const
{
    return DALI2_Access_From(rules_, functions_, dali2_read_);
}

// SelFunct is renewed at each tab change, so mnemonics edited on the functions tab are in the list
// by the time the user is back at the rules.
void TFDALI_Access::PC_DALIChange()
{
    const bool devices = PC_DALI->currentWidget() == TS_Select_Device;
    Btn_SelectAll->setVisible(devices);
    Btn_ClearAll->setVisible(devices);
    Btn_Delete_Row->setVisible(!devices);
    Btn_Insert_Row->setVisible(!devices);
    Btn_Copy_Row->setVisible(!devices);
    Btn_Paste_Row->setVisible(!devices);
    Place_Transfer_Buttons(devices);
    Compile_Function();
}

void TFDALI_Access::Compile_Function()
{
    SelFunct = ::Compile_Function(functions_);
}

// Writes one text into a column of every device row as a single edit named by step, so it is one
// entry and not one for each device. The lambda holds text by reference, so it has to run before
// Edit_Rows returns.
void TFDALI_Access::Set_All_Devices(int column, const QString &text, const QString &step)
{
    device_model_->Edit_Rows(
        1, DALI_Device_Count,
        [column, &text](Rule_Table &devices) {
            for (int row = 1; row <= DALI_Device_Count; ++row)
                devices.Set_Cell(column, row, text);
        },
        step);
}

void TFDALI_Access::Btn_SelectAllClick()
{
    // Texts 604 and 605 are also the captions of the two buttons, so the step is named like the
    // button that was pressed.
    Set_All_Devices(Device_Col::Enable, u"Y"_s, Texts().Text(604));
}

void TFDALI_Access::Btn_ClearAllClick()
{
    Set_All_Devices(Device_Col::Enable, u"N"_s, Texts().Text(605));
}

void TFDALI_Access::MinMaxValueClick(bool select)
{
    // Action 0 is "Select All" and action 1 "Clear All", in the order the constructor added them.
    Set_All_Devices(Device_Col::Min_Max, select ? u"Y"_s : u"N"_s, PM_MinMax->actions().value(select ? 0 : 1)->text());
}

void TFDALI_Access::RecallLevelClick(int level)
{
    // A level outside the list changes nothing, neither the table nor the history.
    const QStringList &levels = Recall_Level_List();
    if (level < 0 || level >= levels.size())
        return;
    Set_All_Devices(Device_Col::Recall_Level, levels[level], PM_Recall->actions().value(level)->text());
}

void TFDALI_Access::Show_Title_Menu(int column, const QPoint &global_position)
{
    if (column == Device_Col::Min_Max)
        PM_MinMax->popup(global_position);
    else if (column == Device_Col::Recall_Level)
        PM_Recall->popup(global_position);
}

// An event of the Value group leaves the Condition to the user; any other group overwrites it with
// the text it requires. The cell is set through the model, which Undo follows, and not in
// functions_ directly.
void TFDALI_Access::SetConditionOnEvent(int column, int row, const QString &text)
{
    if (column != Function_Col::Event_Value)
        return;
    const Event_Group group = Group_Of_Event(text);
    if (group == Event_Group::Value)
        return;
    function_model_->Set_Cell(Function_Col::Condition, row, Required_Condition_Text(group));
}

Editor_Choice TFDALI_Access::ASGGetEditorType(int column, int row) const
{
    return SetAccess_Editor(rules_, column, row, SelFunct);
}

void TFDALI_Access::keyPressEvent(QKeyEvent *event)
{
    // Enter in a grid ends an edit or moves the cell; it must not save and close the page.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        for (Rule_Table_View *view : {ACG_DALI_Device, ASG, ACG}) {
            // The focus may be on the view itself or on a widget inside it, such as an open cell
            // editor. Accepting the event ends it here; Enter elsewhere and all other keys go on
            // to the base class.
            if (view->isAncestorOf(focusWidget()) || focusWidget() == view) {
                event->accept();
                return;
            }
        }
    }
    Modal_Page::keyPressEvent(event);
}

// Here used is the number of rows that would be saved, and data further down would be lost. With 5
// used rows and data in row 8, row 8 is selected and the question names row 6, the first one not
// saved. Returns true when nothing would be lost or the user agrees.
bool TFDALI_Access::Confirm_Table_End(const Rule_Table &table, int used, QWidget *tab, Rule_Table_View *view)
{
    const int row = First_Row_With_Data_After(table, used);
    if (row == 0)
        return true;
    // The question names a row only: show the table it is about, with the row that would be lost.
    PC_DALI->setCurrentWidget(tab);
    view->Select_Row(row);
    return Boxes().Question(Config::Fill_Numbers(Texts().Text(903), {used + 1}));
}

bool TFDALI_Access::Confirm_Cancel()
{
    return !Is_Change || Boxes().Question(Texts()[424]);
}

// The stages run from check to questions to writing, and each can return with the dialog still
// open and nothing written. The data are taken once at the start, so what was checked is what gets
// written.
void TFDALI_Access::Btn_OKClick()
{
    const Config::DALI_Access_Data devices = DALI_Access_Values();
    const Config::DALI2_Access_Data dali2 = DALI2_Access_Values();
    const Config::Problems problems =
        Config::Check_DALI2_Access(dali2, Texts(), char(Get_Decimal_Separator().unicode()));
    if (!problems.isEmpty()) {
        // Only the first problem is shown. Its tab is opened and its row selected before the
        // message, so the user sees the row behind the box.
        const Config::Problem &first = problems.front();
        const bool function = first.Table == QLatin1String(Config::DALI2::Functions_Name);
        PC_DALI->setCurrentWidget(function ? TS_Functions : TS_Set_Access);
        (function ? ACG : ASG)->Select_Row(first.Row);
        Boxes().Error(first.Message);
        return;
    }
    if (!Confirm_Table_End(functions_, int(dali2.Functions.size()), TS_Functions, ACG))
        return;
    if (!Confirm_Table_End(rules_, int(dali2.Rules.size()), TS_Set_Access, ASG))
        return;
    // Files not read whole are replaced only when the user agrees.
    if (!Confirm_File_Reports({dali_report_, dali2_report_}))
        return;

    const Project_Files &files = Context().Configuration.Files;
    // Save_Files_Atomic reports the failing file by its place in the list: 0 is the DALI file,
    // anything else the DALI-2 file. The order of the list and the choice in the message belong
    // together.
    qsizetype failed = 0;
    const QString error = Save_Files_Atomic({{files.DALI_Access, Config::DALI_Access_Bytes(devices)},
                                             {files.DALI2_Access, Config::DALI2_Access_Bytes(dali2)}},
                                            &failed);
    if (!error.isEmpty()) {
        Boxes().Error(Cannot_Write_Text(failed == 0 ? files.DALI_Access : files.DALI2_Access, error));
        return;
    }
    // Reached only once both files are written. After a failure the tables and their history stay
    // as they were, so the user can try again.
    Undo->Clear();
    accept();
}
