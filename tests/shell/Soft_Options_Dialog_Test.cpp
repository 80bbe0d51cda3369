/*
 * Clicks through the program's windows and checks what they show, what reaches the settings file
 * and which links are opened. Program builds the windows over a temporary folder, which the tests
 * fill before Start. Dialogs pass through the recording runner: Open_Options installs an answer
 * that shows the dialog, runs the test's own steps inside it and hands back its result, so no test
 * waits for a user. Queries go to a local server that a test sets after Start, and the waiting
 * macros run the event loop until the reply is in. The last test covers Qt's own button texts.
 */
#include "shell/Shell_Start.h"
#include "common/Title_Panel.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Settings_File.h"

#include "Fake_Clock.h"
#include "Local_Http_Server.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Clicks a check box on its box, where a user clicks.
void Click_Box(QCheckBox *box)
{
    // Without a position, mouseClick aims at the middle of the widget. A check box stretched wider
    // than its label does not react there, so the click goes near the left edge, at half the
    // height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A 2 x 2 bitmap that QPixmap can load.
QByteArray Tiny_Bitmap()
{
    QImage image(2, 2, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is saved.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file extension to derive it from.
    image.save(&buffer, "BMP");
    return bytes;
}

// The program as main builds it, in a temporary program folder, with its version query pointed
// at a local server (or at a port where nobody listens).
struct Program
{
    // Empty settings write no file, so Start then meets a folder without Tessera.xml.
    explicit Program(const QByteArray &settings = {})
    {
        if (!settings.isEmpty())
            folder.Write(u"Tessera.xml"_s, settings);
    }

    // The default text sets just string 0, which is enough for a file that only has to appear in
    // the list.
    void Language(const QString &name, const QByteArray &text = "STR 0 = x\n")
    {
        folder.Write(u"LANGUAGE/"_s + name + u".lng"_s, text);
    }

    // Separate from the constructor so that a test can fill the folder first. Open_Options needs
    // it to have run, as window and options are null until then.
    void Start()
    {
        windows = std::make_unique<Program_Windows>(state, boxes, runner, clock, folder.Path());
        // Replaced at once, before a test ticks the timer or presses the check button, so that
        // queries stay on this machine. A test with its own server sets it again after Start.
        windows->Version_Check().Set_Server(Version_Server{u"http"_s, u"127.0.0.1"_s, 9, 2000});
        window = &windows->Main();
        options = &windows->Soft_Options();
    }

    // Opens the options from the main window's button; what happens inside is up to the test.
    void Open_Options(std::function<void(TFSoftOptions &)> inside)
    {
        // The answer stays in the runner after this function returns, so it captures inside by
        // value. The dialog is really shown, because isVisible is false for children of a hidden
        // window. The cast relies on the Options button opening no other type of dialog.
        runner.Answer = [inside](QDialog &dialog) {
            dialog.show();
            inside(static_cast<TFSoftOptions &>(dialog));
            dialog.hide();
            return dialog.result();
        };
        // The answer has run when this returns, so a test can check the state and the file right
        // after Open_Options.
        window->Btn_Click(Main_Button::Options);
    }

    // Loads the file anew on each call, so it reports what is on disk and not what the program
    // holds in memory. A missing element reads as an empty string, while a file that does not
    // parse gives a marker that cannot be taken for one.
    QString Stored(const char *group, const char *element) const
    {
        pugi::xml_document doc;
        const QByteArray xml = folder.Read(u"Tessera.xml"_s);
        if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())))
            return u"<unreadable>"_s;
        // The default parse drops the XML declaration and comments, so the first child is the root
        // element, whatever its name.
        return QString::fromUtf8(doc.first_child().child(group).child_value(element));
    }

    // Declared first and so destroyed last: the folder is still there while the windows are torn
    // down.
    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    Recording_Runner runner;
    // Declared after the state, boxes, clock and runner given to it, so it is destroyed before
    // them. The two raw pointers below refer to windows reached through it and own nothing.
    std::unique_ptr<Program_Windows> windows;
    TFTesseraeFirmWare *window = nullptr;
    TFSoftOptions *options = nullptr;
};

