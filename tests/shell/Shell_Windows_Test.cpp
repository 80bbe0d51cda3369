/*
 * Drives the shell's main window and its dialogs against a temporary program folder and checks
 * what the user would see and what ends up on disk. The Program fixture builds the whole set of
 * windows, while New_Dialog and Open_Dialog set up one dialog with just the state it needs.
 * Message boxes, modal dialogs and opened links go to recording doubles, so a test scripts the
 * user's answer first, triggers a button or key, and then reads the records. UI texts are replaced
 * by markers, so an expected "T18" means text number 18 whatever the language. Folders and
 * settings that a start should find must exist before Start is called.
 */
#include "common/Title_Panel.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UReport.h"
#include "shell/USave_As.h"
#include "shell/UTesseraeFirmWare.h"
#include "shell/Program_Windows.h"
#include "common/Window_Runner.h"

#include "image/Compile_And_Write_Image.h"
#include "image/Image_Compiler.h"
#include "shell/Configurations.h"
#include "shell/Shell_Start.h"

#include "Fake_Clock.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"
#include "Test_Texts.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program as main builds it, in a temporary program folder.
struct Program
{
    // The settings have to be on disk before Start, because the windows are built there from the
    // folder. Empty settings write no file at all, which gives the state of a first start. Tests
    // use the gap between construction and Start to add project folders.
    explicit Program(const QByteArray &settings = {})
    {
        if (!settings.isEmpty())
            folder.Write(QStringLiteral("Tessera.xml"), settings);
    }

    void Start()
    {
        // The windows receive the fixture's own state and doubles, so a test can change the state
        // or script an answer afterwards and the windows work with it.
        windows = std::make_unique<Program_Windows>(state, boxes, runner, clock, folder.Path());
        window = &windows->Main();
        new_project = &windows->New_Project();
        open_conf = &windows->Open_Configuration();
        // The markers are put in after the windows exist, so the widgets need Change_Language to
        // take them over. Without that call the checks for "T9" and the like would compare against
        // the texts from construction.
        Mark_Texts(state.Texts);
        window->Change_Language();
    }

    QString Line_1() const { return window->L_Begin_Line_1->text(); }
    QString Line_2() const { return window->L_Begin_Line_2->text(); }
    QString Projects() const { return folder.File(QStringLiteral("PROJECTS")); }

    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    Recording_Runner runner;
    // Declared after the state and the doubles, so it is destroyed before them and the windows
    // never outlive what they were built with.
    std::unique_ptr<Program_Windows> windows;
    // These three pointers are borrowed from the windows object and stay null until Start has run.
    TFTesseraeFirmWare *window = nullptr;
    TFNew_Project *new_project = nullptr;
    TFOpenConf *open_conf = nullptr;
};

// The project name goes into the XML as given, so a caller with markup characters has to escape
// them first. Both options default to "0", which keeps the version check timer out of tests that
// don't ask for it.
QByteArray Settings_Naming(const QByteArray &project, const QByteArray &internet = "0", const QByteArray &update = "0")
{
    return Settings_Xml{.Project = project, .Internet = internet, .Update = update}.Bytes();
}

// The buttons that need an active configuration. Without one, each must answer with text 18 and do
// nothing else.
const Main_Button Page_Buttons[] = {Main_Button::Set_Communication, Main_Button::DALI_Access, Main_Button::Set_Access,
                                    Main_Button::Update_Device,     Main_Button::Report,      Main_Button::Save_As};

TEST(Main_Window, Layout_Follows_The_Table)
{
    Program p;
    p.Start();
    TFTesseraeFirmWare &w = *p.window;
    EXPECT_EQ(w.size(), QSize(694, 440));
    // Equal minimum and maximum sizes are what make the window fixed, which goes with the missing
    // maximize button below.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmor - Configurator KQ30417 - DALI / Modbus TCP Master "));
    EXPECT_EQ(w.P_Title->Code_Label()->text(), QStringLiteral("KQ30417"));
    EXPECT_EQ(w.P_Title->Code_Label()->pos(), QPoint(16, 8));
    EXPECT_EQ(w.P_Title->Description(), QStringLiteral("DALI / Modbus TCP Master - Converter"));
    EXPECT_EQ(w.P_Title->Description_Label()->pos(), QPoint(16, 42));

    struct Place
    {
        Main_Button button;
        QRect geometry;
        QString caption;
        QString hint;
    };
    // The first three buttons have an empty caption and are known by their hint alone. That is
    // also why the trace below names a place by its hint and not by its caption.
    const Place places[] = {
        {Main_Button::Information, {516, 8, 50, 50}, {}, u"T12"_s},
        {Main_Button::Options, {574, 8, 50, 50}, {}, u"T13"_s},
        {Main_Button::Close, {632, 8, 50, 50}, {}, u"T14"_s},
        {Main_Button::New, {80, 112, 170, 36}, u"T15"_s, u"T22"_s},
        {Main_Button::Open, {258, 112, 170, 36}, u"T16"_s, u"T23"_s},
        {Main_Button::Set_Communication, {80, 156, 170, 36}, u"T20"_s, u"T24"_s},
        {Main_Button::DALI_Access, {80, 200, 170, 36}, u"T21"_s, u"T25"_s},
        {Main_Button::Set_Access, {80, 244, 170, 36}, u"T29"_s, u"T30"_s},
        {Main_Button::Update_Device, {80, 288, 170, 36}, u"T17"_s, u"T26"_s},
        {Main_Button::Save_As, {436, 112, 170, 36}, u"T1580"_s, u"T1581"_s},
        {Main_Button::Report, {436, 288, 120, 36}, u"T1530"_s, u"T1531"_s},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.hint.toStdString());
        QPushButton *button = w.Button(place.button);
        EXPECT_EQ(button->geometry(), place.geometry);
        EXPECT_EQ(button->text(), place.caption);
        EXPECT_EQ(button->toolTip(), place.hint);
        // The focus policy is a set of flags, so it is masked: a button that also takes focus by
        // click passes, one that Tab would skip fails.
        EXPECT_EQ(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    }

    EXPECT_EQ(w.L_Begin->text(), QStringLiteral("T0"));
    EXPECT_EQ(w.L_Begin->pos(), QPoint(16, 84));
    // The five step labels keep the 44 pixel pitch of the button rows and sit 16 below each row's
    // top: label 0 at 128 beside the button at 112, label 4 at 128 + 176 = 304 beside the one at
    // 288.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.L_Step[i]->text(), QStringLiteral("T%1").arg(i + 1));
        EXPECT_EQ(w.L_Step[i]->pos(), QPoint(16, 128 + 44 * i));
    }
    EXPECT_EQ(w.P_Begin->geometry(), QRect(80, 70, 348, 36));
    EXPECT_EQ(w.L_Begin_Line_1->pos(), QPoint(87, 75));
    EXPECT_EQ(w.L_Begin_Line_2->pos(), QPoint(87, 88));
    EXPECT_EQ(w.LL_Update->pos(), QPoint(208, 19));
    // The window was never shown, so isVisible would be false for every child. isVisibleTo asks
    // whether the link would appear once the window does.
    EXPECT_FALSE(w.LL_Update->isVisibleTo(&w));
    EXPECT_EQ(w.LL_Web->pos(), QPoint(565, 304));
    EXPECT_EQ(w.L_Footer->geometry(), QRect(10, 339, 674, 1));
}

