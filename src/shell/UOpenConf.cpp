/*
 * Lets the user pick one of the configurations found in the projects folder and leaves the choice
 * in Name_Conf; nothing is opened here. Selection changes reach Name_Conf through LB_ConfChange,
 * and FormShow rebuilds the list and sets the first choice at each showing.
 */
#include "shell/UOpenConf.h"

#include "common/Title_Panel.h"
#include "shell/Configurations.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFOpenConf::TFOpenConf(const Page_Context &context, QWidget *parent) : Modal_Page(context, 377, 351, parent)
{
    L_List = new QLabel(this);
    L_List->setGeometry(16, 70, 345, 16);
    LB_Conf = new QListWidget(this);
    LB_Conf->setGeometry(16, 88, 345, 213);
    LB_Conf->setSelectionMode(QAbstractItemView::SingleSelection);
    L_List->setBuddy(LB_Conf);

    Btn_OK->setGeometry(198, 313, 78, 26);
    Btn_Cancel->setGeometry(283, 313, 78, 26);
    setTabOrder(LB_Conf, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    connect(LB_Conf, &QListWidget::currentRowChanged, this, &TFOpenConf::LB_ConfChange);
    // A double click opens the configuration it lands on, as OK would.
    connect(LB_Conf, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item == nullptr)
            return;
        // Made current first, so that LB_ConfChange has stored this item's name in Name_Conf
        // before OK is clicked.
        LB_Conf->setCurrentItem(item);
        Btn_OK->click();
    });

    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[200]);
    P_Title->Set_Description(t[201]);
    L_List->setText(t[202]);
    Btn_OK->setText(t[203]);
    Btn_Cancel->setText(t[204]);
    LB_Conf->setToolTip(t[205]);
    Btn_OK->setToolTip(t[206]);
    Btn_Cancel->setToolTip(t[207]);
}

void TFOpenConf::FormShow()
{
    const QStringList names = List_Configurations(Context().Folders.Projects_Folder);
    // Clearing first prevents the names of the last showing from appearing twice, and picks up
    // folders added or removed since.
    LB_Conf->clear();
    LB_Conf->addItems(names);
    const int row =
        Configuration_To_Select(names, Active_Configuration_Name(Context().Folders, Context().Configuration));
    // A negative row selects nothing and leaves Name_Conf at its earlier value; otherwise the name
    // is stored directly as well as through the row signal.
    if (row >= 0) {
        LB_Conf->setCurrentRow(row);
        Name_Conf = names[row];
    }
    LB_Conf->setFocus();
}

void TFOpenConf::LB_ConfChange(int row)
{
    // Emptying the list reports row -1: Name_Conf keeps its value then.
    if (row >= 0)
        Name_Conf = LB_Conf->item(row)->text();
}
