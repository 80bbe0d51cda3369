#include "pages/communication/UParGen.h"

#include "common/Dotted_Address_Edit.h"
#include "common/Page_Messages.h"
#include "common/Title_Panel.h"
#include "common/Xml_File.h"
#include "config/Par_Gen_File.h"
#include "config/Par_Gen_Vocabulary.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Par_Gen;

namespace {

constexpr int Client_Width = 312;
constexpr int Group_Left = 8;
// With Group_Left on both sides this fills the window's width: 8 + 296 + 8 = 312.
constexpr int Group_Width = 296;
constexpr int Modbus_Group_Top = 70;
// Leaves room for the title and for the arrow button, which ends at 10 + 11 = 21.
constexpr int Collapsed_Height = 26;
constexpr int Group_Gap = 6;
constexpr int Bottom_Margin = 15; // below a group's last control
constexpr int Button_Gap = 13;    // from the lower group to OK and Cancel
// Made up of the gap of 13, the buttons' height of 28 and 13 more below them.
constexpr int Client_Margin = 54; // from the lower group to the bottom of the window
constexpr int Edit_Height = 21;
constexpr int Check_Height = 17;
constexpr int Check_Width = 258;

// Places the label but gives it no size; Set_Lang fits the size once the text is known.
QLabel *New_Label(QWidget *parent, int x, int y)
{
    auto *label = new QLabel(parent);
    label->move(x, y);
    return label;
}

QLineEdit *New_Edit(QWidget *parent, int x, int y, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, Edit_Height);
    edit->setMaxLength(Xml_File::Longest_Text); // the default would cut a long text of the file
    return edit;
}

QCheckBox *New_Check(QWidget *parent, int x, int y)
{
    auto *check = new QCheckBox(parent);
    check->setGeometry(x, y, Check_Width, Check_Height);
    return check;
}

// Both arrows of a group are made at this same spot, and Set_Group_Expanded shows one of them at a
// time.
QToolButton *New_Group_Button(QGroupBox *group, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(group);
    button->setGeometry(280, 10, 11, 11);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    return button;
}

// The first free pixel row under the widget, one more than QRect::bottom() would give.
int Bottom_Of(const QWidget *widget)
{
    return widget->y() + widget->height();
}

} // namespace