TEST(Main_Window, First_Start_Creates_The_Folders_And_Close_Writes_The_Defaults)
{
    Program p;
    p.Start();
    for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(p.folder.File(QString::fromLatin1(name))).isDir()) << name;
    EXPECT_EQ(p.Line_1(), QStringLiteral("T9"));
    EXPECT_EQ(p.Line_2(), QStringLiteral("T10"));
    // A first start has both the internet and the update option off, so no version check may be
    // pending.
    EXPECT_FALSE(p.window->Timer_Update().isActive());

    p.window->show();
    EXPECT_TRUE(p.window->close());
    EXPECT_TRUE(p.boxes.Nothing_Shown());

    // The file is read back with a plain XML parser and not through the program's own loader, so
    // the element names and nesting are checked as they are stored.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.folder.File(QStringLiteral("Tessera.xml")).toLocal8Bit().constData()));
    const pugi::xml_node root = doc.first_child();
    EXPECT_STREQ(root.name(), "Conf_Settings");
    // child_value gives an empty string for a missing element as well, so this accepts either an
    // empty name or none.
    EXPECT_STREQ(root.child("lastproj").child_value("projectname"), "");
    EXPECT_STREQ(root.child("lastipadd").child_value("ipaddress"), "192.168.2.205");
    EXPECT_STREQ(root.child("lastlang").child_value("language"), "English");
    for (const char *flag : {"enable_internet", "enable_update", "enable_jump_field_tables", "Double_Click_Auto_Size"})
        EXPECT_STREQ(root.child("lastinternet").child_value(flag), "0") << flag;
}

TEST(Main_Window, A_Settings_File_That_Cannot_Be_Written_Is_Reported)
{
    Program p;
    p.Start();
    // A folder in the file's place makes every write fail.
    QDir().mkpath(p.folder.File(QStringLiteral("Tessera.xml/x")));
    p.window->show();
    p.window->Btn_Click(Main_Button::Close);
    // The failed write must not hold the window open: it closes, and exactly one error box tells
    // the user.
    EXPECT_FALSE(p.window->isVisible());
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_FALSE(p.boxes.Last().isEmpty());
}

TEST(Main_Window, Page_Steps_Without_A_Configuration_Show_Text_18_Only)
{
    Program p;
    p.Start();
    // Counting hooks take the place of the real actions. The count must stay at zero, which shows
    // that the check for a configuration comes before the action is called.
    int hooks = 0;
    for (Main_Button button : Page_Buttons)
        p.window->Set_Action(button, [&hooks] { ++hooks; });
    for (Main_Button button : Page_Buttons) {
        // Cleared in each round, so the comparison below means exactly one box per button and not
        // a growing list.
        p.boxes.Clear();
        p.window->Btn_Click(button);
        EXPECT_EQ(p.boxes.Texts(), QStringList{QStringLiteral("T18")});
        EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    }
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(int(p.runner.Shown.size()), 0);
    // Nothing may be created on the way either: the projects folder that the start made is still
    // empty.
    EXPECT_TRUE(QDir(p.Projects()).isEmpty());
}

TEST(Main_Window, A_Deleted_Remembered_Configuration_Is_Not_Active)
{
    // The settings name a configuration, but no folder of that name is created, as if it had been
    // deleted between two runs.
    Program p(Settings_Naming("Gone"));
    p.Start();
    EXPECT_FALSE(p.state.Has_Project());
    EXPECT_EQ(p.Line_1(), QStringLiteral("T9"));
    EXPECT_EQ(p.Line_2(), QStringLiteral("T10"));
    p.window->Btn_Click(Main_Button::DALI_Access);
    EXPECT_EQ(p.boxes.Texts(), QStringList{QStringLiteral("T18")});

    // Closing writes the settings again, and the stale name must not survive into the next start.
    p.window->close();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.folder.File(QStringLiteral("Tessera.xml")).toLocal8Bit().constData()));
    EXPECT_STREQ(doc.first_child().child("lastproj").child_value("projectname"), "");
}

