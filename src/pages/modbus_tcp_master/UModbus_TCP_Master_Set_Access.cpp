/*
 * Lets the user edit the gateway's Modbus read and write rules in two tabbed tables and saves both
 * to one file. The constructor builds the tables, models, views and buttons once, and FormShow
 * then loads the file and notes what saving would lose. Edits pass through the two models into one
 * shared undo history, which also decides whether Cancel has to ask. OK runs the checks, then the
 * questions, and only then writes the file and closes. The problem filter, the check of pasted
 * blocks and the read test work from the same tables, so they see edits not yet saved.
 */
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "common/Integer_Text.h"
#include "common/Page_Messages.h"
#include "common/Row_Routines.h"
#include "common/Row_Buttons.h"
#include "common/Shortcut_Letters.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Table_Filter_Bar.h"
#include "common/Table_Undo.h"
#include "common/Title_Panel.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "config/Data_Areas.h"
#include "config/Modbus_Register_Number.h"
#include "config/Modbus_Rules_File.h"
#include "pages/modbus_tcp_master/Modbus_Read_Test_Rows.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"
#include "pages/modbus_tcp_master/UModbus_Read_Test.h"
#include "platform/Message_Boxes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int Client_Width = 1007;
constexpr int Client_Height = 560;
// These indices have to match the order of the Add_Tab calls and of the Add_Target calls, because
// the current tab index also serves as the row buttons' target number.
constexpr int Read_Tab = 0;
constexpr int Write_Tab = 1;

// Hands back the view and, through page, the tab's widget. The layout has to stay a QVBoxLayout,
// since the constructor casts it back to put the filter bar on top. The tab title is empty until
// Set_Lang sets it.
Rule_Table_View *Add_Tab(QTabWidget *tabs, QWidget *&page, Rule_Table_Model *model)
{
    page = new QWidget(tabs);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *view = new Rule_Table_View(page);
    view->Set_Table_Model(model);
    layout->addWidget(view);
    tabs->addTab(page, QString());
    return view;
}

