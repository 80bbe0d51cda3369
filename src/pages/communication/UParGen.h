#pragma once

#include "common/Modal_Page.h"
#include "common/Xml_File.h"
#include "common/File_Report.h"
#include "common/Par_Gen_Names.h"
#include "config/Par_Gen_Data.h"

#include <array>
#include <vector>

class Dotted_Address_Edit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The "Set Communication" page: the gateway's own address on the Modbus TCP side, the Modbus
// time-outs and the general DALI settings, kept in ParGen.xml of the active configuration. Two
// groups that collapse and expand, one above the other; the window follows their heights.
class TFParGen : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFParGen(const Page_Context &context, QWidget *parent = nullptr);

    void Set_Lang();
    // Places the groups, the buttons and the window's height after the groups' states.
    void Move_GroupBoxs();
    // Runs the checks and shows the first failure; true when all pass.
    bool Controllo_Dati();

    // The values as the controls hold them: a value the user left as it was shown keeps the
    // file's own text; and the other way round, each value as the image reads it (a box is
    // checked only by "1").
    Config::Par_Gen_Data Values() const;
    void Show_Values(const Config::Par_Gen_Data &values);
    // The control that shows one value: a QLineEdit or a QCheckBox.
    QWidget *Control(Par_Gen::Field field) const { return controls_[field]; }

    void Btn_GB_Collapse(QGroupBox *group);
    void Btn_GB_Expande(QGroupBox *group);

    // Some value was edited since the page was loaded.
    bool Is_Change = false;
    // The groups' states last for the run, across openings.
    bool GB_Modbus_TCP_Master_Visible = true;
    bool GB_DALI_Visible = true;

    QGroupBox *GB_Modbus_TCP_Master;
    QToolButton *Btn_GB_Modbus_TCP_Master_Collapse;
    QToolButton *Btn_GB_Modbus_TCP_Master_Expande;
    QLabel *L_IP_Modbus_TCP_Master;
    QLineEdit *E_IP1_Modbus_TCP_Master;
    QLineEdit *E_IP2_Modbus_TCP_Master;
    QLineEdit *E_IP3_Modbus_TCP_Master;
    QLineEdit *E_IP4_Modbus_TCP_Master;
    QLabel *L_SM_Modbus_TCP_Master;
    QLineEdit *E_SM1_Modbus_TCP_Master;
    QLineEdit *E_SM2_Modbus_TCP_Master;
    QLineEdit *E_SM3_Modbus_TCP_Master;
    QLineEdit *E_SM4_Modbus_TCP_Master;
    QCheckBox *CB_En_GAT_Modbus_TCP_Master;
    QLineEdit *E_GAT1_Modbus_TCP_Master;
    QLineEdit *E_GAT2_Modbus_TCP_Master;
    QLineEdit *E_GAT3_Modbus_TCP_Master;
    QLineEdit *E_GAT4_Modbus_TCP_Master;
    QLabel *L_TO_Modbus_TCP_Master;
    QLineEdit *E_TO_Modbus_TCP_Master;
    QLabel *L_CD_Modbus_TCP_Master;
    QLineEdit *E_CD_Modbus_TCP_Master;
    QCheckBox *CB_ModbusTCPMaster_Map_DALI;

    QGroupBox *GB_DALI;
    QToolButton *Btn_GB_DALI_Collapse;
    QToolButton *Btn_GB_DALI_Expande;
    QLabel *L_DALI_Console_Port;
    QLineEdit *E_DALI_Console_Port;
    QCheckBox *CB_DALI_SwitchOff;
    QLabel *L_DALI_TimeOut;
    QLineEdit *E_DALI_TimeOut;
    QCheckBox *CB_DALI_Disable_Scan;
    QCheckBox *CB_DALI_En_DALI2;

protected:
    void FormShow() override;
    void Show_At(const QString &table, int row, const QString &column) override;
    void Btn_OKClick() override;
    bool Confirm_Cancel() override;

private:
    struct Group
    {
        QGroupBox *Box;
        QToolButton *Collapse;
        QToolButton *Expand;
        bool *Expanded;
        std::vector<QWidget *> Content; // everything in the group but its two buttons
    };

    QGroupBox *New_Group(int index, bool *expanded, QToolButton *&collapse, QToolButton *&expand);
    void Collapse_Expand_Creation();
    void Set_Group_Expanded(Group &group, bool expanded);
    Group *Group_Of(QGroupBox *box);
    void Keep_Top_On_Screen();

    std::array<Group, 2> groups_{};
    std::array<QWidget *, Par_Gen::Field_Count> controls_{};
    std::array<QLineEdit *, 12> byte_fields_{};    // IP1 .. GAT4, the order the dot key moves in
    std::vector<Dotted_Address_Edit *> addresses_; // address, mask, gateway
    Xml_File xml_;
    Config::Par_Gen_Data read_;  // the file as read, absent values absent
    Config::Par_Gen_Data shown_; // what the page showed of it
    File_Report report_;
};