TEST(Main_Window, Remembered_Configuration_Opens_Its_Pages)
{
    Program p(Settings_Naming("Plant A"));
    // The folder is created before Start, since a remembered name counts only when its folder is
    // there. This one line is the difference from the test with the deleted configuration.
    QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/Plant A")));
    p.Start();
    ASSERT_TRUE(p.state.Has_Project());
    EXPECT_EQ(p.Line_1(), QStringLiteral("T11"));
    EXPECT_EQ(p.Line_2(), QStringLiteral("Plant A"));

    // Recording the buttons in a list, not just a count, also catches an action that is wired to
    // the wrong button.
    std::vector<Main_Button> called;
    p.window->Set_Action(Main_Button::Set_Communication, [&] { called.push_back(Main_Button::Set_Communication); });
    p.window->Set_Action(Main_Button::DALI_Access, [&] { called.push_back(Main_Button::DALI_Access); });
    p.window->Set_Action(Main_Button::Set_Access, [&] { called.push_back(Main_Button::Set_Access); });
    for (Main_Button button : {Main_Button::Set_Communication, Main_Button::DALI_Access, Main_Button::Set_Access})
        p.window->Btn_Click(button);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas into separate macro arguments.
    EXPECT_EQ(called, (std::vector<Main_Button>{Main_Button::Set_Communication, Main_Button::DALI_Access,
                                                Main_Button::Set_Access}));
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Main_Window, The_Configuration_Name_Is_Shown_As_Typed)
{
    // Legal folder names that a label would otherwise take for markup.
    for (const char *name : {"Hall <B> north", "a &lt; b"}) {
        SCOPED_TRACE(name);
        // The name is escaped for the XML and must come back as typed. "Hall <B> north" is stored
        // as "Hall &lt;B&gt; north", and "a &lt; b" as "a &amp;lt; b", so reading the file undoes
        // exactly one level.
        Program p(Settings_Naming(QString::fromUtf8(name).toHtmlEscaped().toUtf8()));
        QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/") + QString::fromUtf8(name)));
        p.Start();
        ASSERT_TRUE(p.state.Has_Project());
        QLabel &line = *p.window->L_Begin_Line_2;
        EXPECT_EQ(line.text(), QString::fromUtf8(name));
        // Read as markup, part of the name would vanish and the line would come out narrower.
        EXPECT_GE(line.sizeHint().width(), line.fontMetrics().horizontalAdvance(QString::fromUtf8(name)));
    }
}

// Runs the button once with an empty configuration, which compiles from defaults, and once with a
// Modbus row that has no Slave_ID. Only the first may write an image and go on to the dialog; the
// second must stop at the list of problems.
TEST(Main_Window, Update_Device_Opens_The_Dialog_Only_When_The_Image_Was_Written)
{
    struct Case
    {
        const char *name;
        QByteArray modbus; // ModbusTCPM_SetAccess.xml, none when empty
        bool written;
    };
    const Case cases[] = {
        {"no files: every default compiles", {}, true},
        {"a rule without its Slave_ID stops the compilation",
         "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row Enable=\"Y\" Mnemonic=\"x\"/></Modbus_Read>"
         "<Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Program p(Settings_Naming("Plant A"));
        // The project folder is made by hand here, so its bin subfolder has to be added too, as
        // the new-configuration dialog would do it.
        QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/Plant A/bin")));
        if (!c.modbus.isEmpty())
            p.folder.Write(QStringLiteral("PROJECTS/Plant A/ModbusTCPM_SetAccess.xml"), c.modbus);
        p.Start();
        ASSERT_TRUE(p.state.Has_Project());

        int dialogs = 0;
        // This action replaces the real dialog. Looking for the file inside it checks the order of
        // the two steps, which a check after the click could not tell.
        p.window->Set_Action(Main_Button::Update_Device, [&] {
            ++dialogs;
            EXPECT_TRUE(QFileInfo::exists(p.state.Image_File())); // written before the dialog opens
        });
        p.window->Btn_Click(Main_Button::Update_Device);
        EXPECT_EQ(dialogs, c.written ? 1 : 0);
        // The image must also be absent after a refused compile, so a later update can't pick up a
        // half-finished or unwanted file.
        EXPECT_EQ(QFileInfo::exists(p.state.Image_File()), c.written);
        if (c.written) {
            EXPECT_TRUE(p.boxes.Nothing_Shown());
        } else {
            // The check before the compile shows every problem in the list, not a single box.
            EXPECT_TRUE(p.boxes.Nothing_Shown());
            // The list is a dialog run through the runner, so it turns up in its record and not
            // among the message boxes.
            ASSERT_EQ(p.runner.Shown.size(), 1u);
            EXPECT_EQ(p.runner.Shown[0], &p.windows->Problems_List());
            const QList<Problem_List_Row> &rows = p.windows->Problems_List().Rows();
            // Any matching row is enough, because the check may list other problems besides this
            // one. The only row in the file is expected as number 1, so rows are counted from one.
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Problem_List_Row &row) {
                return row.Severity == Problem_List_Row::Level::Error &&
                       row.Target.File == QStringLiteral("ModbusTCPM_SetAccess.xml") && row.Target.Row == 1;
            }));
        }
    }
}

TEST(Main_Window, New_Configuration_Makes_It_Active)
{
    Program p;
    p.Start();
    // Stands in for the user while the modal dialog would run: the runner hands over the dialog,
    // and the returned number is taken as its result.
    p.runner.Answer = [&](QDialog &dialog) {
        EXPECT_EQ(&dialog, p.new_project);
        // The dialog is never really shown here, so its show handler is called by hand. It has to
        // come before the name is set, because a showing empties the field.
        p.new_project->FormShow();
        p.new_project->E_Name->setText(QStringLiteral("Plant A"));
        p.new_project->Btn_OKClick();
        // Passing on the dialog's own result keeps the test honest: if OK were refused, the main
        // window would see a rejection and the checks below would fail.
        return p.new_project->result();
    };
    p.window->Btn_Click(Main_Button::New);
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    // OK has created the configuration's folder together with its bin subfolder.
    EXPECT_TRUE(QFileInfo(p.folder.File(QStringLiteral("PROJECTS/Plant A/bin"))).isDir());
    EXPECT_EQ(p.Line_1(), QStringLiteral("T11"));
    EXPECT_EQ(p.Line_2(), QStringLiteral("Plant A"));

    // Now the page steps are open.
    int pages = 0;
    p.window->Set_Action(Main_Button::Set_Communication, [&] { ++pages; });
    p.window->Btn_Click(Main_Button::Set_Communication);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(p.boxes.Nothing_Shown());

    // Closing stores the new configuration as the last one, so that the next start can open it
    // again.
    p.window->close();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.folder.File(QStringLiteral("Tessera.xml")).toLocal8Bit().constData()));
    EXPECT_STREQ(doc.first_child().child("lastproj").child_value("projectname"), "Plant A");
}