// Places a button in the bottom bar: top at 522, 28 high, 10 left below. Without autoDefault,
// Enter pressed elsewhere in the page does not trigger it.
QPushButton *Bar_Button(QWidget *parent, int x, int width)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(x, Client_Height - 38, width, 28);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    // Columns come first, then the prepared rows, and only then the models, so that no model ever
    // sees a table without its shape.
    Modbus::Define_Table(read_table_, Modbus::Table_Kind::Read, Texts());
    Modbus::Define_Table(write_table_, Modbus::Table_Kind::Write, Texts());
    Modbus::Prepare_Table(read_table_);
    Modbus::Prepare_Table(write_table_);
    // The models work on the page's own tables, not on copies. That is why reading read_table_ and
    // write_table_ directly, as the checks and the saving do, gives the current edits.
    read_model_ = new Rule_Table_Model(read_table_, this);
    write_model_ = new Rule_Table_Model(write_table_, this);
    // Every change through the models (typing, a list choice, a check box, a row button, an
    // import) is a step of the one history.
    Undo = new Table_Undo(this, Texts());
    Undo->Add_Model(read_model_);
    Undo->Add_Model(write_model_);
    // Over the title panel, left of the map: the bar below is full.
    Undo->Btn_Undo->setGeometry(Client_Width - 206 - 2 * 100, 18, 96, 28);
    Undo->Btn_Redo->setGeometry(Client_Width - 206 - 100, 18, 96, 28);
    Undo->Btn_Undo->raise();
    Undo->Btn_Redo->raise();
    CB_Register_Numbers = new QCheckBox(this);
    // The title row fills from the right: map at 801, Redo at 701, Undo at 601, and this box from
    // 431 to 597. A wider map button would push all of them left.
    CB_Register_Numbers->setGeometry(Client_Width - 206 - 2 * 100 - 170, 18, 166, 28);
    CB_Register_Numbers->raise();
    connect(CB_Register_Numbers, &QCheckBox::toggled, this, &TFModbus_TCP_Master_Set_Access::Show_Register_Numbers);

    PC_Modbus = new QTabWidget(this);
    // The tabs end at 512 whatever the title height is, which keeps 10 free above the button bar
    // at 522.
    PC_Modbus->setGeometry(4, Title_Panel::Height + 4, Client_Width - 8, Client_Height - Title_Panel::Height - 52);
    ACG_Modbus_Read = Add_Tab(PC_Modbus, TS_Modbus_Read, read_model_);
    ACG_Modbus_Write = Add_Tab(PC_Modbus, TS_Modbus_Write, write_model_);

    // "Find" above each table; its problems are those of the one check, in the table's rows.
    for (Rule_Table_View *view : {ACG_Modbus_Read, ACG_Modbus_Write}) {
        const bool read = view == ACG_Modbus_Read;
        auto *bar = new Table_Filter_Bar(view, Texts(), view->parentWidget());
        static_cast<QVBoxLayout *>(view->parentWidget()->layout())->insertWidget(0, bar);
        // The rules of both tables are checked on each call, and the result is then cut down to
        // this table's section. Problems with a row below 1 are dropped, because rule rows start
        // at 1. The flag is captured by value, as the loop variable is gone by the time the bar
        // asks.
        bar->Set_Problem_Rows([this, read] {
            QSet<int> rows;
            const QLatin1String section(read ? "Modbus_Read" : "Modbus_Write");
            for (const Config::Problem &problem : Config::Check_Modbus_Rules(
                     Modbus::Tables_Data(read_table_, write_table_), Texts(), NByte_IN, NByte_OUT))
                if (problem.Table == section && problem.Row > 0)
                    rows.insert(problem.Row);
            return rows;
        });
        (read ? Find_Read : Find_Write) = bar;
    }
    // Fill Series counts Address on by the points and Position by the bytes each rule fills, so
    // the rules follow each other without overlap.
    for (Rule_Table_View *view : {ACG_Modbus_Read, ACG_Modbus_Write}) {
        const bool read = view == ACG_Modbus_Read;
        const Modbus::Layout &layout = Modbus::Layout_Of(read ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write);
        const int address = layout.Address;
        const int position = layout.Position;
        const int npoint = layout.NPoint;
        const int type = layout.Type;
        const int bit = layout.Bit;
        // Works out the next cell of a series from the row before it. Returning nothing means this
        // rule has no say, which covers every column but Address and Position as well as rows
        // whose numbers cannot be read.
        view->Set_Series_Rule([=](const Rule_Table &table, int column, int previous) -> std::optional<QString> {
            if (column != address && column != position)
                return std::nullopt;
            // The start and the point count must both be whole numbers, with at least one point.
            // Otherwise the next rule would begin on or before the previous one.
            const std::optional<qint64> start = Read_Integer_Text(table.Cell(column, previous));
            const std::optional<qint64> points = Read_Integer_Text(table.Cell(npoint, previous));
            if (!start || !points || *points < 1)
                return std::nullopt;
            // Address 100 with 10 points gives 110 for the next row.
            if (column == address)
                return QString::number(*start + *points);
            // The text needs a variable of its own, because the string_view passed below only
            // points into it.
            const QByteArray type_text = table.Cell(type, previous).toUtf8();
            const Config::Modbus_Vocabulary::Type_Entry *entry = Config::Modbus_Vocabulary::Find_Type(
                read ? Config::Modbus_Table::Read : Config::Modbus_Table::Write,
                std::string_view(type_text.constData(), std::size_t(type_text.size())));
            // A Type missing from the vocabulary counts as not made of bits. For bit types an
            // unreadable Bit counts as 0, and for the others the Bit cell is not looked at.
            const bool bits = entry != nullptr && entry->Bits;
            const qint64 first_bit = bits ? Read_Integer_Text(table.Cell(bit, previous)).value_or(0) : 0;
            // The next rule starts one past the last byte the previous one fills: if that one ends
            // at byte 39, this gives 40.
            return QString::number(Config::Modbus_Last_Byte(bits, *start, *points, first_bit) + 1);
        });
    }
    // A block pasted from a spreadsheet meets the checks an imported file meets.
    for (Rule_Table_View *view : {ACG_Modbus_Read, ACG_Modbus_Write}) {
        const bool read = view == ACG_Modbus_Read;
        // The table passed in stands for the state with the block pasted, and it is checked
        // together with the other table as it is now. Only messages for rows first to last are
        // returned, so older problems elsewhere are not blamed on the paste.
        view->Follow_Block_Keys(&Texts(), &Boxes(), [this, read](const Rule_Table &after, int first, int last) {
            const Config::Modbus_Rules_Data shown =
                Modbus::Tables_Data(read ? after : read_table_, read ? write_table_ : after);
            QStringList found;
            const QLatin1String section(read ? "Modbus_Read" : "Modbus_Write");
            for (const Config::Problem &problem : Config::Check_Modbus_Rules(shown, Texts(), NByte_IN, NByte_OUT))
                if (problem.Table == section && problem.Row >= first && problem.Row <= last)
                    found << problem.Message;
            return found;
        });
    }

    Btn_DelRow = Bar_Button(this, 8, 110);
    Btn_InsRow = Bar_Button(this, 126, 110);
    Btn_CopyRow = Bar_Button(this, 244, 110);
    Btn_PasteRow = Bar_Button(this, 362, 110);
    Btn_Test_Read = Bar_Button(this, 490, 110);
    // Over the title panel's right end: the bar below is full.
    Btn_Map = new QPushButton(this);
    Btn_Map->setGeometry(Client_Width - 206, 18, 190, 28);
    Btn_Map->setAutoDefault(false);
    Btn_Map->raise();
    // Open_Map is a callback that may be unset, and then the button does nothing.
    connect(Btn_Map, &QPushButton::clicked, this, [this] {
        if (Open_Map)
            Open_Map(Shown_Rules());
    });
    Btn_OK->setGeometry(Client_Width - 196, Client_Height - 38, 90, 28);
    Btn_Cancel->setGeometry(Client_Width - 98, Client_Height - 38, 90, 28);

    row_buttons_ = new Row_Buttons(context.Clipboard, Texts(), Boxes(), this);
    const Row_Editing editing{Row_Routine_Set::Plain, false, 1161};
    // The copy flags are handed over by address, so they have to be members that live as long as
    // the row buttons.
    row_buttons_->Add_Target({ACG_Modbus_Read, editing, &Do_Copy_In_Read});
    row_buttons_->Add_Target({ACG_Modbus_Write, editing, &Do_Copy_In_Write});
    // Asked at the time of the click, so the buttons follow the tab without being told of a
    // change.
    row_buttons_->Set_Active_Target([this] { return PC_Modbus->currentIndex(); });
    // One clipboard for both tables: a row copied in one may not be pasted into the other.
    connect(row_buttons_, &Row_Buttons::Row_Copied, this, [this](int target) {
        if (target == Read_Tab)
            Do_Copy_In_Write = false;
        else
            Do_Copy_In_Read = false;
    });
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_PasteRowClick);
    connect(Btn_Test_Read, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_Test_ReadClick);
    // Test Read belongs to the read table: only its tab shows it.
    connect(PC_Modbus, &QTabWidget::currentChanged, this,
            [this](int tab) { Btn_Test_Read->setVisible(tab == Read_Tab); });

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(PC_Modbus, Btn_DelRow);
    setTabOrder(Btn_DelRow, Btn_InsRow);
    setTabOrder(Btn_InsRow, Btn_CopyRow);
    setTabOrder(Btn_CopyRow, Btn_PasteRow);
    setTabOrder(Btn_PasteRow, Btn_Test_Read);
    setTabOrder(Btn_Test_Read, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    // Has to follow the chain from Test Read to OK, which it splits, and come before Set_Lang,
    // which writes captions on the buttons made here.
    Create_Transfer_Buttons();
    setTabOrder(Btn_Cancel, Undo->Btn_Undo);
    setTabOrder(Undo->Btn_Undo, Undo->Btn_Redo);
    setTabOrder(Undo->Btn_Redo, Btn_Map);

    // Comes last because it touches nearly every widget made above, the filter bars and transfer
    // buttons included.
    Set_Lang();
}