// The order of the steps matters: the controls must exist before controls_ is filled, controls_
// before the change signals are connected, and all children before the groups' Content is
// collected. The height of 613 is that of the page with both groups expanded, as Move_GroupBoxs
// works it out.
TFParGen::TFParGen(const Page_Context &context, QWidget *parent) : Modal_Page(context, Client_Width, 613, parent)
{
    // Modbus TCP Master: the gateway's address, mask, default gateway and time-outs.
    GB_Modbus_TCP_Master = New_Group(0, &GB_Modbus_TCP_Master_Visible, Btn_GB_Modbus_TCP_Master_Collapse,
                                     Btn_GB_Modbus_TCP_Master_Expande);
    QGroupBox *m = GB_Modbus_TCP_Master;
    // Fields 60 wide at lefts 16, 82, 148 and 214; the dot moves on from one address to the next.
    const auto byte_row = [&](int top, int first_field) {
        auto *address = new Dotted_Address_Edit(60, 66, Edit_Height, m);
        address->move(16, top);
        // Links the previous address to this one, so the rows must be made in the order address,
        // mask, gateway. Set_Lang relies on the same order in addresses_.
        if (!addresses_.empty())
            addresses_.back()->Set_Next(address);
        addresses_.push_back(address);
        // With first_field 0, 4 and 8 the three rows fill slots 0 to 11 without a gap.
        for (int i = 0; i < 4; ++i)
            byte_fields_[std::size_t(first_field + i)] = address->Field(i);
        return address->Fields();
    };
    L_IP_Modbus_TCP_Master = New_Label(m, 16, 24);
    auto ip = byte_row(43, 0);
    E_IP1_Modbus_TCP_Master = ip[0];
    E_IP2_Modbus_TCP_Master = ip[1];
    E_IP3_Modbus_TCP_Master = ip[2];
    E_IP4_Modbus_TCP_Master = ip[3];
    L_SM_Modbus_TCP_Master = New_Label(m, 16, 79);
    auto sm = byte_row(98, 4);
    E_SM1_Modbus_TCP_Master = sm[0];
    E_SM2_Modbus_TCP_Master = sm[1];
    E_SM3_Modbus_TCP_Master = sm[2];
    E_SM4_Modbus_TCP_Master = sm[3];
    CB_En_GAT_Modbus_TCP_Master = New_Check(m, 17, 134);
    auto gat = byte_row(154, 8);
    E_GAT1_Modbus_TCP_Master = gat[0];
    E_GAT2_Modbus_TCP_Master = gat[1];
    E_GAT3_Modbus_TCP_Master = gat[2];
    E_GAT4_Modbus_TCP_Master = gat[3];
    L_TO_Modbus_TCP_Master = New_Label(m, 16, 191);
    E_TO_Modbus_TCP_Master = New_Edit(m, 148, 188, 126);
    L_CD_Modbus_TCP_Master = New_Label(m, 16, 225);
    E_CD_Modbus_TCP_Master = New_Edit(m, 148, 222, 126);
    CB_ModbusTCPMaster_Map_DALI = New_Check(m, 16, 259);

    // DALI: only the settings this product uses.
    GB_DALI = New_Group(1, &GB_DALI_Visible, Btn_GB_DALI_Collapse, Btn_GB_DALI_Expande);
    QGroupBox *d = GB_DALI;
    L_DALI_Console_Port = New_Label(d, 16, 24);
    E_DALI_Console_Port = New_Edit(d, 148, 21, 126);
    CB_DALI_SwitchOff = New_Check(d, 16, 58);
    L_DALI_TimeOut = New_Label(d, 16, 92);
    E_DALI_TimeOut = New_Edit(d, 148, 89, 126);
    CB_DALI_Disable_Scan = New_Check(d, 16, 126);
    CB_DALI_En_DALI2 = New_Check(d, 16, 160);

    L_TO_Modbus_TCP_Master->setBuddy(E_TO_Modbus_TCP_Master);
    L_CD_Modbus_TCP_Master->setBuddy(E_CD_Modbus_TCP_Master);
    L_DALI_Console_Port->setBuddy(E_DALI_Console_Port);
    L_DALI_TimeOut->setBuddy(E_DALI_TimeOut);

    // The address bytes take field numbers 0 to 11, so the enumeration must begin with them in
    // this order. Every other slot has to be filled below, since Values and Show_Values use each
    // one without a null check.
    for (std::size_t i = 0; i < byte_fields_.size(); ++i)
        controls_[i] = byte_fields_[i];
    controls_[EN_GAT] = CB_En_GAT_Modbus_TCP_Master;
    controls_[TimeOut] = E_TO_Modbus_TCP_Master;
    controls_[Cyclic] = E_CD_Modbus_TCP_Master;
    controls_[DALI_MAP] = CB_ModbusTCPMaster_Map_DALI;
    controls_[Console_Port] = E_DALI_Console_Port;
    controls_[Switch_Off] = CB_DALI_SwitchOff;
    controls_[DALI_TimeOut] = E_DALI_TimeOut;
    controls_[Disable_Scan] = CB_DALI_Disable_Scan;
    controls_[Enable_DALI_2] = CB_DALI_En_DALI2;

    // Both signals also fire when code changes a control, so filling the page raises Is_Change as
    // well.
    for (QWidget *control : controls_) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            connect(edit, &QLineEdit::textChanged, this, [this] { Is_Change = true; });
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            connect(check, &QCheckBox::toggled, this, [this] { Is_Change = true; });
    }

    // A child added to a group after this loop would stay visible when the group collapses. Direct
    // children are enough, because hiding a widget hides what it contains.
    for (Group &group : groups_) {
        for (QWidget *child : group.Box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != group.Collapse && child != group.Expand)
                group.Content.push_back(child);
        }
    }

    // OK and Cancel come last in the tab order, after the groups.
    setTabOrder(CB_DALI_En_DALI2, Btn_OK);
    // Each call puts its second widget right after its first, so the chain is built from front to
    // back.
    setTabOrder(Btn_OK, Btn_Cancel);

    // Sets the flags that the layout in the next call is computed from.
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
}

