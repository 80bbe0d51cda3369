/*
 * Builds the main window at fixed pixel positions from two button tables and decides what each
 * click may do. Clicks arrive in Btn_Click with the button's enum value; page steps are held back
 * until a project is active, and the actions they run are supplied from outside through
 * Set_Action. The texts, the options and the project come from the shared state_, which has to be
 * up to date before Set_Lang, Show_Begin_Lines or Apply_Timer_Rule reads it. A timer starts the
 * periodic version check, whose result shows or hides the update link. Settings are saved when the
 * options are confirmed and when the window closes.
 */
#include "shell/UTesseraeFirmWare.h"

#include "common/Key_Button.h"
#include "common/Title_Panel.h"
#include "common/Window_Frame.h"
#include "common/Window_Runner.h"
#include "image/Compile_And_Write_Image.h"
#include "platform/Message_Boxes.h"
#include "shell/Configurations.h"
#include "shell/Maker_Web.h"
#include "shell/Settings_File.h"
#include "shell/Shell_Start.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int First_Check_Ms = 60000;
constexpr int Next_Check_Ms = 7200000;

enum class Icon_Kind { Information, Options, Close };

// Flat icons drawn here, so the window looks the same on every platform.
QIcon Draw_Icon(Icon_Kind kind)
{
    QPixmap pixmap(64, 64);
    // A new pixmap's contents are undefined, so without this fill the area around the shapes could
    // show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Icon_Kind::Information: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 190));
        p.drawEllipse(4, 4, 56, 56);
        p.setBrush(Qt::white);
        p.drawEllipse(27, 13, 10, 10);
        p.drawRoundedRect(27, 28, 10, 24, 3, 3);
        break;
    }
    case Icon_Kind::Options: {
        // Three sliders: settings to adjust.
        p.setPen(QPen(QColor(90, 90, 90), 5, Qt::SolidLine, Qt::RoundCap));
        const int knobs[3] = {20, 42, 30};
        for (int i = 0; i < 3; ++i) {
            // The sliders lie at y = 14, 32 and 50; the knob loop repeats this formula, so both
            // must change together.
            const int y = 14 + i * 18;
            p.drawLine(8, y, 56, y);
        }
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(230, 150, 30));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPoint(knobs[i], 14 + i * 18), 7, 7);
        break;
    }
    case Icon_Kind::Close: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 50, 40));
        p.drawEllipse(4, 4, 56, 56);
        p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(21, 21, 43, 43);
        p.drawLine(43, 21, 21, 43);
        break;
    }
    }
    return QIcon(pixmap);
}

QString Link_Html(const QString &url, const QString &text)
{
    // Both values go in through one arg call: with chained calls, a "%1" inside the address would
    // be taken for a marker by the second. Escaping keeps a quote in the address from ending the
    // attribute.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

struct Step_Button_Place
{
    Main_Button button;
    int x;
    int y;
    // Caption and hint are indexes into state_.Texts, not positions; Set_Lang looks them up.
    int caption;
    int hint;
    // Columns start 178 apart (80, 258, 436), so 170 leaves a gap of 8. The report's 120 makes it
    // end at 556, just short of the web address at 565.
    int width = 170;
};

// The step buttons of this product, 36 high; the report's button is narrower, so the maker's web
// address keeps its place beside it.
constexpr Step_Button_Place Step_Buttons[] = {
    {Main_Button::New, 80, 112, 15, 22},
    {Main_Button::Open, 258, 112, 16, 23},
    {Main_Button::Save_As, 436, 112, 1580, 1581},
    {Main_Button::Set_Communication, 80, 156, 20, 24},
    {Main_Button::DALI_Access, 80, 200, 21, 25},
    {Main_Button::Set_Access, 80, 244, 29, 30},
    {Main_Button::Update_Device, 80, 288, 17, 26},
    {Main_Button::Check, 258, 288, 920, 921},
    {Main_Button::Report, 436, 288, 1530, 1531, 120},
};

struct Icon_Button_Place
{
    Main_Button button;
    Icon_Kind icon;
    int x;
    int hint;
};

constexpr Icon_Button_Place Icon_Buttons[] = {
    {Main_Button::Information, Icon_Kind::Information, 516, 12},
    {Main_Button::Options, Icon_Kind::Options, 574, 13},
    {Main_Button::Close, Icon_Kind::Close, 632, 14},
};

} // namespace

