#include "update/UChanges.h"

#include "common/Title_Panel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int Client_Width = 640;
constexpr int Client_Height = 400;
constexpr int List_Top = Title_Panel::Height + 8;
constexpr int Buttons_Height = 40;

} // namespace

TFChanges::TFChanges(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    LB_Changes = new QListWidget(this);
    LB_Changes->setGeometry(16, List_Top, Client_Width - 32, Client_Height - Buttons_Height - List_Top);
    // Read-only, but lines can be selected and copied with the keyboard.
    LB_Changes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB_Changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_Changes->setUniformItemSizes(true);
    Btn_Cancel->hide();
    Btn_OK->setGeometry(Client_Width - 16 - 110, Client_Height - Buttons_Height + 6, 110, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(LB_Changes, Btn_OK);
    Set_Lang();
}

void TFChanges::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[802]);
    Btn_OK->setText(t[402]);
}

void TFChanges::Load(const QString &project_folder, const QString &ip_address)
{
    Set_Lang();
    changes_ = Changes_Since_Sent(project_folder, ip_address, Texts());
    P_Title->Set_Description(changes_.Description);
    P_Title->Description_Label()->setToolTip(changes_.Description);
    LB_Changes->clear();
    QStringList lines;
    for (const Image_Diff::Difference &d : changes_.Differences)
        lines << d.Line;
    LB_Changes->addItems(lines);
    LB_Changes->setEnabled(!lines.isEmpty());
    LB_Changes->setFocus();
}