TEST(Main_Window, Cancel_Changes_Nothing)
{
    Program p;
    QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/A")));
    p.Start();
    // The user picks an entry, then cancels.
    p.runner.Answer = [&](QDialog &dialog) {
        if (&dialog == p.open_conf)
            p.open_conf->FormShow();
        else
            p.new_project->E_Name->setText(QStringLiteral("Typed"));
        return int(QDialog::Rejected);
    };
    p.window->Btn_Click(Main_Button::New);
    p.window->Btn_Click(Main_Button::Open);
    EXPECT_EQ(int(p.runner.Shown.size()), 2);
    EXPECT_FALSE(p.state.Has_Project());
    EXPECT_EQ(p.state.Project_Name, QString());
    EXPECT_EQ(p.Line_1(), QStringLiteral("T9"));
    // The listing still holds just "A", so the name typed before the cancel has left no folder
    // behind.
    EXPECT_EQ(QDir(p.Projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Main_Window, Open_Configuration_Activates_The_Chosen_Name)
{
    Program p;
    for (const char *name : {"A", "B", "c"})
        QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/") + QString::fromLatin1(name)));
    p.Start();
    p.runner.Answer = [&](QDialog &) {
        p.open_conf->FormShow();
        // The entry is looked up by its text, since the position of "c" among "A" and "B" depends
        // on how the folder is sorted. value(0) gives null when nothing is found, where indexing
        // would assert.
        const QList<QListWidgetItem *> found = p.open_conf->LB_Conf->findItems(QStringLiteral("c"), Qt::MatchExactly);
        p.open_conf->LB_Conf->setCurrentItem(found.value(0));
        return int(QDialog::Accepted);
    };
    p.window->Btn_Click(Main_Button::Open);
    EXPECT_EQ(p.state.Project_Name, QStringLiteral("c"));
    EXPECT_EQ(p.state.Project_Folder, p.folder.File(QStringLiteral("PROJECTS/c")));
    // Activating a name must also move the paths of the configuration's files, or the pages would
    // go on working on the previous one.
    EXPECT_EQ(p.state.Files.ModbusTCPM_SetAccess, p.folder.File(QStringLiteral("PROJECTS/c/ModbusTCPM_SetAccess.xml")));
    EXPECT_EQ(p.Line_1(), QStringLiteral("T11"));
    EXPECT_EQ(p.Line_2(), QStringLiteral("c"));

    // OK on an empty list with nothing chosen before leaves none active.
    Program empty;
    // No configuration folder was made, so the list is empty and Accepted comes back without a
    // name to activate.
    empty.Start();
    empty.runner.Answer = [&](QDialog &) {
        empty.open_conf->FormShow();
        return int(QDialog::Accepted);
    };
    empty.window->Btn_Click(Main_Button::Open);
    EXPECT_FALSE(empty.state.Has_Project());
    EXPECT_EQ(empty.Line_1(), QStringLiteral("T9"));
    EXPECT_EQ(empty.Line_2(), QStringLiteral("T10"));
}

TEST(Main_Window, Change_Language_Applies_The_Dialogs_In_Their_Order)
{
    Program p;
    p.Start();
    std::vector<int> order;
    // Applied in the order of registration, after the dialogs Program_Windows registered.
    for (int dialog : {1, 2, 3})
        p.window->Register_Dialog([&order, dialog] { order.push_back(dialog); });
    // One text each from the main window, the new dialog and the open dialog. All three must show
    // the change after a single Change_Language.
    p.state.Texts.Set(15, QStringLiteral("Neu"));
    p.state.Texts.Set(100, QStringLiteral("Neue Konfiguration"));
    p.state.Texts.Set(202, QStringLiteral("Liste"));
    p.window->Change_Language();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.window->Button(Main_Button::New)->text(), QStringLiteral("Neu"));
    EXPECT_EQ(p.new_project->windowTitle(), QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(p.open_conf->L_List->text(), QStringLiteral("Liste"));
}

TEST(Main_Window, Version_Check_Timer_Follows_Both_Options)
{
    // An empty project name with both options on: the timer depends on the options alone and not
    // on a configuration.
    Program p(Settings_Naming("", "1", "1"));
    p.Start();
    QTimer &timer = p.window->Timer_Update();
    ASSERT_TRUE(p.state.Enable_Internet && p.state.Enable_Update); // read from the settings file
    EXPECT_TRUE(timer.isActive());
    // The first check is due one minute after the start, 60000 ms.
    EXPECT_EQ(timer.interval(), 60000);

    // Goes through all four combinations, and only on with on may run the timer. The last round is
    // that one, so the timer is active again for the steps that follow.
    for (bool internet : {false, true}) {
        for (bool update : {false, true}) {
            p.state.Enable_Internet = internet;
            p.state.Enable_Update = update;
            p.window->Apply_Timer_Rule();
            EXPECT_EQ(timer.isActive(), internet && update);
        }
    }

    int checks = 0;
    bool newer = true;
    // The check is replaced by one that counts and reports what the flag says. The flag is
    // captured by reference, so changing it further down changes the next answer.
    p.window->Set_Version_Check([&] {
        ++checks;
        p.window->Show_Update_Link(newer);
    });
    // The timeout handler is called directly, which avoids waiting a minute for the timer.
    p.window->Timer_UpdateTimer();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(p.window->LL_Update->isVisibleTo(p.window));
    EXPECT_TRUE(p.window->LL_Update->text().contains(QStringLiteral("T19")));
    EXPECT_TRUE(timer.isActive());
    // After the first check the interval grows from one minute to 7200000 ms, which is two hours.
    EXPECT_EQ(timer.interval(), 7200000);

    // The link opens the download page in the browser.
    emit p.window->LL_Update->linkActivated(p.window->LL_Update->text().section(u'"', 1, 1));
    ASSERT_EQ(p.runner.Opened.size(), 1u);
    EXPECT_EQ(p.runner.Opened[0].path(), QStringLiteral("/Home/download/download.asp"));
    EXPECT_EQ(p.runner.Opened[0].fragment(), QStringLiteral("KR30417"));

    newer = false;
    p.window->Timer_UpdateTimer();
    EXPECT_FALSE(p.window->LL_Update->isVisibleTo(p.window));
    EXPECT_EQ(timer.interval(), 7200000);

    // Switched off and on again, it keeps the two-hour interval.
    p.state.Enable_Update = false;
    p.window->Apply_Timer_Rule();
    EXPECT_FALSE(timer.isActive());
    p.state.Enable_Update = true;
    p.window->Apply_Timer_Rule();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 7200000);

    // No check installed counts as no newer version.
    p.window->Set_Version_Check(nullptr);
    // The link is made visible first, otherwise the check below would pass because it was already
    // hidden by the previous run.
    p.window->LL_Update->show();
    p.window->Timer_UpdateTimer();
    EXPECT_FALSE(p.window->LL_Update->isVisibleTo(p.window));
}

TEST(Main_Window, Options_Confirmed_Saves_And_Sets_The_Timer)
{
    Program p;
    p.Start();
    // The action plays the options dialog: it edits the state as the user would, then reports the
    // confirmation. Options_Confirmed is what saves the settings and applies the timer rule.
    p.window->Set_Action(Main_Button::Options, [&] {
        p.state.Enable_Internet = p.state.Enable_Update = true;
        p.state.Last_IP_Address = QStringLiteral("10.9.8.7");
        p.window->Options_Confirmed();
    });
    p.window->Btn_Click(Main_Button::Options);
    EXPECT_TRUE(p.window->Timer_Update().isActive());
    EXPECT_EQ(p.window->Timer_Update().interval(), 60000);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.folder.File(QStringLiteral("Tessera.xml")).toLocal8Bit().constData()));
    EXPECT_STREQ(doc.first_child().child("lastipadd").child_value("ipaddress"), "10.9.8.7");

    // Cancelled options touch neither.
    QFile::remove(p.folder.File(QStringLiteral("Tessera.xml")));
    p.window->Set_Action(Main_Button::Options, [&] { p.state.Enable_Update = false; });
    p.window->Btn_Click(Main_Button::Options);
    // The timer still runs although the option in the state is now off, because the rule is
    // applied on confirmation and not when the state changes.
    EXPECT_TRUE(p.window->Timer_Update().isActive());
    EXPECT_FALSE(QFileInfo::exists(p.folder.File(QStringLiteral("Tessera.xml"))));
}