// Both values are "0" or "1" and go in as they are, without escaping. The elements for the two
// table options are left out, so a test sees what the program takes for them by default.
QByteArray Settings_With(const QByteArray &internet, const QByteArray &update)
{
    return "<Conf_Settings><lastlang><language>English</language></lastlang><lastinternet><enable_internet>" +
           internet + "</enable_internet><enable_update>" + update + "</enable_update></lastinternet></Conf_Settings>";
}

TEST(Options_Dialog, Size_Tabs_And_Texts)
{
    Program p;
    p.Start();
    TFSoftOptions &d = *p.options;
    EXPECT_EQ(d.size(), QSize(509, 373));
    // An equal minimum and maximum mean that the user cannot resize the dialog.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.windowTitle(), u"Software Options"_s);
    EXPECT_EQ(d.P_Title->Code_Label()->text(), u"KQ30417"_s);
    ASSERT_EQ(d.PC_Options->count(), 3);
    EXPECT_EQ(d.PC_Options->tabText(0), u"Language"_s);
    EXPECT_EQ(d.PC_Options->tabText(1), u"Connection Options"_s);
    EXPECT_EQ(d.PC_Options->tabText(2), u"Software Settings"_s);
    EXPECT_EQ(d.CB_Enable_Update->text(), u"Check Software Update at Start of Program"_s);
    EXPECT_EQ(d.Btn_Check_Update->text(), u"Check Available Update"_s);
    EXPECT_EQ(d.CB_Jump_Field_Tables->text(), u"Jump into next field in the tables by pressing the Enter Key"_s);
    // OK and Cancel at the bottom left.
    EXPECT_LT(d.Btn_OK->x(), d.Btn_Cancel->x());
    // 509 / 2 is 254 in whole numbers, so the right edge of Cancel, and with it OK, lies in the
    // left half.
    EXPECT_LT(d.Btn_Cancel->geometry().right(), 509 / 2);
    EXPECT_GT(d.Btn_OK->y(), d.PC_Options->geometry().bottom());
}

// Seven names at six to a page give two pages. The files are written in mixed order and case;
// sorted without regard to case they are a B C d E f on page 1 and g alone on page 2.
TEST(Options_Dialog, Seven_Languages_Make_Two_Pages)
{
    Program p;
    for (const char *name : {"g", "B", "a", "f", "E", "d", "C"})
        p.Language(QString::fromLatin1(name));
    p.folder.Write(u"LANGUAGE/a.bmp"_s, Tiny_Bitmap());
    p.Start();
    p.Open_Options([](TFSoftOptions &d) {
        // No tab has been chosen yet, so this also checks that the dialog opens on the languages.
        EXPECT_EQ(d.PC_Options->currentWidget(), d.TS_Language);
        EXPECT_EQ(d.L_Selected_Language->text(), u"Selected Language : English"_s);
        EXPECT_EQ(d.L_Page->text(), u"Page 1 / 2"_s);
        EXPECT_FALSE(d.Btn_Previous->isVisible());
        EXPECT_TRUE(d.Btn_Next->isVisible());
        const char *first_page[] = {"a", "B", "C", "d", "E", "f"};
        for (int j = 0; j < 6; ++j) {
            EXPECT_TRUE(d.Btn_Lang[j]->isVisible());
            EXPECT_EQ(d.Btn_Lang[j]->text(), QString::fromLatin1(first_page[j]));
        }
        // Slots 1 to 3 on the left from top to bottom, 4 to 6 on the right.
        EXPECT_EQ(d.Btn_Lang[1]->x(), d.Btn_Lang[0]->x());
        EXPECT_GT(d.Btn_Lang[1]->y(), d.Btn_Lang[0]->y());
        EXPECT_GT(d.Btn_Lang[3]->x(), d.Btn_Lang[0]->x());
        EXPECT_EQ(d.Btn_Lang[3]->y(), d.Btn_Lang[0]->y());
        // Its own flag, else none (no DefaultFlag.bmp here).
        EXPECT_FALSE(d.Btn_Lang[0]->icon().isNull());
        EXPECT_TRUE(d.Btn_Lang[1]->icon().isNull());

        QTest::mouseClick(d.Btn_Next, Qt::LeftButton);
        EXPECT_EQ(d.Show_Page, 2);
        EXPECT_EQ(d.L_Page->text(), u"Page 2 / 2"_s);
        EXPECT_TRUE(d.Btn_Previous->isVisible());
        EXPECT_FALSE(d.Btn_Next->isVisible());
        EXPECT_TRUE(d.Btn_Lang[0]->isVisible());
        EXPECT_EQ(d.Btn_Lang[0]->text(), u"g"_s);
        // Slots past the last language have to disappear, or page 2 would still offer B to f from
        // page 1.
        for (int j = 1; j < 6; ++j)
            EXPECT_FALSE(d.Btn_Lang[j]->isVisible());

        QTest::mouseClick(d.Btn_Previous, Qt::LeftButton);
        EXPECT_EQ(d.L_Page->text(), u"Page 1 / 2"_s);
    });
}

