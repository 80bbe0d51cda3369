/*
 * Puts the option rules of Soft_Options on three tabs. FormShow reloads the controls from the
 * stored options and the language folder, and OK writes them back. A chosen language takes effect
 * at once: its texts go into the shared table and the dialogs are relabelled, while the stored
 * name waits for OK. The update check answers later through a callback, so showing_, checking_ and
 * result_ together decide whether an answer still counts and what the button and the result line
 * show.
 */
#include "shell/USoftOptions.h"

#include "common/Title_Panel.h"
#include "common/Window_Runner.h"
#include "platform/Message_Boxes.h"
#include "shell/Maker_Web.h"
#include "shell/Soft_Options.h"
#include "shell/Version_Check.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int Client_Width = 509;
constexpr int Client_Height = 373;

} // namespace

TFSoftOptions::TFSoftOptions(const Page_Context &context, UI_Texts &texts, Version_Checker &checker,
                             Window_Runner &runner, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent), texts_(texts), checker_(checker), runner_(runner)
{
    PC_Options = new QTabWidget(this);
    PC_Options->setGeometry(8, 70, 493, 256);
    TS_Language = new QWidget;
    TS_Connection = new QWidget;
    TS_Software = new QWidget;
    // Set_Lang fills in the titles by index, so the order of these calls must match its 0, 1 and
    // 2. Adding a page also hands its ownership to the tab widget.
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Connection, QString());
    PC_Options->addTab(TS_Software, QString());

    // Language: the selected line, two columns of three flags with their names, the page line
    // between Previous and Next.
    L_Selected_Language = new QLabel(TS_Language);
    L_Selected_Language->setGeometry(12, 8, 460, 18);
    L_Selected_Language->setTextFormat(Qt::PlainText);
    QFont bold = L_Selected_Language->font();
    bold.setBold(true);
    L_Selected_Language->setFont(bold);
    // Slots 0 to 2 fill the left column and 3 to 5 the right: j = 4 lands at x = 246, y = 32 + 1 *
    // 54 = 86. The 6 must stay equal to Languages_Per_Page and the size of Btn_Lang, as
    // Update_Lang_Page uses one index for all of them.
    for (int j = 0; j < 6; ++j) {
        auto *slot = new QToolButton(TS_Language);
        slot->setGeometry(j < 3 ? 16 : 246, 32 + (j % 3) * 54, 224, 52);
        slot->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        slot->setIconSize(QSize(48, 48));
        slot->setAutoRaise(true);
        slot->setCursor(Qt::PointingHandCursor);
        slot->setFocusPolicy(Qt::StrongFocus);
        // j is captured by value, as the loop variable is gone when a click arrives. Slots are
        // counted from 1 outside this array.
        connect(slot, &QToolButton::clicked, this, [this, j] { Choose_Language(j + 1); });
        Btn_Lang[j] = slot;
    }
    Btn_Previous = new QPushButton(TS_Language);
    Btn_Previous->setGeometry(12, 196, 90, 26);
    Btn_Previous->setAutoDefault(false);
    L_Page = new QLabel(TS_Language);
    L_Page->setGeometry(110, 200, 264, 18);
    L_Page->setAlignment(Qt::AlignCenter);
    Btn_Next = new QPushButton(TS_Language);
    Btn_Next->setGeometry(385, 196, 90, 26);
    Btn_Next->setAutoDefault(false);
    connect(Btn_Previous, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });

    // Connection options: the update box depends on the internet box, the manual check on both.
    CB_Enable_Internet = new QCheckBox(TS_Connection);
    CB_Enable_Internet->setGeometry(16, 16, 460, 20);
    CB_Enable_Update = new QCheckBox(TS_Connection);
    CB_Enable_Update->setGeometry(40, 44, 436, 20);
    Btn_Check_Update = new QPushButton(TS_Connection);
    Btn_Check_Update->setGeometry(16, 82, 220, 28);
    Btn_Check_Update->setAutoDefault(false);
    LL_Result = new QLabel(TS_Connection);
    LL_Result->setGeometry(16, 120, 460, 20);
    // Adds the keyboard to the mouse, so the link can be reached with Tab.
    LL_Result->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Result->hide();
    connect(LL_Result, &QLabel::linkActivated, this, [this](const QString &link) { runner_.Open_Url(QUrl(link)); });
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_CheckClick);

    // Software settings.
    CB_Jump_Field_Tables = new QCheckBox(TS_Software);
    CB_Jump_Field_Tables->setGeometry(16, 16, 460, 20);
    CB_Auto_Size = new QCheckBox(TS_Software);
    CB_Auto_Size->setGeometry(16, 44, 460, 20);

    // clicked comes from the user alone; setChecked does not emit it, which is why FormShow calls
    // Update_CheckBox itself.
    for (QCheckBox *box : {CB_Enable_Internet, CB_Enable_Update, CB_Jump_Field_Tables, CB_Auto_Size})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);

    Btn_OK->setGeometry(8, 337, 90, 28);
    Btn_Cancel->setGeometry(106, 337, 90, 28);

    // Must be set before Set_Lang, whose page update shows this name.
    Language_In_Use = Context().Options.Language_Name;
    PC_Options->setCurrentWidget(TS_Connection);
    Set_Lang();
}