// The state, the boxes and the runner are kept as references, so they must outlive the window;
// closeEvent still uses the first two.
TFTesseraeFirmWare::TFTesseraeFirmWare(Runtime_State &state, Message_Boxes &boxes, Window_Runner &runner,
                                       const QString &program_folder, QWidget *parent)
    : QWidget(parent), state_(state), boxes_(boxes), runner_(runner)
{
    Lay_Out();

    // Runs before the timer rule and Set_Lang, since both read the state_ handed over here.
    Start_Up(state_, program_folder);

    // Must precede Apply_Timer_Rule, which may start the timer: a QTimer's interval is 0 by
    // default and would fire at once.
    timer_update_.setInterval(First_Check_Ms);
    connect(&timer_update_, &QTimer::timeout, this, &TFTesseraeFirmWare::Timer_UpdateTimer);
    Apply_Timer_Rule();

    setWindowTitle(Product::Window_Title);
    P_Title->Set_Description(Product::Description);

    Set_Lang();
}

// Creates every widget as a child of the window, which therefore deletes them. No language texts
// are set here; Set_Lang writes them later and relies on all these pointers.
void TFTesseraeFirmWare::Lay_Out()
{
    Fix_Window_Frame(*this, 694, 440, Frame_Kind::Main_Window);

    P_Title = new Title_Panel(this);
    P_Title->setGeometry(0, 0, 694, Title_Panel::Height);

    LL_Update = new QLabel(this);
    LL_Update->move(208, 19);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFTesseraeFirmWare::Link_Clicked);

    L_Begin = new QLabel(this);
    L_Begin->move(16, 84);
    P_Begin = new QFrame(this);
    P_Begin->setGeometry(80, 70, 348, 36);
    P_Begin->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    L_Begin_Line_1 = new QLabel(this);
    L_Begin_Line_1->setGeometry(87, 75, 336, 13);
    L_Begin_Line_2 = new QLabel(this);
    L_Begin_Line_2->setGeometry(87, 88, 336, 13);
    for (QLabel *line : {L_Begin_Line_1, L_Begin_Line_2}) {
        // The second line shows the configuration's name: a folder name such as "Hall <B>"
        // must read as typed, not as markup.
        line->setTextFormat(Qt::PlainText);
        QFont font = line->font();
        font.setPixelSize(11);
        line->setFont(font);
    }

    for (int i = 0; i < 5; ++i) {
        L_Step[i] = new QLabel(this);
        // Each label sits 16 below the top of its button row: i = 0 gives 128 beside buttons at
        // 112, i = 4 gives 304 beside 288.
        L_Step[i]->move(16, 128 + 44 * i);
        QFont font = L_Step[i]->font();
        font.setBold(true);
        L_Step[i]->setFont(font);
    }
    QFont begin_font = L_Begin->font();
    begin_font.setBold(true);
    L_Begin->setFont(begin_font);

    // Tab order follows creation: the steps top to bottom, then the icon buttons.
    for (const Step_Button_Place &place : Step_Buttons) {
        auto *button = new Key_Button(this);
        button->setGeometry(place.x, place.y, place.width, 36);
        buttons_[static_cast<int>(place.button)] = button;
        // Copied so that the lambda can hold the value itself; it runs long after this pass of the
        // loop has ended.
        const Main_Button id = place.button;
        connect(button, &QPushButton::clicked, this, [this, id] { Btn_Click(id); });
    }
    for (const Icon_Button_Place &place : Icon_Buttons) {
        auto *button = new Key_Button(this);
        button->setGeometry(place.x, 8, 50, 50);
        button->setIcon(Draw_Icon(place.icon));
        button->setIconSize(QSize(34, 34));
        button->setFlat(true);
        buttons_[static_cast<int>(place.button)] = button;
        const Main_Button id = place.button;
        connect(button, &QPushButton::clicked, this, [this, id] { Btn_Click(id); });
    }
    // Every slot is dereferenced, so the two tables together must cover all of Main_Button: nine
    // steps and three icons fill the twelve. A new button needs a table row and larger arrays in
    // the header.
    for (QPushButton *button : buttons_)
        button->setFocusPolicy(Qt::StrongFocus);

    LL_Web = new QLabel(this);
    LL_Web->move(565, 304);
    QFont link_font = LL_Web->font();
    link_font.setPixelSize(11); // the address must fit between its place and the window's edge
    LL_Web->setFont(link_font);
    LL_Web->setText(Link_Html(Maker_Web::Home_Page(), Maker_Web::Host));
    LL_Web->adjustSize();
    LL_Web->setFocusPolicy(Qt::NoFocus);
    connect(LL_Web, &QLabel::linkActivated, this, &TFTesseraeFirmWare::Link_Clicked);

    L_Footer = new QFrame(this);
    L_Footer->setGeometry(10, 339, 674, 1);
    L_Footer->setFrameStyle(QFrame::HLine | QFrame::Plain);
    L_Footer->setLineWidth(1);
    // A plain frame line is drawn in the palette's WindowText colour, so the grey is set there.
    QPalette footer = L_Footer->palette();
    footer.setColor(QPalette::WindowText, QColor(160, 160, 160));
    L_Footer->setPalette(footer);

    // The icon buttons and the update link lie over the title panel.
    LL_Update->raise();
    for (const Icon_Button_Place &place : Icon_Buttons)
        buttons_[static_cast<int>(place.button)]->raise();
    // These lines are siblings of P_Begin, not its children, and lie within its area, so they must
    // be stacked above it.
    L_Begin_Line_1->raise();
    L_Begin_Line_2->raise();
}