// Six is exactly one full page, the boundary at which a wrong division would add an empty second
// one.
TEST(Options_Dialog, Six_Languages_Make_One_Page_With_The_Default_Flag)
{
    Program p;
    for (const char *name : {"a", "b", "c", "d", "e", "f"})
        p.Language(QString::fromLatin1(name));
    // No language here has a bitmap of its own, so each icon must come from this file. It does not
    // count as a language: the page line stays at 1 / 1.
    p.folder.Write(u"LANGUAGE/DefaultFlag.bmp"_s, Tiny_Bitmap());
    p.Start();
    p.Open_Options([](TFSoftOptions &d) {
        EXPECT_EQ(d.L_Page->text(), u"Page 1 / 1"_s);
        EXPECT_FALSE(d.Btn_Previous->isVisible());
        EXPECT_FALSE(d.Btn_Next->isVisible());
        for (QToolButton *slot : d.Btn_Lang) {
            EXPECT_TRUE(slot->isVisible());
            EXPECT_FALSE(slot->icon().isNull());
        }
    });
}

// Two names are at play: Language_In_Use follows the preview inside the dialog, while
// Language_Name in the state changes on OK.
TEST(Options_Dialog, Choosing_A_Language_Switches_At_Once_And_Cancel_Keeps_The_Stored_One)
{
    Program p;
    // The ¶ marks keep spaces at the ends of a text. Texts 316 to 318 thus join to "Sprache von "
    // + "Deutsch" + " auf " + "Deutsch" + " umstellen?".
    p.Language(u"Deutsch"_s, "STR 13 = Optionen\nSTR 300 = Software-Optionen\nSTR 304 = ¶Sprache: ¶\n"
                             "STR 316 = ¶Sprache von ¶\nSTR 317 = ¶ auf ¶\nSTR 318 = ¶ umstellen?¶\n");
    p.Start();
    p.Open_Options([&](TFSoftOptions &d) {
        // No: nothing changes.
        p.boxes.Answer({false});
        QTest::mouseClick(d.Btn_Lang[0], Qt::LeftButton);
        EXPECT_EQ(p.boxes.Last(), u"Do you want to change the Language from English to Deutsch?"_s);
        EXPECT_EQ(d.windowTitle(), u"Software Options"_s);

        p.boxes.Answer({true});
        d.Btn_Lang[0]->setFocus();
        QTest::keyClick(d.Btn_Lang[0], Qt::Key_Space);
        // One question came from the mouse click and one from the Space key, so a key press must
        // not ask twice.
        EXPECT_EQ(p.boxes.shown.size(), 2u);
        EXPECT_EQ(d.Language_In_Use, u"Deutsch"_s);
        EXPECT_EQ(d.windowTitle(), u"Software-Optionen"_s);
        EXPECT_EQ(p.window->Button(Main_Button::Options)->toolTip(), u"Optionen"_s);
        EXPECT_EQ(d.L_Selected_Language->text(), u"Sprache: Deutsch"_s);
        EXPECT_EQ(p.state.Language_Name, u"English"_s);

        // The next question already speaks the new language.
        p.boxes.Answer({false});
        QTest::mouseClick(d.Btn_Lang[0], Qt::LeftButton);
        EXPECT_EQ(p.boxes.Last(), u"Sprache von Deutsch auf Deutsch umstellen?"_s);
        d.reject();
    });
    EXPECT_EQ(p.state.Language_Name, u"English"_s);
    // Cancel keeps the stored name, but the main window goes on showing the texts that were
    // previewed.
    EXPECT_EQ(p.window->Button(Main_Button::Options)->toolTip(), u"Optionen"_s);
    p.window->close();
    // The test wrote no settings file, so this value was saved by the program itself, from the
    // stored name and not from the preview.
    EXPECT_EQ(p.Stored("lastlang", "language"), u"English"_s);

    // OK makes it last.
    p.Open_Options([&](TFSoftOptions &d) {
        // A reopened dialog starts from the stored name, not from the language previewed last
        // time.
        EXPECT_EQ(d.Language_In_Use, u"English"_s);
        p.boxes.Answer({true});
        QTest::mouseClick(d.Btn_Lang[0], Qt::LeftButton);
        QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
    });
    EXPECT_EQ(p.state.Language_Name, u"Deutsch"_s);
    EXPECT_EQ(p.Stored("lastlang", "language"), u"Deutsch"_s);
}