TEST(Main_Window, Web_Link_Opens_The_Home_Page)
{
    Program p;
    p.Start();
    const QString text = p.window->LL_Web->text();
    // The address is taken from between the first two quotes of the label's markup, as with the
    // update link.
    emit p.window->LL_Web->linkActivated(text.section(u'"', 1, 1));
    ASSERT_EQ(p.runner.Opened.size(), 1u);
    EXPECT_EQ(p.runner.Opened[0].path(), QStringLiteral("/HOME/default.asp"));
    EXPECT_EQ(p.runner.Opened[0].query(), QStringLiteral("frompg=KQ30417"));
    // The host that gets opened must also appear in the link's own text, so no address has to be
    // repeated here.
    EXPECT_TRUE(text.contains(p.runner.Opened[0].host()));
}

TEST(Main_Window, Every_Button_Works_From_The_Keyboard)
{
    Program p;
    p.Start();
    p.window->show();
    // Without an active window there is no focus widget, and the key clicks below would go to a
    // null pointer. Hence the wait with ASSERT before going on.
    QApplication::setActiveWindow(p.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.window));

    // Tab visits every button once.
    std::set<QWidget *> visited;
    p.window->Button(Main_Button::New)->setFocus();
    // Twenty presses are more than the buttons checked here, which leaves room for other widgets
    // in the tab order. After the last widget the focus wraps around, and the set ignores repeated
    // visits.
    for (int i = 0; i < 20; ++i) {
        visited.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const Main_Button all[] = {Main_Button::New,         Main_Button::Open,       Main_Button::Close,
                               Main_Button::Information, Main_Button::Options,    Main_Button::Set_Communication,
                               Main_Button::DALI_Access, Main_Button::Set_Access, Main_Button::Update_Device};
    for (Main_Button button : all)
        EXPECT_TRUE(visited.count(p.window->Button(button))) << static_cast<int>(button);

    // Space, Return and the keypad's Enter must each act as one click. No configuration is active,
    // so a click on this button shows as a single text 18, and a key handled twice would show two.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        p.boxes.Clear();
        QPushButton *button = p.window->Button(Main_Button::Set_Access);
        button->setFocus();
        QTest::keyClick(button, key);
        EXPECT_EQ(p.boxes.Texts(), QStringList{QStringLiteral("T18")}) << key;
    }
    int about = 0;
    p.window->Set_Action(Main_Button::Information, [&] { ++about; });
    // Information works without a configuration, so here the action itself must run.
    QTest::keyClick(p.window->Button(Main_Button::Information), Qt::Key_Return);
    EXPECT_EQ(about, 1);
}

// The new-configuration dialog on its own.
struct New_Dialog
{
    New_Dialog()
    {
        // The main window, which creates the folders at its start, is not part of this fixture.
        // The paths are set first because the projects folder is derived from them, and then it is
        // created by hand.
        state.Set_Folders(folder.Path());
        QDir().mkdir(state.Projects_Folder);
        Mark_Texts(state.Texts);
        dialog = std::make_unique<TFNew_Project>(Program_Windows::Context_Of(state, boxes, clock), state);
    }
    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    // Last member, so the dialog goes away before the state and the boxes it works with.
    std::unique_ptr<TFNew_Project> dialog;
};

