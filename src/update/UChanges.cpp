/*
 * Shows one set of changes in a dialog with a list and a single visible button. The owner calls
 * Show_Changes before running the window; it keeps a copy of the changes and replaces the title
 * text and the list from it, so one dialog serves many showings.
 */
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
    // Its right edge, 514 + 110 = 624, meets the list's, 16 + 608.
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

void TFChanges::Show_Changes(const Sent_Changes &changes)
{
    Set_Lang();
    changes_ = changes;
    P_Title->Set_Description(changes_.Description);
    P_Title->Description_Label()->setToolTip(changes_.Description);
    LB_Changes->clear();
    LB_Changes->addItems(changes_.Lines);
    LB_Changes->setEnabled(!changes_.Lines.isEmpty());
    // Must follow setEnabled: Qt gives no focus to a disabled widget, and an earlier empty showing
    // may have left the list disabled.
    LB_Changes->setFocus();
}