// Replaces any earlier action of the button. Btn_Click looks the action up at each click, so it
// can be set long after the buttons were connected.
void TFTesseraeFirmWare::Set_Action(Main_Button button, std::function<void()> action)
{
    actions_[static_cast<std::size_t>(button)] = std::move(action);
}

// Hooks are not called on registration and are never removed, so whatever a hook captures must
// last as long as the language can change.
void TFTesseraeFirmWare::Register_Dialog(std::function<void()> set_lang)
{
    set_lang_hooks_.push_back(std::move(set_lang));
}

void TFTesseraeFirmWare::Set_Version_Check(std::function<void()> start_check)
{
    start_version_check_ = std::move(start_check);
}

QPushButton *TFTesseraeFirmWare::Button(Main_Button button) const
{
    return buttons_[static_cast<int>(button)];
}

void TFTesseraeFirmWare::Set_Lang()
{
    const UI_Texts &t = state_.Texts;
    L_Begin->setText(t[0]);
    L_Begin->adjustSize();
    for (int i = 0; i < 5; ++i) {
        L_Step[i]->setText(t[1 + i]);
        L_Step[i]->adjustSize();
    }
    for (const Step_Button_Place &place : Step_Buttons) {
        Button(place.button)->setText(t[place.caption]);
        Button(place.button)->setToolTip(t[place.hint]);
    }
    for (const Icon_Button_Place &place : Icon_Buttons) {
        Button(place.button)->setToolTip(t[place.hint]);
        // Icon buttons carry no caption, so the hint also serves as the name a screen reader
        // announces.
        Button(place.button)->setAccessibleName(t[place.hint]);
    }
    // Only the text changes here: a hidden link stays hidden, and a visible one switches language
    // at once.
    LL_Update->setText(Link_Html(Maker_Web::Download_Page(), t[19]));
    LL_Update->adjustSize();
    Show_Begin_Lines();
}

// Reads the language name and the texts from state_ without setting either, so the caller updates
// them first.
void TFTesseraeFirmWare::Change_Language()
{
    Apply_Qt_Translations(state_.Language_Name);
    Set_Lang();
    for (const auto &hook : set_lang_hooks_) {
        // Calling an empty std::function throws, so an empty hook is skipped.
        if (hook)
            hook();
    }
}