// The box stays hidden at a provisional size until Move_GroupBoxs has placed it. The pointer
// expanded refers to the page's own flag, which Set_Group_Expanded writes through, so it must live
// as long as the group. The two buttons are handed back through the reference parameters, and Qt's
// parent links own all three widgets.
QGroupBox *TFParGen::New_Group(int index, bool *expanded, QToolButton *&collapse, QToolButton *&expand)
{
    auto *box = new QGroupBox(this);
    box->setGeometry(Group_Left, Modbus_Group_Top, Group_Width, Collapsed_Height);
    box->hide();
    collapse = New_Group_Button(box, Qt::UpArrow);
    expand = New_Group_Button(box, Qt::DownArrow);
    connect(collapse, &QToolButton::clicked, this, [this, box] { Btn_GB_Collapse(box); });
    connect(expand, &QToolButton::clicked, this, [this, box] { Btn_GB_Expande(box); });
    groups_[std::size_t(index)] = Group{box, collapse, expand, expanded, {}};
    return box;
}

// Runs once, while the page is built. FormShow does not reset the flags, so a group the user
// collapsed is still collapsed when the same page object is shown again.
void TFParGen::Collapse_Expand_Creation()
{
    for (Group &group : groups_)
        Set_Group_Expanded(group, true);
}

// Returns null for a box that is not one of the page's groups, and the two button handlers then do
// nothing. The pointer stays valid because groups_ is a fixed array.
TFParGen::Group *TFParGen::Group_Of(QGroupBox *box)
{
    for (Group &group : groups_) {
        if (group.Box == box)
            return &group;
    }
    return nullptr;
}

// Changes the children, the buttons and the flag but not the geometry, so the caller has to lay
// the page out afterwards.
void TFParGen::Set_Group_Expanded(Group &group, bool expanded)
{
    // Asked before anything is hidden, because a hidden widget loses the focus and the answer
    // would then be lost.
    const bool had_focus = group.Collapse->hasFocus() || group.Expand->hasFocus();
    // A collapsed group hides all it holds, not only its first row: the clipped fields must not
    // take the focus from the keyboard.
    for (QWidget *child : group.Content)
        child->setVisible(expanded);
    group.Collapse->setVisible(expanded);
    group.Expand->setVisible(!expanded);
    *group.Expanded = expanded;
    // The button just used is now hidden; its counterpart takes the focus, so the group can be
    // toggled again from the keyboard.
    if (had_focus)
        (expanded ? group.Collapse : group.Expand)->setFocus();
}

void TFParGen::Btn_GB_Collapse(QGroupBox *group)
{
    if (Group *g = Group_Of(group)) {
        Set_Group_Expanded(*g, false);
        Move_GroupBoxs();
    }
}

void TFParGen::Btn_GB_Expande(QGroupBox *group)
{
    if (Group *g = Group_Of(group)) {
        Set_Group_Expanded(*g, true);
        Move_GroupBoxs();
    }
}