void TFSoftOptions::Set_Change_Language(std::function<void()> change_language)
{
    // May be left empty; Choose_Language then relabels this dialog alone.
    change_language_ = std::move(change_language);
}

void TFSoftOptions::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[300]);
    P_Title->Set_Description(t[301]);
    PC_Options->setTabText(0, t[302]);
    PC_Options->setTabText(1, t[303]);
    PC_Options->setTabText(2, t[319]);
    Btn_Previous->setText(t[307]);
    Btn_Next->setText(t[308]);
    CB_Enable_Internet->setText(t[309]);
    CB_Enable_Update->setText(t[310]);
    Btn_Check_Update->setText(t[311]);
    Btn_OK->setText(t[312]);
    Btn_Cancel->setText(t[313]);
    CB_Jump_Field_Tables->setText(t[320]);
    CB_Auto_Size->setText(t[321]);
    // A result already on show is written again in the new language; with -1 there is none, and
    // the line stays hidden.
    if (result_ >= 0)
        Show_Result(result_ == 1);
    Update_Lang_Page();
}

void TFSoftOptions::FormShow()
{
    // The new number makes an answer still under way stale. Such an answer returns before it
    // clears checking_, so the flag has to be reset here or the check button would stay disabled.
    ++showing_;
    checking_ = false;
    result_ = -1;
    Language_In_Use = Context().Options.Language_Name;
    SL_Languages = List_Language_Files(Context().Folders.Language_Folder);
    // The list may have shrunk since the last showing, so the old page number cannot be kept.
    Show_Page = 1;
    Update_Lang_Page();

    const Stored_Options &options = Context().Options;
    CB_Enable_Internet->setChecked(options.Enable_Internet);
    CB_Enable_Update->setChecked(options.Enable_Update);
    CB_Jump_Field_Tables->setChecked(options.Enable_Jump_Field_Tables);
    CB_Auto_Size->setChecked(options.Double_Click_Auto_Size);
    Update_CheckBox();
    LL_Result->hide();
    PC_Options->setCurrentWidget(TS_Language);
    PC_Options->tabBar()->setFocus();
}

void TFSoftOptions::Update_Lang_Page()
{
    const Language_Page page =
        Language_Page_Of(Texts(), SL_Languages, Show_Page, Context().Folders.Language_Folder, Language_In_Use);
    L_Selected_Language->setText(page.Selected_Line);
    L_Page->setText(page.Page_Line);
    Btn_Previous->setVisible(page.Previous_Visible);
    Btn_Next->setVisible(page.Next_Visible);
    for (int j = 0; j < 6; ++j) {
        QToolButton *slot = Btn_Lang[j];
        const bool shown = j < page.Visible_Slots;
        slot->setVisible(shown);
        // A hidden slot keeps its old text and icon; names beyond Visible_Slots are empty.
        if (!shown)
            continue;
        slot->setText(page.Names[j]);
        // A missing or unreadable bitmap shows no image; the name stays.
        slot->setIcon(page.Flags[j].isEmpty() ? QIcon() : QIcon(QPixmap(page.Flags[j])));
        slot->setAccessibleName(page.Names[j]);
    }
}