TFModbus_TCP_Master_Set_Access::~TFModbus_TCP_Master_Set_Access()
{
    // The views read the tables until they are gone, and the tables go before the base class
    // takes its children down.
    delete PC_Modbus;
    // Deleting a child takes it off its parent's list, so the base class does not delete it a
    // second time.
    delete read_model_;
    delete write_model_;
}

// Can be called again whenever the language changes. It replaces captions and column widths but
// leaves the rules alone.
void TFModbus_TCP_Master_Set_Access::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[1100]);
    P_Title->Set_Description(t[1101]);
    Btn_OK->setText(t[1102]);
    Btn_Cancel->setText(t[1103]);
    Btn_Map->setText(t[925]);
    Btn_DelRow->setText(t[1104]);
    Btn_InsRow->setText(t[1105]);
    Btn_CopyRow->setText(QStringLiteral("Copy Row"));
    Btn_PasteRow->setText(QStringLiteral("Paste Row"));
    Btn_Test_Read->setText(t[970]);
    Undo->Set_Lang();
    // The test window exists only after the first test; one made later has no need of this call.
    if (read_test_)
        read_test_->Set_Lang();
    PC_Modbus->setTabText(Read_Tab, t[1106]);
    PC_Modbus->setTabText(Write_Tab, t[1107]);
    Set_Transfer_Texts();
    // The new titles have to be in the tables before the widths are fitted below, or the columns
    // would be measured with the old language.
    Modbus::Apply_Titles(read_table_, Modbus::Table_Kind::Read, t);
    Modbus::Apply_Titles(write_table_, Modbus::Table_Kind::Write, t);
    // Titles whole in the language now set, and room for the widest usual value of each column.
    for (Rule_Table_View *view : {ACG_Modbus_Read, ACG_Modbus_Write}) {
        const Modbus::Layout &layout =
            Modbus::Layout_Of(view == ACG_Modbus_Read ? Modbus::Table_Kind::Read : Modbus::Table_Kind::Write);
        // Starts with one empty text per column, so the columns not named below carry no sample
        // value.
        QStringList usual(view->Table_Model()->Table().Column_Count());
        usual[layout.IP_Address] = u"255.255.255.255"_s;
        usual[layout.Port] = u"65535"_s;
        usual[layout.Slave_ID] = u"255"_s;
        usual[layout.Address] = u"465536"_s; // as a register number
        usual[layout.NPoint] = u"2000"_s;
        usual[layout.PollTime] = u"65535"_s;
        usual[layout.MaxError] = u"255"_s;
        usual[layout.Position] = u"1439"_s;
        usual[layout.Bit] = u"15"_s;
        view->Fit_Column_Widths(usual);
    }
    Find_Read->Set_Lang();
    Find_Write->Set_Lang();
    CB_Register_Numbers->setText(t.Text(1597));
    // The check boxes of both bars too: only one tab shows at a time, but a letter stays one.
    Set_Shortcut_Letters({Btn_OK, Btn_Cancel, Undo->Btn_Undo, Undo->Btn_Redo, Btn_DelRow, Btn_InsRow, Btn_CopyRow,
                          Btn_PasteRow, Btn_Test_Read, Btn_Export, Btn_Import, Btn_Map, CB_Register_Numbers,
                          Find_Read->CB_Enabled_Only, Find_Read->CB_Problems_Only, Find_Write->CB_Enabled_Only,
                          Find_Write->CB_Problems_Only});
    // The titles were written straight into the tables, so the models have to be told before the
    // headers can show them.
    read_model_->Titles_Changed();
    write_model_->Titles_Changed();
}