TEST(Options_Dialog, A_Disabled_Update_Box_Keeps_Its_Check_And_Is_Stored)
{
    Program p(Settings_With("1", "1"));
    p.Start();
    // If the timer were not running here, finding it stopped after OK would prove nothing.
    ASSERT_TRUE(p.window->Timer_Update().isActive());
    p.Open_Options([](TFSoftOptions &d) {
        // Widgets on a tab at the back count as not visible, so the tab comes to the front before
        // visibility is checked.
        d.PC_Options->setCurrentWidget(d.TS_Connection);
        EXPECT_TRUE(d.CB_Enable_Update->isEnabled());
        EXPECT_TRUE(d.Btn_Check_Update->isEnabled());
        EXPECT_FALSE(d.LL_Result->isVisible());
        Click_Box(d.CB_Enable_Internet);
        EXPECT_FALSE(d.CB_Enable_Internet->isChecked());
        EXPECT_FALSE(d.CB_Enable_Update->isEnabled());
        EXPECT_TRUE(d.CB_Enable_Update->isChecked());
        EXPECT_FALSE(d.Btn_Check_Update->isEnabled());
        d.PC_Options->setCurrentWidget(d.TS_Software);
        Click_Box(d.CB_Auto_Size);
        QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
    });
    EXPECT_EQ(p.Stored("lastinternet", "enable_internet"), u"0"_s);
    EXPECT_EQ(p.Stored("lastinternet", "enable_update"), u"1"_s);
    // This option was neither in the settings nor clicked, so its default is written out as 0.
    EXPECT_EQ(p.Stored("lastinternet", "enable_jump_field_tables"), u"0"_s);
    EXPECT_EQ(p.Stored("lastinternet", "Double_Click_Auto_Size"), u"1"_s);
    // The timer needs both options: internet 0 with update 1 stops it.
    EXPECT_FALSE(p.window->Timer_Update().isActive());

    // Cancel changes none of them.
    p.Open_Options([](TFSoftOptions &d) {
        EXPECT_TRUE(d.CB_Enable_Update->isChecked());
        // This turns internet on while update is still checked, a pair that would start the timer
        // if Cancel let it through.
        Click_Box(d.CB_Enable_Internet);
        QTest::mouseClick(d.Btn_Cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(p.state.Enable_Internet);
    EXPECT_FALSE(p.window->Timer_Update().isActive());
}

TEST(Options_Dialog, Manual_Check_Shows_The_Answer_Without_Blocking)
{
    struct Case
    {
        QByteArray body;
        bool newer;
    };
    // The program's own version is 1.201, so 1.202 is newer and an equal number is not.
    for (const Case &c : {Case{"VER. 1.202", true}, Case{"VER. 1.201", false}}) {
        // Declared before the program, so the server outlives a query that may still be open.
        Local_Http_Server server(Local_Http_Server::Ok(c.body));
        // The check button is enabled only with both options on.
        Program p(Settings_With("1", "1"));
        p.Start();
        p.windows->Version_Check().Set_Server(Local_Version_Server(server));
        p.Open_Options([&](TFSoftOptions &d) {
            d.PC_Options->setCurrentWidget(d.TS_Connection);
            QTest::mouseClick(d.Btn_Check_Update, Qt::LeftButton);
            EXPECT_FALSE(d.Btn_Check_Update->isEnabled()); // one query at a time
            // Waiting here runs the event loop, which lets the reply arrive while the dialog stays
            // open.
            QTRY_VERIFY_WITH_TIMEOUT(d.LL_Result->isVisible(), 5000);
            EXPECT_TRUE(d.Btn_Check_Update->isEnabled());
            if (c.newer) {
                EXPECT_TRUE(d.LL_Result->text().contains(u"New Version Available. Click Here for more Details"_s));
                // The label holds a link in markup. Split at the quotes, part 1 is the address: <a
                // href="X"> gives X. The signal takes the place of a real click on the text.
                emit d.LL_Result->linkActivated(d.LL_Result->text().section(u'"', 1, 1));
                ASSERT_EQ(p.runner.Opened.size(), 1u);
                EXPECT_EQ(p.runner.Opened[0].path(), u"/Home/download/download.asp"_s);
                EXPECT_EQ(p.runner.Opened[0].fragment(), u"KR30417"_s);
            } else {
                EXPECT_EQ(d.LL_Result->text(), u"No Update Available"_s);
            }
            d.reject();
        });
        // Shown again: the result link is hidden.
        p.Open_Options([](TFSoftOptions &d) {
            // The tab is brought to the front again; otherwise the link would count as hidden
            // whatever its own state.
            d.PC_Options->setCurrentWidget(d.TS_Connection);
            EXPECT_FALSE(d.LL_Result->isVisible());
        });
    }
}

TEST(Update_Timer, A_Silent_Server_Never_Freezes_The_Window)
{
    Local_Http_Server newer(Local_Http_Server::Ok("VER. 1.202"));
    Program p(Settings_With("1", "1"));
    p.Start();
    p.windows->Version_Check().Set_Server(Local_Version_Server(newer));
    p.window->Timer_UpdateTimer();
    // isVisibleTo asks whether the label would show if the window did, so the window need not be
    // on screen.
    QTRY_VERIFY_WITH_TIMEOUT(p.window->LL_Update->isVisibleTo(p.window), 5000);
    EXPECT_TRUE(p.window->LL_Update->text().contains(u"New Version Available"_s));
    // 7200000 ms / 1000 / 3600 = 2 hours until the next tick.
    EXPECT_EQ(p.window->Timer_Update().interval(), 7200000);

    Local_Http_Server silent({}, true);
    p.windows->Version_Check().Set_Server(Local_Version_Server(silent, 300));
    QElapsedTimer clock;
    clock.start();
    p.window->Timer_UpdateTimer();
    EXPECT_LT(clock.elapsed(), 100); // the tick returns at once
    // The notice from the first server is still up at this point, so its going away shows that a
    // query without an answer clears an earlier result.
    QTRY_VERIFY_WITH_TIMEOUT(!p.window->LL_Update->isVisibleTo(p.window), 5000);
    EXPECT_FALSE(p.windows->Version_Check().Running());
}

TEST(Update_Timer, Closing_During_A_Query_Ends_It)
{
    Local_Http_Server silent({}, true);
    QElapsedTimer clock;
    {
        Program p(Settings_With("1", "1"));
        p.Start();
        p.windows->Version_Check().Set_Server(Local_Version_Server(silent, 10000));
        p.window->Timer_UpdateTimer();
        // The query must have reached the server before the program goes away, or the test would
        // close an idle one.
        QTRY_COMPARE_WITH_TIMEOUT(silent.Connections(), 1, 5000);
        clock.start();
    }
    // The clock started just before the closing brace, so this measures the destruction of the
    // program with its query open.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(About_Box, Fixed_Texts_And_Links_To_The_Home_Page)
{
    Program p;
    p.Start();
    // This answer accepts without showing the dialog, so the checks below work on a window that
    // was not on screen.
    p.runner.Answer = [](QDialog &) { return int(QDialog::Accepted); };
    p.window->Btn_Click(Main_Button::Information);
    EXPECT_EQ(int(p.runner.Shown.size()), 1);

    TFAbout &about = p.windows->About();
    EXPECT_EQ(about.size(), QSize(425, 148));
    EXPECT_EQ(about.windowTitle(), u"About..."_s);
    EXPECT_EQ(about.L_Software->text(), u"Software Tessera "_s);
    EXPECT_EQ(about.L_Description->text(), u"DALI / Modbus TCP Master - Converter"_s);
    EXPECT_EQ(about.L_Code_Caption->text(), u"Software Code : "_s);
    EXPECT_EQ(about.L_Code->text(), u"KQ30417"_s);
    EXPECT_EQ(about.L_Version_Caption->text(), u"Version :"_s);
    EXPECT_EQ(about.L_Version->text(), u"1.201"_s);
    EXPECT_EQ(about.L_Document_Caption->text(), u"Document Code :"_s);
    EXPECT_EQ(about.L_Document->text(), u"KT30417"_s);
    EXPECT_EQ(about.Img_Logo->size(), QSize(81, 81));
    EXPECT_EQ(about.Btn_OK->text(), u"OK"_s);
    // Plain isVisible would be false for each button of a hidden dialog, even for OK.
    EXPECT_FALSE(about.Btn_Cancel->isVisibleTo(&about));

    // The texts are not from the table: a language change leaves them.
    p.state.Texts.Set(12, u"Info"_s);
    p.window->Change_Language();
    EXPECT_EQ(about.L_Software->text(), u"Software Tessera "_s);

    // The logo and the web link lead to the same page, so two addresses are recorded and the loop
    // checks both alike.
    QTest::mouseClick(about.Img_Logo, Qt::LeftButton);
    emit about.LL_Web->linkActivated(about.LL_Web->text().section(u'"', 1, 1));
    ASSERT_EQ(p.runner.Opened.size(), 2u);
    for (const QUrl &url : p.runner.Opened) {
        EXPECT_EQ(url.path(), u"/HOME/default.asp"_s);
        EXPECT_EQ(url.query(), u"frompg=KQ30417"_s);
        EXPECT_EQ(url.host(), QStringLiteral(TESSERA_MAKER_HOST));
    }
}

} // namespace

namespace {

// The standard question buttons follow the language from Qt's own translations, back and forth.
TEST(Qt_Translations, Question_Buttons_Take_The_Active_Language)
{
    // Builds a new box on each call, because a standard button takes its text when it is created.
    // The & that marks the shortcut key is removed, so "&Yes" compares as "Yes".
    const auto yes_text = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        return QString(box.button(QMessageBox::Yes)->text()).remove(u'&');
    };
    ASSERT_TRUE(Apply_Qt_Translations(QStringLiteral("Deutsch")));
    EXPECT_EQ(yes_text(), QStringLiteral("Ja"));
    EXPECT_TRUE(Apply_Qt_Translations(QStringLiteral("English")));
    EXPECT_EQ(yes_text(), QStringLiteral("Yes"));
    // A lower-case name is accepted too. It also puts German back in place, so the next step shows
    // that an unknown language removes it.
    ASSERT_TRUE(Apply_Qt_Translations(QStringLiteral("deutsch")));
    EXPECT_FALSE(Apply_Qt_Translations(QStringLiteral("Klingon"))); // no translation: Qt's English
    EXPECT_EQ(yes_text(), QStringLiteral("Yes"));
    EXPECT_EQ(Qt_Language_Code(QStringLiteral("Français")), QStringLiteral("fr"));
}

} // namespace