void TFSoftOptions::Btn_NextClick(bool next)
{
    Show_Page = Turn_Page(Show_Page, Language_Pages(static_cast<int>(SL_Languages.size())), next);
    Update_Lang_Page();
}

void TFSoftOptions::Choose_Language(int slot)
{
    // Empty when the slot holds no language on this page.
    const QString name = Language_In_Slot(SL_Languages, Show_Page, slot);
    if (name.isEmpty())
        return;
    // Asked before anything changes, so the question appears in the language still in use and a
    // refusal needs no undoing.
    if (!Boxes().Question(Language_Question(Texts(), Language_In_Use, name)))
        return;
    // Name and table both have to be new before the relabelling below, because Set_Lang reads them
    // through Update_Lang_Page and Texts().
    Language_In_Use = name;
    Preview_Language(texts_, Context().Folders.Language_Folder, name);
    // Every dialog takes the new texts, this one included.
    if (change_language_)
        change_language_();
    else
        Set_Lang();
    // Written here too, so the line is right whatever the callback relabels.
    L_Selected_Language->setText(Texts()[304] + name);
}

void TFSoftOptions::Update_CheckBox()
{
    const Dependent_Controls controls =
        Dependent_Controls_Of(CB_Enable_Internet->isChecked(), CB_Enable_Update->isChecked());
    CB_Enable_Update->setEnabled(controls.Update_Enabled);
    // The button also stays disabled while a check runs, even if the boxes are clicked meanwhile.
    Btn_Check_Update->setEnabled(controls.Check_Enabled && !checking_);
}

void TFSoftOptions::Btn_CheckClick()
{
    if (checking_)
        return;
    checking_ = true;
    Update_CheckBox();
    // A check started in showing 3 keeps the 3. If the dialog is shown again, showing_ is 4 and
    // the answer is dropped; if it was merely closed, the answer is accepted and the next FormShow
    // clears it.
    const int showing = showing_;
    checker_.Start(this, [this, showing](bool newer) {
        // An answer that comes after the dialog was closed and shown again belongs to no one.
        if (showing != showing_)
            return;
        // Cleared before Update_CheckBox below, which would otherwise leave the button disabled.
        checking_ = false;
        result_ = newer ? 1 : 0;
        Show_Result(newer);
        Update_CheckBox();
    });
}

void TFSoftOptions::Show_Result(bool newer)
{
    if (newer) {
        // The format is set on each call because the same label shows a link in one case and plain
        // text in the other.
        LL_Result->setTextFormat(Qt::RichText);
        // Address and text are escaped, so characters such as & or quotes cannot break the markup.
        LL_Result->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(Maker_Web::Download_Page().toHtmlEscaped(), Texts()[314].toHtmlEscaped()));
    } else {
        LL_Result->setTextFormat(Qt::PlainText);
        LL_Result->setText(Texts()[315]);
    }
    LL_Result->show();
}

void TFSoftOptions::Btn_OKClick()
{
    Option_Choices choices;
    choices.Enable_Internet = CB_Enable_Internet->isChecked();
    // isChecked() also reports a disabled box, so the update choice is kept while the internet box
    // is off.
    choices.Enable_Update = CB_Enable_Update->isChecked();
    choices.Enable_Jump_Field_Tables = CB_Jump_Field_Tables->isChecked();
    choices.Double_Click_Auto_Size = CB_Auto_Size->isChecked();
    // Stored before accept(), so the caller finds the new values once the dialog has closed.
    Store_Options(Context().Options, Language_In_Use, choices);
    accept();
}