// Switches how the Address column is shown and typed in both tables. The cells keep the plain
// address either way, so checks, export and saving are not affected by the box.
void TFModbus_TCP_Master_Set_Access::Show_Register_Numbers(bool on)
{
    const struct
    {
        Rule_Table_Model *model;
        int address;
        int type;
    } tables[] = {{read_model_, Modbus::Read::Address, Modbus::Read::Type},
                  {write_model_, Modbus::Write::Address, Modbus::Write::Type}};
    for (const auto &t : tables) {
        if (!on) {
            // An empty form brings back the stored text as it is.
            t.model->Set_Column_Form(t.address, {});
            continue;
        }
        // The lambdas below keep this reference after the function returns. It stays valid because
        // the table is a member of the page.
        const Rule_Table &table = t.model->Table();
        const int type = t.type;
        // The register number of a row whose Type has one and whose Address is a number.
        const auto number = [&table, type](int row, const QString &stored) {
            // Type is read anew on each call, so a changed Type changes the number shown. The test
            // below asks whether the values exist, not whether they are nonzero, so Address 0 also
            // gets a number.
            const std::optional<int> prefix = Config::Register_Prefix(table.Cell(type, row));
            const std::optional<qint64> address = Read_Integer_Text(stored);
            return prefix && address ? Config::Register_Number_Text(*prefix, *address) : QString();
        };
        Rule_Table_Model::Column_Form form;
        // Falls back to the stored text, so an empty or unreadable Address stays visible and can
        // be corrected.
        form.Shown = [number](int row, const QString &stored) {
            const QString shown = number(row, stored);
            return shown.isEmpty() ? stored : shown;
        };
        // The way back from typed text to stored address. If the row's Type has no register
        // prefix, the text is stored just as typed.
        form.Stored = [&table, type](int row, const QString &typed) {
            const std::optional<int> prefix = Config::Register_Prefix(table.Cell(type, row));
            return prefix ? Config::Address_From_Typed(*prefix, typed) : typed;
        };
        // Shows the register number beside the address really stored. An empty text means the row
        // has no hint.
        form.Hint = [this, number](int row, const QString &stored) {
            const QString shown = number(row, stored);
            return shown.isEmpty() ? QString() : Fill_Places(Texts().Text(1598), {shown, stored.trimmed()});
        };
        t.model->Set_Column_Form(t.address, form);
    }
}