bool TFTesseraeFirmWare::Save_Setting()
{
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function.
    const QString error = ::Save_Setting(state_, Settings_Path(state_));
    if (error.isEmpty())
        return true;
    // Otherwise the remembered settings would be lost without a word.
    boxes_.Error(error);
    return false;
}

// The save result is not used: the timer follows the options in state_, even when they could not
// be written.
void TFTesseraeFirmWare::Options_Confirmed()
{
    Save_Setting();
    Apply_Timer_Rule();
}

void TFTesseraeFirmWare::Show_Begin_Lines()
{
    const Begin_Lines lines = Begin_Lines_Of(state_);
    L_Begin_Line_1->setText(lines.First);
    L_Begin_Line_2->setText(lines.Second);
}

void TFTesseraeFirmWare::Btn_Click(Main_Button button)
{
    const auto run = [this](Main_Button which) {
        const std::function<void()> &action = actions_[static_cast<std::size_t>(which)];
        if (action)
            action();
    };
    switch (button) {
    case Main_Button::Close:
        close();
        return;
    case Main_Button::New:
    case Main_Button::Open:
    case Main_Button::Information:
    case Main_Button::Options:
        run(button);
        return;
    // These steps work on the active project, so they leave the switch for the test below instead
    // of returning. Save As without a project, for example, ends with text 18 in an error box.
    case Main_Button::Set_Communication:
    case Main_Button::DALI_Access:
    case Main_Button::Set_Access:
    case Main_Button::Update_Device:
    case Main_Button::Check:
    case Main_Button::Report:
    case Main_Button::Save_As:
        break;
    }

    if (!state_.Has_Project()) {
        boxes_.Error(state_.Texts[18]);
        return;
    }
    if (button == Main_Button::Update_Device)
        Update_Device();
    else
        run(button);
}

void TFTesseraeFirmWare::Update_Device()
{
    // An unset check lets the step go on. When it returns false nothing is shown here, so the
    // check itself has to tell the user why.
    if (before_compile_ && !before_compile_())
        return;
    // The image is written before the update dialog opens, also when the user then cancels.
    const QString error = Compile_And_Write_Image(state_.Project_Folder);
    if (!error.isEmpty()) {
        boxes_.Error(error);
        return;
    }
    if (const std::function<void()> &action = actions_[static_cast<std::size_t>(Main_Button::Update_Device)])
        action();
}

// Can be called repeatedly: a running timer is left alone, because starting it again would restart
// its interval and put the next check off each time the options are confirmed.
void TFTesseraeFirmWare::Apply_Timer_Rule()
{
    // Switching on keeps the interval: before the first tick 60 s, afterwards two hours.
    if (!state_.Version_Check_Wanted())
        timer_update_.stop();
    else if (!timer_update_.isActive())
        timer_update_.start();
}

void TFTesseraeFirmWare::Timer_UpdateTimer()
{
    // Stopped during the call, so no second tick can arrive if the check runs an event loop.
    timer_update_.stop();
    if (start_version_check_)
        start_version_check_();
    else
        Show_Update_Link(false);
    // Nothing sets the interval back, so switching the check off and on later waits two hours, not
    // a minute.
    timer_update_.setInterval(Next_Check_Ms);
    timer_update_.start();
}

void TFTesseraeFirmWare::Show_Update_Link(bool newer)
{
    if (newer) {
        LL_Update->setText(Link_Html(Maker_Web::Download_Page(), state_.Texts[19]));
        LL_Update->adjustSize();
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
}

// Both link labels lead here, since a QLabel does not open links itself by default; link is the
// address Link_Html put into the anchor.
void TFTesseraeFirmWare::Link_Clicked(const QString &link)
{
    runner_.Open_Url(QUrl(link));
}

// A failed save is reported by Save_Setting but does not keep the window open: the event is
// accepted either way.
void TFTesseraeFirmWare::closeEvent(QCloseEvent *event)
{
    Save_Setting();
    event->accept();
}