TEST(New_Configuration_Dialog, Texts_Size_And_Panel)
{
    New_Dialog d;
    // Called by hand, since no main window is there to apply the texts.
    d.dialog->Set_Lang();
    // Taller than the bare name dialog by the choice of a configuration to start from.
    EXPECT_EQ(d.dialog->size(), QSize(331, 222));
    EXPECT_EQ(d.dialog->minimumSize(), d.dialog->maximumSize());
    EXPECT_FALSE(d.dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(d.dialog->windowTitle(), QStringLiteral("T100"));
    EXPECT_EQ(d.dialog->P_Title->Description(), QStringLiteral("T101"));
    EXPECT_EQ(d.dialog->P_Title->Code_Label()->text(), QStringLiteral("KQ30417"));
    EXPECT_EQ(d.dialog->L_Name->text(), QStringLiteral("T102"));
    EXPECT_EQ(d.dialog->Btn_OK->text(), QStringLiteral("T103"));
    EXPECT_EQ(d.dialog->Btn_Cancel->text(), QStringLiteral("T104"));
    EXPECT_EQ(d.dialog->E_Name->toolTip(), QStringLiteral("T108"));
    EXPECT_EQ(d.dialog->Btn_OK->toolTip(), QStringLiteral("T109"));
    EXPECT_EQ(d.dialog->Btn_Cancel->toolTip(), QStringLiteral("T110"));
    EXPECT_EQ(d.dialog->C_From->text(), QStringLiteral("T1584"));
    EXPECT_EQ(d.dialog->CB_From->toolTip(), QStringLiteral("T1585"));
}

TEST(New_Configuration_Dialog, Errors_Keep_It_Open_With_The_Name_As_Typed)
{
    New_Dialog d;
    QDir().mkdir(Path_Join(d.state.Projects_Folder, QStringLiteral("Plant A")));
    // Each kind of refusal has its own text: 107 for an empty name, 106 for one that is taken, 105
    // for one that can't be a folder name. ".." belongs to the last kind because it would point to
    // the parent folder.
    const struct
    {
        const char *name;
        const char *text;
    } cases[] = {{"", "T107"}, {"Plant A", "T106"}, {"a/b", "T105"}, {"..", "T105"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        d.boxes.Clear();
        // Set back before each case, so that Rejected afterwards means this click did not accept
        // the dialog.
        d.dialog->setResult(QDialog::Rejected);
        d.dialog->E_Name->setText(QString::fromUtf8(c.name));
        QTest::mouseClick(d.dialog->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(d.boxes.Texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(d.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
        EXPECT_EQ(d.dialog->result(), QDialog::Rejected);
        EXPECT_EQ(d.dialog->E_Name->text(), QString::fromUtf8(c.name));
        EXPECT_FALSE(d.state.Has_Project());
    }
}

TEST(New_Configuration_Dialog, Enter_In_The_Name_Field_Creates_Once)
{
    New_Dialog d;
    int accepted = 0;
    // Counts the signal as well as the result, because a dialog accepted twice would still return
    // the same result.
    QObject::connect(d.dialog.get(), &QDialog::accepted, [&] { ++accepted; });
    // Shown for real: showing empties the field, Enter confirms.
    d.dialog->E_Name->setText(QStringLiteral("left over"));
    // exec blocks until the dialog closes, so the keystrokes are queued and run inside its event
    // loop. By then the dialog has been shown and its field emptied.
    QTimer::singleShot(0, d.dialog.get(), [&] {
        EXPECT_EQ(d.dialog->E_Name->text(), QString());
        QTest::keyClick(d.dialog->E_Name, Qt::Key_Return); // refused once, not once per handler
        EXPECT_EQ(d.boxes.Texts(), QStringList{QStringLiteral("T107")});
        // Drops the expected refusal, so the check after exec sees only boxes from the second
        // Enter.
        d.boxes.Clear();
        QTest::keyClicks(d.dialog->E_Name, QStringLiteral("Plant A"));
        QTest::keyClick(d.dialog->E_Name, Qt::Key_Return);
    });
    // If Enter failed to close the dialog, this ends exec with Rejected after five seconds and the
    // test fails at the next line. With the dialog as context, the timer does nothing once the
    // dialog is destroyed.
    QTimer::singleShot(5000, d.dialog.get(), [&] { d.dialog->reject(); }); // never hang
    EXPECT_EQ(d.dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(d.boxes.Nothing_Shown()); // a second OK would have found the folder
    EXPECT_EQ(d.state.Project_Name, QStringLiteral("Plant A"));
}

// A new configuration started from an existing one: its files, and so its image.
TEST(New_Configuration_Dialog, Starting_From_An_Existing_One_Copies_Its_Files)
{
    New_Dialog d;
    const QString office = Path_Join(d.state.Projects_Folder, QStringLiteral("Office"));
    QDir().mkpath(office);
    // A second folder, so that the list has two entries and the choice of "Office" below is a real
    // one.
    QDir().mkpath(Path_Join(d.state.Projects_Folder, QStringLiteral("Empty")));
    // The macro is a string literal that the compiler joins with the folder name behind it. The
    // copies are asserted, because a missing example would make the comparison of images
    // meaningless.
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                                office + u'/' + QLatin1String(name)));
    d.dialog->show();
    // The list is filled as soon as the dialog is shown, but it stays disabled until the check box
    // asks for a configuration to start from.
    EXPECT_FALSE(d.dialog->CB_From->isEnabled());
    EXPECT_EQ(d.dialog->CB_From->count(), 2);
    d.dialog->C_From->setChecked(true);
    EXPECT_TRUE(d.dialog->CB_From->isEnabled());
    d.dialog->CB_From->setCurrentText(QStringLiteral("Office"));
    d.dialog->E_Name->setText(QStringLiteral("Office 2"));
    QTest::mouseClick(d.dialog->Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(d.boxes.Nothing_Shown()) << d.boxes.Texts().join(u' ').toStdString();
    EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(d.state.Project_Name, QStringLiteral("Office 2"));
    // Both folders are compiled and the images compared, which covers every setting that matters
    // to the device. Compile_Image returns an empty text on success and the problem otherwise.
    Image_Compiler a;
    Image_Compiler b;
    ASSERT_EQ(a.Compile_Image(Image_Sources::In_Folder(office)), QString());
    ASSERT_EQ(b.Compile_Image(Image_Sources::In_Folder(d.state.Project_Folder)), QString());
    EXPECT_EQ(a.Image(), b.Image());

    // Shown again: unchecked, so a plain new configuration is the default.
    d.dialog->hide();
    d.dialog->show();
    EXPECT_FALSE(d.dialog->C_From->isChecked());
    // The list now stands at the configuration that OK made active a moment ago, not at the one
    // chosen as source.
    EXPECT_EQ(d.dialog->CB_From->currentText(), QStringLiteral("Office 2"));
}

TEST(Save_As_Dialog, Copies_The_Active_Configuration_And_Makes_The_Copy_Active)
{
    New_Dialog d;
    const QString office = Path_Join(d.state.Projects_Folder, QStringLiteral("Office"));
    QDir().mkpath(office);
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                                office + u'/' + QLatin1String(name)));
    // Save As copies the active configuration, so one has to be activated before the dialog is
    // used.
    Activate_Configuration(d.state, QStringLiteral("Office"));
    TFSave_As dialog(Program_Windows::Context_Of(d.state, d.boxes, d.clock), d.state);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("T1582"));
    dialog.show();
    // The active configuration's own name is refused like any other that is taken, and the state
    // stays with the original.
    dialog.E_Name->setText(QStringLiteral("Office"));
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(d.boxes.Texts(), QStringList{QStringLiteral("T106")});
    EXPECT_EQ(d.state.Project_Name, QStringLiteral("Office"));
    d.boxes.Clear();
    dialog.E_Name->setText(QStringLiteral("Office copy"));
    // Return in the name field has to do the same as the OK button, which was used for the refused
    // attempt.
    QTest::keyClick(dialog.E_Name, Qt::Key_Return);
    EXPECT_TRUE(d.boxes.Nothing_Shown());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The copy is now the active one, so later edits go to it and leave the original as it was.
    EXPECT_EQ(d.state.Project_Folder, Path_Join(d.state.Projects_Folder, QStringLiteral("Office copy")));
    Image_Compiler a;
    Image_Compiler b;
    ASSERT_EQ(a.Compile_Image(Image_Sources::In_Folder(office)), QString());
    ASSERT_EQ(b.Compile_Image(Image_Sources::In_Folder(d.state.Project_Folder)), QString());
    EXPECT_EQ(a.Image(), b.Image());
}

TEST(Report_Window, Previews_The_Pages_Saves_Both_Formats_And_Reports_A_Failed_Write)
{
    Temp_Folder folder;
    UI_Texts texts;
    Mark_Texts(texts);
    Scripted_Message_Boxes boxes;
    TFReport report(texts, boxes);
    EXPECT_EQ(report.Btn_Print->text(), QStringLiteral("T1568"));
    EXPECT_EQ(report.Btn_Close->text(), QStringLiteral("T975"));
    // The window is shown and the events are processed before the pages are counted, so pending
    // layout work is done by then.
    report.show();
    report.Show_Configuration(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1"));
    QApplication::processEvents();
    EXPECT_GT(report.Pages_Shown(), 2);
    EXPECT_TRUE(report.Save_To(folder.File(QStringLiteral("r.pdf"))));
    // Checks the signature at the start of the file, so a file that merely has the right ending
    // would not pass.
    EXPECT_TRUE(folder.Read(QStringLiteral("r.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(report.Save_To(folder.File(QStringLiteral("r.html"))));
    // The marker in the saved page shows that the report takes its wording from the texts it was
    // given.
    EXPECT_TRUE(folder.Read(QStringLiteral("r.html")).contains("T1532"));
    EXPECT_TRUE(boxes.Nothing_Shown());

    // The file dialog's answer without an ending gets the format's own.
    report.Set_Save_Name_Asker([&](const QString &, const QString &) { return folder.File(QStringLiteral("named")); });
    QTest::mouseClick(report.Btn_Pdf, Qt::LeftButton);
    EXPECT_TRUE(folder.Read(QStringLiteral("named.pdf")).startsWith("%PDF"));

    // "plain" becomes an ordinary file, so a path that uses it as a folder can't be opened for
    // writing. This fails on every platform without touching permissions.
    folder.Write(QStringLiteral("plain"), "x");
    EXPECT_FALSE(report.Save_To(folder.File(QStringLiteral("plain/r.pdf"))));
    ASSERT_EQ(boxes.Texts().size(), 1);
    // Only the beginning is compared, so the message may go on with details after the text.
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("T1573"))) << boxes.Texts()[0].toStdString();
}

// What the window system sends when a minimised window comes back: a show that is no new showing.
void Restore_From_Task_Bar(QWidget &window)
{
    QShowEvent event;
    // Qt marks events from the window system as spontaneous, and code can't set that mark
    // directly. The helper from the Qt Test header can, and the handler under test tells a restore
    // from a real show by it.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event); // sendEvent would drop the mark
}

TEST(New_Configuration_Dialog, Restoring_The_Window_Keeps_The_Typed_Name)
{
    New_Dialog d;
    d.dialog->show();
    EXPECT_EQ(d.dialog->E_Name->text(), QString());
    d.dialog->E_Name->setText(QStringLiteral("Plant A"));
    Restore_From_Task_Bar(*d.dialog);
    EXPECT_EQ(d.dialog->E_Name->text(), QStringLiteral("Plant A"));
    // The counterpart: hiding and showing again is a new showing, and this time the field must be
    // emptied.
    d.dialog->hide();
    d.dialog->show();
    EXPECT_EQ(d.dialog->E_Name->text(), QString());
    d.dialog->hide();
}

// The open-configuration dialog on its own.
struct Open_Dialog
{
    // Creates one configuration folder per given name before the dialog is built. The list itself
    // is read from disk at each FormShow, so a test may still change the folders later.
    explicit Open_Dialog(std::initializer_list<const char *> folders)
    {
        state.Set_Folders(folder.Path());
        QDir().mkdir(state.Projects_Folder);
        for (const char *name : folders)
            QDir().mkdir(Path_Join(state.Projects_Folder, QString::fromLatin1(name)));
        Mark_Texts(state.Texts);
        dialog = std::make_unique<TFOpenConf>(Program_Windows::Context_Of(state, boxes, clock));
        dialog->Set_Lang();
    }
    // In Qt an item can be current without being highlighted. This gives the text only when both
    // hold, and an empty string otherwise, so a test sees what the user sees as chosen.
    QString Selected() const
    {
        QListWidgetItem *item = dialog->LB_Conf->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    std::unique_ptr<TFOpenConf> dialog;
};

TEST(Open_Configuration_Dialog, Texts_Size_And_Panel)
{
    // The empty braces create no configuration, as texts and sizes don't depend on the list.
    Open_Dialog d({});
    EXPECT_EQ(d.dialog->size(), QSize(377, 351));
    EXPECT_EQ(d.dialog->minimumSize(), d.dialog->maximumSize());
    EXPECT_EQ(d.dialog->windowTitle(), QStringLiteral("T200"));
    EXPECT_EQ(d.dialog->P_Title->Description(), QStringLiteral("T201"));
    EXPECT_EQ(d.dialog->L_List->text(), QStringLiteral("T202"));
    EXPECT_EQ(d.dialog->Btn_OK->text(), QStringLiteral("T203"));
    EXPECT_EQ(d.dialog->Btn_Cancel->text(), QStringLiteral("T204"));
    EXPECT_EQ(d.dialog->LB_Conf->toolTip(), QStringLiteral("T205"));
    EXPECT_EQ(d.dialog->Btn_OK->toolTip(), QStringLiteral("T206"));
    EXPECT_EQ(d.dialog->Btn_Cancel->toolTip(), QStringLiteral("T207"));
}

TEST(Open_Configuration_Dialog, Selects_The_Active_Configuration_Ignoring_Case)
{
    Open_Dialog d({"A", "B", "c"});
    // The state is set by hand with the name in lower case, while the folder is called "B". The
    // entry must still be found, and Name_Conf takes the spelling from the list.
    d.state.Project_Name = QStringLiteral("b");
    d.state.Project_Folder = Path_Join(d.state.Projects_Folder, QStringLiteral("b"));
    d.dialog->FormShow();
    EXPECT_EQ(d.dialog->LB_Conf->count(), 3);
    EXPECT_EQ(d.Selected(), QStringLiteral("B"));
    EXPECT_EQ(d.dialog->Name_Conf, QStringLiteral("B"));

    // None active: the first entry in the order the folder gives.
    d.state.Project_Folder.clear();
    d.dialog->FormShow();
    EXPECT_EQ(d.dialog->LB_Conf->currentRow(), 0);
    EXPECT_EQ(d.dialog->Name_Conf, d.dialog->LB_Conf->item(0)->text());
}

TEST(Open_Configuration_Dialog, Mouse_And_Keyboard_Choose_The_Name)
{
    Open_Dialog d({"A", "B", "c"});
    d.dialog->show();
    d.dialog->FormShow();
    QListWidget *list = d.dialog->LB_Conf;
    ASSERT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.dialog->Name_Conf, list->item(1)->text());
    // The item's rectangle is in the coordinates of the list's viewport, so the mouse events go to
    // the viewport, while the keys go to the list itself.
    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(d.dialog->Name_Conf, list->item(2)->text());
    d.dialog->hide();
}

// A double click on an entry opens it, as OK does.
TEST(Open_Configuration_Dialog, A_Double_Click_Opens_The_Entry)
{
    Open_Dialog d({"A", "B", "c"});
    d.dialog->show();
    d.dialog->FormShow();
    QListWidget *list = d.dialog->LB_Conf;
    const QRect third = list->visualItemRect(list->item(2));
    // A real double click begins with a single one that selects the entry, so that click is sent
    // first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(d.dialog->Name_Conf, list->item(2)->text());
    EXPECT_EQ(d.dialog->result(), int(QDialog::Accepted));
    // Accepting the dialog also closes it, so no separate OK is needed.
    EXPECT_FALSE(d.dialog->isVisible());
}

TEST(Open_Configuration_Dialog, An_Empty_List_Keeps_The_Previous_Choice)
{
    Open_Dialog d({"Only"});
    d.dialog->FormShow();
    EXPECT_EQ(d.dialog->Name_Conf, QStringLiteral("Only"));
    // The folder disappears behind the dialog's back. The next FormShow reads the disk again,
    // finds nothing to select and leaves Name_Conf as it was.
    QDir(Path_Join(d.state.Projects_Folder, QStringLiteral("Only"))).removeRecursively();
    d.dialog->FormShow();
    EXPECT_EQ(d.dialog->LB_Conf->count(), 0);
    EXPECT_EQ(d.dialog->Name_Conf, QStringLiteral("Only"));
}

TEST(Open_Configuration_Dialog, Restoring_The_Window_Keeps_The_Chosen_Entry)
{
    Open_Dialog d({"A", "B", "c"});
    d.dialog->show();
    ASSERT_EQ(d.dialog->LB_Conf->currentRow(), 0);
    // Moves away from row 0, which a new showing selects by itself. If the restore were taken for
    // a showing, the selection would jump back there.
    d.dialog->LB_Conf->setCurrentRow(2);
    const QString chosen = d.dialog->LB_Conf->item(2)->text();
    Restore_From_Task_Bar(*d.dialog);
    EXPECT_EQ(d.dialog->LB_Conf->currentRow(), 2);
    EXPECT_EQ(d.dialog->Name_Conf, chosen);
    d.dialog->hide();
}

TEST(Main_Window, Each_Page_Step_Runs_Its_Page_In_The_Current_Language)
{
    Program p(Settings_Naming("Plant A"));
    QDir().mkpath(p.folder.File(QStringLiteral("PROJECTS/Plant A")));
    p.Start();
    // Pairs each button with the number of its page's title text and the page object itself. The
    // actions are the built-in ones here, so this checks the wiring that other tests replace with
    // their own hooks.
    const struct Step
    {
        Main_Button button;
        int title; // the text of the page's window title
        QDialog *page;
    } steps[] = {
        {Main_Button::Set_Communication, 400, &p.windows->Communication()},
        {Main_Button::DALI_Access, 600, &p.windows->DALI_Access()},
        {Main_Button::Set_Access, 1100, &p.windows->Modbus_Set_Access()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.title);
        QDialog *shown = nullptr;
        // Set anew in every round, because it captures a variable that lives only for that round.
        // The pointer stays null if the button opens no dialog, and the comparison below then
        // fails.
        p.runner.Answer = [&](QDialog &dialog) {
            shown = &dialog;
            return int(QDialog::Rejected);
        };
        // The title changes after the pages were built, for example to "Neu 400". The page can
        // show it only if Change_Language reaches that page too.
        p.state.Texts.Set(step.title, QStringLiteral("Neu %1").arg(step.title));
        p.window->Change_Language();
        p.window->Btn_Click(step.button);
        EXPECT_EQ(shown, step.page);
        EXPECT_EQ(step.page->windowTitle(), QStringLiteral("Neu %1").arg(step.title));
    }
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

} // namespace