// Works from top to bottom, each position resting on the geometry set just before. With both
// groups expanded the first is 259 + 17 + 15 = 291 high and ends at 361, the second runs from 367
// to 559, the buttons start at 572 and the window is 613 high. With both collapsed the groups end
// at 96 and 128, and the window is 182 high.
void TFParGen::Move_GroupBoxs()
{
    // The expanded height is taken from the group's lowest control, so a control added below that
    // one must take its place here.
    const int modbus_height =
        GB_Modbus_TCP_Master_Visible ? Bottom_Of(CB_ModbusTCPMaster_Map_DALI) + Bottom_Margin : Collapsed_Height;
    GB_Modbus_TCP_Master->setGeometry(Group_Left, Modbus_Group_Top, Group_Width, modbus_height);
    GB_Modbus_TCP_Master->show();

    const int dali_height = GB_DALI_Visible ? Bottom_Of(CB_DALI_En_DALI2) + Bottom_Margin : Collapsed_Height;
    GB_DALI->setGeometry(Group_Left, Bottom_Of(GB_Modbus_TCP_Master) + Group_Gap, Group_Width, dali_height);
    GB_DALI->show();

    const int buttons_top = Bottom_Of(GB_DALI) + Button_Gap;
    Btn_OK->setGeometry(71, buttons_top, 112, 28);
    Btn_Cancel->setGeometry(192, buttons_top, 112, 28);
    setFixedSize(Client_Width, Bottom_Of(GB_DALI) + Client_Margin);
}

void TFParGen::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[400]);
    P_Title->Set_Description(t[401]);
    Btn_OK->setText(t[402]);
    Btn_Cancel->setText(t[403]);
    Btn_OK->setToolTip(t[425]);
    Btn_Cancel->setToolTip(t[426]);
    for (const Group &group : groups_) {
        group.Collapse->setToolTip(t[409]);
        group.Expand->setToolTip(t[410]);
    }

    GB_Modbus_TCP_Master->setTitle(t[558]);
    L_IP_Modbus_TCP_Master->setText(t[559]);
    L_SM_Modbus_TCP_Master->setText(t[560]);
    CB_En_GAT_Modbus_TCP_Master->setText(t[561]);
    CB_En_GAT_Modbus_TCP_Master->setToolTip(t[435]);
    // Each address takes four texts in a row: 427 to 430, 431 to 434 and 436 to 439. Number 435
    // between them is the gateway check box's tooltip. The array has one entry per address row.
    const int first_hints[3] = {427, 431, 436};
    for (std::size_t k = 0; k < addresses_.size(); ++k) {
        const int h = first_hints[k];
        addresses_[k]->Set_Hints({t[h], t[h + 1], t[h + 2], t[h + 3]});
    }
    L_IP_Modbus_TCP_Master->setToolTip(t[427]);
    L_SM_Modbus_TCP_Master->setToolTip(t[431]);
    L_TO_Modbus_TCP_Master->setText(t[562]);
    L_TO_Modbus_TCP_Master->setToolTip(t[564]);
    E_TO_Modbus_TCP_Master->setToolTip(t[564]);
    L_CD_Modbus_TCP_Master->setText(t[563]);
    L_CD_Modbus_TCP_Master->setToolTip(t[565]);
    E_CD_Modbus_TCP_Master->setToolTip(t[565]);
    CB_ModbusTCPMaster_Map_DALI->setText(t[1264]);
    CB_ModbusTCPMaster_Map_DALI->setToolTip(t[1265]);

    GB_DALI->setTitle(t[463]);
    L_DALI_Console_Port->setText(t[464]);
    L_DALI_Console_Port->setToolTip(t[465]);
    E_DALI_Console_Port->setToolTip(t[465]);
    CB_DALI_SwitchOff->setText(t[553]);
    CB_DALI_SwitchOff->setToolTip(t[555]);
    L_DALI_TimeOut->setText(t[554]);
    L_DALI_TimeOut->setToolTip(t[556]);
    E_DALI_TimeOut->setToolTip(t[556]);
    CB_DALI_Disable_Scan->setText(t[1290]);
    CB_DALI_Disable_Scan->setToolTip(t[1291]);
    CB_DALI_En_DALI2->setText(t[1292]);
    CB_DALI_En_DALI2->setToolTip(t[1293]);

    // A label keeps its old size when its text changes, so a longer text would be cut off without
    // this.
    for (QLabel *label : {L_IP_Modbus_TCP_Master, L_SM_Modbus_TCP_Master, L_TO_Modbus_TCP_Master,
                          L_CD_Modbus_TCP_Master, L_DALI_Console_Port, L_DALI_TimeOut})
        label->adjustSize();
}