QString TFModbus_TCP_Master_Set_Access::File_Path() const
{
    return Context().Configuration.Files.ModbusTCPM_SetAccess;
}

void TFModbus_TCP_Master_Set_Access::Tables_Changed()
{
    // For tables changed directly and not through their models, which cannot notice that by
    // themselves.
    read_model_->Table_Changed();
    write_model_->Table_Changed();
}

// Loads the file afresh each time, dropping whatever the tables held. Sizes, file, tables, losses
// and history follow in that order, since each step builds on the ones before.
void TFModbus_TCP_Master_Set_Access::FormShow()
{
    PC_Modbus->setCurrentIndex(Read_Tab);
    // Set before the tables are filled, because the position lists and later the checks take their
    // range from these.
    NByte_IN = Modbus::NByte_IN;
    NByte_OUT = Modbus::NByte_OUT;

    // The file as the gateway reads it; the tables show what the gateway does with it.
    Config::Modbus_Rules_Data file_data;
    report_ = Config::Read_Modbus_Rules(File_Path(), file_data, xml_, &Texts());
    // Prepare_Table clears what an earlier showing left behind, and Fill_Table expects a table
    // prepared this way.
    read_model_->Reload([&](Rule_Table &table) {
        Modbus::Prepare_Table(table);
        Modbus::Set_Position_List(table, Modbus::Table_Kind::Read, NByte_IN);
        Modbus::Fill_Table(table, Modbus::Table_Kind::Read, file_data.Read);
    });
    write_model_->Reload([&](Rule_Table &table) {
        Modbus::Prepare_Table(table);
        Modbus::Set_Position_List(table, Modbus::Table_Kind::Write, NByte_OUT);
        Modbus::Fill_Table(table, Modbus::Table_Kind::Write, file_data.Write);
    });
    // What OK would lose or change with the tables as they now stand, asked about on OK.
    losses_ = Modbus::Losses_On_Save(report_, file_data, Modbus::Tables_Data(read_table_, write_table_));
    // Loading is not an edit. With the history emptied here, Cancel asks nothing until the user
    // changes something.
    Undo->Clear();

    // The column comes first and the row second, so this is the Enable cell of the first rule.
    ACG_Modbus_Read->Set_Current_Cell(Modbus::Read::Enable, 1);
    ACG_Modbus_Write->Set_Current_Cell(Modbus::Write::Enable, 1);
    ACG_Modbus_Read->scrollToTop();
    ACG_Modbus_Write->scrollToTop();
    ACG_Modbus_Read->setFocus();
    // A row copied in an earlier showing can no longer be pasted.
    Do_Copy_In_Read = false;
    Do_Copy_In_Write = false;

    Show_File_Reports({report_});
}

// True when both tables pass. Otherwise it shows the first failure found, puts the user on its
// cell and returns false, which stops OK before anything is asked or written.
bool TFModbus_TCP_Master_Set_Access::Controllo_dati()
{
    const std::optional<Modbus::Check_Failure> failure =
        Modbus::Controllo_dati(read_table_, write_table_, Texts(), NByte_IN, NByte_OUT);
    if (!failure)
        return true;
    // The failing cell is made current, so the installer lands on what to mend.
    const bool read = failure->Table == Modbus::Table_Kind::Read;
    // The tab has to change first, since a view on a hidden tab could neither show the cell nor
    // take the focus set below.
    PC_Modbus->setCurrentIndex(read ? Read_Tab : Write_Tab);
    Rule_Table_View *view = read ? ACG_Modbus_Read : ACG_Modbus_Write;
    view->Set_Current_Cell(failure->Column, failure->Row);
    view->scrollTo(view->currentIndex());
    Boxes().Error(failure->Message);
    view->setFocus();
    return false;
}