Config::Par_Gen_Data TFParGen::Values() const
{
    Config::Par_Gen_Fields fields;
    for (int i = 0; i < Field_Count; ++i) {
        if (const auto *check = qobject_cast<const QCheckBox *>(controls_[std::size_t(i)]))
            fields.Checked[std::size_t(i)] = check->isChecked();
        else
            fields.Text[std::size_t(i)] = static_cast<const QLineEdit *>(controls_[std::size_t(i)])->text();
    }
    return Config::Par_Gen_From_Fields(fields, shown_);
}

void TFParGen::Show_Values(const Config::Par_Gen_Data &values)
{
    shown_ = Config::Par_Gen_Shown(values);
    const Config::Par_Gen_Fields fields = Config::Par_Gen_Field_Values(shown_);
    for (int i = 0; i < Field_Count; ++i) {
        if (auto *check = qobject_cast<QCheckBox *>(controls_[std::size_t(i)]))
            check->setChecked(fields.Checked[std::size_t(i)]);
        else
            static_cast<QLineEdit *>(controls_[std::size_t(i)])->setText(fields.Text[std::size_t(i)]);
    }
}

void TFParGen::FormShow()
{
    report_ = Config::Read_Par_Gen(xml_, Context().Configuration.Files.ParGen, read_);
    Show_Values(read_);
    // Must follow Show_Values, whose signals raised the flag; otherwise Cancel would ask about a
    // page nobody edited.
    Is_Change = false;
    Move_GroupBoxs();
    Keep_Top_On_Screen();
    Show_File_Reports({report_});
}

// Corrects only the top edge, so that the title bar can be reached; without a known screen the
// window stays where it is.
void TFParGen::Keep_Top_On_Screen()
{
    const QScreen *on = screen();
    if (!on)
        return;
    const int top = on->availableGeometry().top();
    // Both frameGeometry and move count the window frame, so the title bar ends up exactly at the
    // top of the available area.
    if (frameGeometry().top() < top)
        move(pos().x(), top);
}

// Reports one problem at a time and finds its control by comparing the problem's column with the
// element names.
bool TFParGen::Controllo_Dati()
{
    const Config::Problems problems = Config::Check_Par_Gen(Values(), Texts());
    if (problems.isEmpty())
        return true;
    const Config::Problem &first = problems.front();
    Boxes().Error(first.Message);
    for (int i = 0; i < Field_Count; ++i) {
        if (first.Column != QLatin1String(Element_Names[i]))
            continue;
        // A control in a collapsed group is not visible; the user then gets the message alone and
        // the focus stays put.
        if (QWidget *control = controls_[std::size_t(i)]; control->isVisible()) {
            control->setFocus();
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->selectAll();
        }
    }
    return false;
}

// A failed check, a refusal or a write error each returns early, which leaves the page open with
// the edits still in it.
void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    const QString path = Context().Configuration.Files.ParGen;
    // A file that was not read whole is replaced only when the user agrees.
    if (!Confirm_File_Reports({report_}))
        return;
    const QString reason = Save_Files_Atomic({{path, Config::Par_Gen_Bytes(Values())}});
    if (!reason.isEmpty()) {
        Boxes().Error(Cannot_Write_Text(path, reason));
        return;
    }
    // The file now holds the page's values, so the findings from the earlier read no longer apply.
    report_ = File_Report{report_.File_Name, Xml_Outcome::Loaded, {}};
    accept();
}

// Asks only after an edit. Text typed back to its first state still counts as one, since the flag
// is not lowered again.
bool TFParGen::Confirm_Cancel()
{
    return !Is_Change || Boxes().Question(Texts()[424]);
}