// Asks about everything that saving would drop. A single refusal ends the save, and the tab in
// question stays in front.
bool TFModbus_TCP_Master_Set_Access::Confirm_Save()
{
    const Rule_Table *tables[] = {&read_table_, &write_table_};
    for (int tab : {Read_Tab, Write_Tab}) {
        const Rule_Table &table = *tables[tab];
        // Saving stops at the first row with an empty IP address. With rows 1 to 3 filled, row 4
        // without an address and row 5 filled, row 5 would not be written, so the user is asked
        // first.
        if (!Has_Data_Below_End(table, Modbus::Key_Column))
            continue;
        // The question names only the row; the tab shows which table it means.
        PC_Modbus->setCurrentIndex(tab);
        if (!Confirm_Rows_Below_End(table, Modbus::Key_Column, Texts(), Boxes()))
            return false;
    }
    // Whatever the loading left out, or read otherwise than the page can write it, would be gone
    // for good once the file is replaced.
    if (!losses_.isEmpty())
        return Boxes().Question(Modbus::Save_Question(Texts(), QFileInfo(File_Path()).fileName(), losses_));
    return true;
}

bool TFModbus_TCP_Master_Set_Access::Edited() const
{
    // Relies on the undo history and not on a comparison with the file, so only changes made
    // through the models count.
    return Undo->Edited();
}

bool TFModbus_TCP_Master_Set_Access::Confirm_Cancel()
{
    // An unedited page closes without a question.
    return !Edited() || Boxes().Question(Texts()[424]);
}

void TFModbus_TCP_Master_Set_Access::Btn_OKClick()
{
    // The checks run first, so the user is not asked to confirm losses for tables that cannot be
    // saved yet.
    if (!Controllo_dati() || !Confirm_Save())
        return;
    const QString error = Config::Write_Modbus_Rules(File_Path(), Modbus::Tables_Data(read_table_, write_table_));
    // On a failed write the page stays open with its edits, losses and undo history untouched, so
    // OK can be tried again.
    if (!error.isEmpty()) {
        Boxes().Error(Cannot_Write_Text(File_Path(), error));
        return;
    }
    // The file now holds what the page shows.
    report_ = File_Report{};
    // The losses described the file that has just been replaced, so they no longer apply.
    losses_.clear();
    Undo->Clear();
    accept();
}

void TFModbus_TCP_Master_Set_Access::Btn_DelRowClick()
{
    // Like the three handlers after it, this acts on the table of the tab in front, which the row
    // buttons look up through the callback set in the constructor.
    row_buttons_->Delete_Row();
}

void TFModbus_TCP_Master_Set_Access::Btn_InsRowClick()
{
    row_buttons_->Insert_Row();
}

void TFModbus_TCP_Master_Set_Access::Btn_CopyRowClick()
{
    row_buttons_->Copy_Row();
}

void TFModbus_TCP_Master_Set_Access::Btn_PasteRowClick()
{
    row_buttons_->Paste_Row();
}

void TFModbus_TCP_Master_Set_Access::Btn_Test_ReadClick()
{
    // Only rows selected over their full width count. They are sorted because a selection can be
    // made in any order, and the requests should follow the table.
    std::vector<int> rows = ACG_Modbus_Read->Whole_Selected_Rows();
    std::sort(rows.begin(), rows.end());
    // Made on first use and kept as a child of the page, so later tests reuse the window. Start
    // stops a test still running before it begins the next.
    if (!read_test_)
        read_test_ = new TFModbus_Read_Test(Context(), this);
    // The requests come from the table as shown, so a rule can be tried before it is saved.
    // Timeouts set on the page take precedence over those from the configuration.
    read_test_->Start(Modbus::Test_Read_Requests(read_table_, rows, Texts()),
                      Test_Read_Timeouts ? *Test_Read_Timeouts
                                         : Modbus_Slaves::Configured_Timeouts(Context().Configuration.Files.ParGen));
    // Window-modal without a loop of its own: the test runs on while the list is shown.
    read_test_->open();
}
