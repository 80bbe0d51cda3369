/*
 * Exercises the update dialog from the click on Update to the end of the tool it starts. The path
 * is the same each time: the address is checked with echo requests, the control file is written,
 * then the tool runs beside it, and a failure at one step stops the later ones. Boot_Page supplies
 * the surroundings, so a test sets a script for the echo client, places a tool if it needs one,
 * shows the dialog and clicks. The results are read from the recorded boxes, the files in the
 * temporary folder and the options the dialog shares with the test.
 */
#include "update/UBoot.h"

#include "common/Title_Panel.h"
#include "update/Control_File.h"
#include "update/Update_Tool.h"
#include "update/Sent_Image.h"
#include "update/UChanges.h"

#include "Fake_Clock.h"
#include "Fake_Icmp_Echo.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"
#include "Test_Context.h"
#include "Test_Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using Step = Fake_Icmp_Echo::Step;

namespace {

// The update dialog on its own, with the program folder in a temporary folder, texts that tell
// every entry apart, scripted boxes and a fake echo client. Its fake clock also lets real time
// pass in every pause, so that a real stand-in tool gets the time to run.
struct Boot_Page
{
    // The texts, folders and last address are set first and the dialog is created last, so it is
    // built over finished surroundings.
    Boot_Page()
    {
        Mark_Texts(texts);
        context.Place_Program(folder.Path());
        // Place_Program only sets the paths, so the folder is made here.
        QDir().mkpath(context.Folders.Master_Folder);
        context.Activate(context.Folders.Projects_Folder + u"/Plant A"_s);
        options.Last_IP_Address = u"127.0.0.1"_s;
        // The fake clock jumps ahead without waiting, which would leave a started process no time.
        // One real millisecond in each pause gives it some.
        clock.on_sleep = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
        page = std::make_unique<TFBoot>(context.Context, echo);
    }
    // Hides the dialog while the context and echo client it was given still exist.
    ~Boot_Page() { page->hide(); }

    // Copies the helper program to the place where the dialog looks for its tool. A delay or an
    // exit code is handed over in a small file beside it, and 0 writes no such file. The ASSERT
    // leaves only this function when the copy fails; the test itself goes on.
    void Place_Tool(int sleep_ms = 0, int exit_code = 0) const
    {
        const QString tool = Update_Tool_Path(folder.Path());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_FIELD_LOADER_HELPER), tool));
        // Adds the owner's right to execute and keeps the other permissions of the copy.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
        if (sleep_ms > 0)
            folder.Write(u"Field_Loader.sleep"_s, QByteArray::number(sleep_ms));
        if (exit_code != 0)
            folder.Write(u"Field_Loader.exit"_s, QByteArray::number(exit_code));
    }
    // Reading a file that is not there gives empty bytes, so an empty record means that the tool
    // has left none.
    QByteArray Tool_Record() const { return folder.Read(u"Field_Loader.ran"_s); }
    QByteArray Control_File() const { return folder.Read(u"Field_Loader.xml"_s); }

    void Set_Fields(const QString &a, const QString &b, const QString &c, const QString &d)
    {
        page->E_IP1->setText(a);
        page->E_IP2->setText(b);
        page->E_IP3->setText(c);
        page->E_IP4->setText(d);
    }
    QString Fields() const { return page->IP_Address_Text(); }

    // The order of the members is needed: the references point into context, echo takes the clock,
    // and page, declared last, is destroyed before the things it was built from.
    Temp_Folder folder;
    Test_Context context;
    UI_Texts &texts = context.Texts;
    const Active_Configuration &configuration = context.Configuration;
    Stored_Options &options = context.Options;
    Update_Choices &update = context.Update;
    Scripted_Message_Boxes &boxes = context.Boxes;
    Fake_Clock &clock = context.Clock_Source;
    Fake_Icmp_Echo echo{clock};
    std::unique_ptr<TFBoot> page;
};

// Gives a widget's rectangle in the coordinates of the page, because pos() counts from the direct
// parent, which may be a panel.
QRect Place(const QWidget *widget, const QWidget *page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

} // namespace

TEST(Update_Dialog, Arrangement_Texts_And_Tab_Order)
{
    Boot_Page p;
    TFBoot &b = *p.page;
    b.show();
    EXPECT_EQ(b.size(), QSize(449, 230));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    EXPECT_EQ(b.minimumSize(), b.maximumSize());
    EXPECT_EQ(b.windowTitle(), u"T802"_s);
    EXPECT_EQ(b.Form_Type, 1);
    EXPECT_EQ(b.P_Title->geometry(), QRect(0, 0, 449, 69));
    EXPECT_EQ(b.P_Title->Code_Label()->text(), u"KQ30417"_s);
    EXPECT_EQ(b.P_Title->Code_Label()->pos(), QPoint(16, 8));
    EXPECT_EQ(b.P_Title->Description(), u"T803"_s);
    EXPECT_EQ(b.P_Title->Description_Label()->pos(), QPoint(16, 42));

    // Address area from 69, options area from 118, buttons from 190.
    EXPECT_EQ(b.L_IP_Address->pos(), QPoint(16, 73));
    EXPECT_EQ(b.L_IP_Address->text(), u"T806"_s);
    const QLineEdit *fields[] = {b.E_IP1, b.E_IP2, b.E_IP3, b.E_IP4};
    // The fields stand 56 apart. With a width of 41 the first one ends before x = 76 and the next
    // begins at 91, which leaves 15 pixels for a dot.
    const int lefts[] = {35, 91, 147, 203};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Place(fields[k], &b).topLeft(), QPoint(lefts[k], 92));
        EXPECT_EQ(fields[k]->width(), 41);
        EXPECT_EQ(fields[k]->toolTip(), QStringLiteral("T%1").arg(821 + k));
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(b.L_Dot[k]->text(), u"."_s);
        // Each dot lies in the gap between two fields.
        EXPECT_GE(Place(b.L_Dot[k], &b).x(), lefts[k] + 41);
        // QRect::right() is the last column inside the rectangle, so the bound is one less than
        // the next field's left edge: 90 for the first dot.
        EXPECT_LE(Place(b.L_Dot[k], &b).right(), lefts[k + 1] - 1);
    }
    EXPECT_EQ(b.L_Update_Options->pos(), QPoint(16, 122));
    EXPECT_EQ(b.L_Update_Options->text(), u"T814"_s);
    EXPECT_EQ(b.CB_Update_Options->pos(), QPoint(35, 141));
    // The list ends at 35 + 382 = 417, the same edge that the Changes button reaches with 297 +
    // 120.
    EXPECT_EQ(b.CB_Update_Options->width(), 382);
    EXPECT_EQ(b.CB_Update_Options->toolTip(), u"T832"_s);
    EXPECT_EQ(b.CB_Update_Option_Read_Back->pos(), QPoint(16, 168));
    EXPECT_EQ(b.CB_Update_Option_Read_Back->text(), u"T818"_s);
    EXPECT_EQ(b.CB_Update_Option_Read_Back->toolTip(), u"T833"_s);
    EXPECT_EQ(Place(b.Btn_Cancel, &b), QRect(16, 196, 110, 28));
    EXPECT_EQ(b.Btn_Cancel->text(), u"T819"_s);
    EXPECT_EQ(b.Btn_Cancel->toolTip(), u"T834"_s);
    EXPECT_EQ(Place(b.Btn_Update, &b), QRect(132, 196, 228, 28));
    EXPECT_EQ(b.Btn_Update->text(), u"T820"_s);
    EXPECT_EQ(b.Btn_Update->toolTip(), u"T835"_s);
    // "Changes…" beside "Read Back", its right edge the option list's.
    EXPECT_EQ(Place(b.Btn_Changes, &b), QRect(297, 164, 120, 25));
    EXPECT_EQ(b.Btn_Changes->text(), u"T965"_s);
    EXPECT_EQ(b.Btn_Changes->toolTip(), u"T966"_s);

    // Tab order: the address, the options, the buttons, and round again.
    const QWidget *order[] = {
        b.E_IP1,       b.E_IP2,      b.E_IP3,      b.E_IP4, b.CB_Update_Options, b.CB_Update_Option_Read_Back,
        b.Btn_Changes, b.Btn_Cancel, b.Btn_Update, b.E_IP1};
    // The focus chain also holds labels, panels and hidden widgets. The inner loop steps over
    // whatever does not take Tab focus or is not visible in the dialog, so only the stops a user
    // would reach are compared.
    QWidget *at = b.E_IP1;
    for (std::size_t k = 1; k < std::size(order); ++k) {
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&b));
        EXPECT_EQ(at, order[k]) << "step " << k;
    }
}

TEST(Update_Dialog, Set_Lang_Refills_The_Options_And_Selects_The_First)
{
    Boot_Page p;
    TFBoot &b = *p.page;
    ASSERT_EQ(b.CB_Update_Options->count(), 3);
    b.CB_Update_Options->setCurrentIndex(2);
    // Changes one entry after the dialog was built. Set_Lang must read the table again, refill the
    // list without doubling its three entries and drop the earlier selection.
    p.texts.Set(816, u"Nur Firmware"_s);
    b.Set_Lang();
    ASSERT_EQ(b.CB_Update_Options->count(), 3);
    EXPECT_EQ(b.CB_Update_Options->itemText(0), u"T815"_s);
    EXPECT_EQ(b.CB_Update_Options->itemText(1), u"Nur Firmware"_s);
    EXPECT_EQ(b.CB_Update_Options->itemText(2), u"T817"_s);
    EXPECT_EQ(b.CB_Update_Options->currentIndex(), 0);
}

TEST(Update_Dialog, Opening_Fills_The_Fields_From_A_Valid_Last_Address_Only)
{
    const struct Case
    {
        const char *last;
        const char *shown;
    } cases[] = {
        {" 127.0.0.1 ", "127.0.0.1"},
        {"127 . 000 . 0 . 01", "127.000.0.01"},
        {"", "a.b.c.d"},
        {"127.0.0", "a.b.c.d"},
        {"127.0.0.256", "a.b.c.d"},
        {"127.0.0.1.1", "a.b.c.d"},
    };
    // Each case uses a new dialog, so no field text carries over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        Boot_Page p;
        p.options.Last_IP_Address = QString::fromLatin1(c.last);
        p.update.Update_Option_Index = 2;
        p.update.Update_Read_Back = false;
        // Letters are put in before the dialog is shown. Where "a.b.c.d" is still there
        // afterwards, the last address was refused as a whole: too few or too many parts, or a
        // number above 255. An accepted one loses its blanks but keeps its zeros.
        p.Set_Fields(u"a"_s, u"b"_s, u"c"_s, u"d"_s);
        p.page->show();
        EXPECT_EQ(p.Fields(), QString::fromLatin1(c.shown));
        // The option and the read-back choice are taken over whether or not the address was valid.
        EXPECT_EQ(p.page->CB_Update_Options->currentIndex(), 2);
        EXPECT_FALSE(p.page->CB_Update_Option_Read_Back->isChecked());
        EXPECT_EQ(p.page->focusWidget(), p.page->E_IP1);
    }

    // The first opening of a run, with nothing to split, shows "0" in each field.
    Boot_Page fresh;
    // Set_Fields is not called here, so the zeros are what the dialog itself starts with.
    fresh.options.Last_IP_Address.clear();
    fresh.page->show();
    EXPECT_EQ(fresh.Fields(), u"0.0.0.0"_s);
    EXPECT_TRUE(fresh.page->CB_Update_Option_Read_Back->isChecked());
}

// The address field's keys are its own; here only that nothing follows the fourth field.
TEST(Update_Dialog, The_Address_Ends_With_The_Fourth_Field)
{
    Boot_Page p;
    TFBoot &b = *p.page;
    b.show();
    p.Set_Fields(u"127"_s, u"0"_s, u"0"_s, u"1"_s);
    b.E_IP3->setFocus();
    // In the third field a dot moves the focus on. In the fourth there is nowhere to go, so the
    // focus stays and the dot does not enter the text.
    QTest::keyClick(b.E_IP3, '.');
    EXPECT_EQ(b.focusWidget(), b.E_IP4);
    QTest::keyClick(b.E_IP4, '.');
    EXPECT_EQ(b.focusWidget(), b.E_IP4);
    EXPECT_EQ(p.Fields(), u"127.0.0.1"_s);
}

TEST(Update_Dialog, A_Gateway_That_Does_Not_Answer_Stops_Before_Anything_Is_Written)
{
    // The box follows ping_res, not the way the check ended. After a time-out it is 2 and the
    // warning appears, even when a missing socket ended the check. Only an error before any
    // outcome, with ping_res at 0, gives the error box with its reason.
    const struct Case
    {
        const char *name;
        std::function<Step(int)> script;
        Scripted_Message_Boxes::Shown::Kind box;
        QString text;
        QString last_field = u"01"_s;
    } cases[] = {
        {"never answers: warning 836", [](int) { return Step::Timeout; }, Scripted_Message_Boxes::Shown::Warning_Box,
         u"T836"_s},
        {"answered once, then not", [](int n) { return n == 0 ? Step::Reply : Step::Timeout; },
         Scripted_Message_Boxes::Shown::Warning_Box, u"T836"_s},
        {"no ICMP socket: error 837 with the reason", [](int) { return Step::No_Socket; },
         Scripted_Message_Boxes::Shown::Error_Box, u"T837\nT843Operation not permitted"_s},
        {"not an address: error 837, and no request", [](int) { return Step::Reply; },
         Scripted_Message_Boxes::Shown::Error_Box, u"T837\nT844"_s, u"300"_s},
        {"no socket after a time-out: warning 836, as ping_res stood",
         [](int n) { return n == 0 ? Step::Timeout : Step::No_Socket; }, Scripted_Message_Boxes::Shown::Warning_Box,
         u"T836"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boot_Page p;
        p.Place_Tool();
        p.echo.script = c.script;
        p.page->show();
        // Differs from the stored option 0, so the check below can tell whether the choice was
        // kept.
        p.page->CB_Update_Options->setCurrentIndex(1);
        p.Set_Fields(u"127"_s, u"0"_s, u"0"_s, c.last_field);
        QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);

        ASSERT_EQ(p.boxes.shown.size(), 1u);
        EXPECT_EQ(p.boxes.shown[0].kind, c.box);
        EXPECT_EQ(p.boxes.shown[0].text, c.text);
        if (c.last_field == u"01"_s)
            EXPECT_EQ(p.echo.hosts.front(), u"127.0.0.01"_s);
        else
            EXPECT_EQ(p.echo.Requests(), 0);
        EXPECT_FALSE(QFile::exists(Control_File_Path(p.folder.Path())));
        EXPECT_TRUE(p.Tool_Record().isEmpty());
        // Nothing is remembered from a failed attempt, and the dialog stays open.
        EXPECT_EQ(p.options.Last_IP_Address, u"127.0.0.1"_s);
        EXPECT_EQ(p.update.Update_Option_Index, 0);
        EXPECT_TRUE(p.page->isVisible());
        EXPECT_EQ(p.page->Btn_Update->text(), u"T820"_s);
    }
}

TEST(Update_Dialog, An_Update_Runs_The_Tool_Beside_Its_Control_File_And_Stays_Open)
{
    Boot_Page p;
    p.Place_Tool();
    // Each request is answered, so the check ends after two of them and the update goes on.
    p.echo.script = [](int) { return Step::Reply; };
    p.page->show();
    p.Set_Fields(u"127"_s, u"0"_s, u"0"_s, u"1"_s);
    p.page->CB_Update_Options->setCurrentIndex(2);
    p.page->CB_Update_Option_Read_Back->setChecked(false);
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);

    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    EXPECT_EQ(p.echo.Requests(), 2);
    // The tool gets no arguments. It has to find the control file by its place, which is why both
    // lie in the program folder.
    EXPECT_EQ(p.Tool_Record(), QByteArray("arguments 0\ncontrol file found\n"));
    const QByteArray control = p.Control_File();
    // Option 2 writes the configuration operation only; option 0, further down, writes two.
    EXPECT_EQ(control.count("<Operation>"), 1);
    const QByteArray image = "<Ope_FileName>" + QDir::toNativeSeparators(p.configuration.Image_File()).toUtf8();
    EXPECT_TRUE(control.contains(image)) << control.toStdString();
    EXPECT_TRUE(control.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    EXPECT_TRUE(control.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    EXPECT_TRUE(p.page->isVisible());

    // The choices are kept for the run: the next opening shows them again.
    EXPECT_EQ(p.options.Last_IP_Address, u"127.0.0.1"_s);
    EXPECT_EQ(p.update.Update_Option_Index, 2);
    EXPECT_FALSE(p.update.Update_Read_Back);
    // Hides the dialog and overwrites its widgets, so that the values seen after the next opening
    // can only come from the stored choices.
    p.page->hide();
    p.Set_Fields(u"0"_s, u"0"_s, u"0"_s, u"0"_s);
    p.page->CB_Update_Options->setCurrentIndex(0);
    p.page->show();
    EXPECT_EQ(p.Fields(), u"127.0.0.1"_s);
    EXPECT_EQ(p.page->CB_Update_Options->currentIndex(), 2);
    EXPECT_FALSE(p.page->CB_Update_Option_Read_Back->isChecked());

    // A second update in a row rewrites the control file.
    QFile::remove(p.folder.File(u"Field_Loader.ran"_s));
    p.page->CB_Update_Options->setCurrentIndex(0);
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
    EXPECT_EQ(p.Control_File().count("<Operation>"), 2);
    EXPECT_FALSE(p.Tool_Record().isEmpty());
}

TEST(Update_Dialog, A_Tool_That_Cannot_Start_Is_Reported_With_Its_Reason)
{
    // An empty plain_file leaves the tool's place empty. Otherwise a file is written there without
    // the right to execute, so the tool is found but cannot be started.
    const struct Case
    {
        const char *name;
        QByteArray plain_file; // put in the tool's place when not empty
        QString reason;
    } cases[] = {
        {"missing", {}, u"T840"_s},
        {"not executable", "not a program", u"T841"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boot_Page p;
        if (!c.plain_file.isEmpty())
            p.folder.Write(QFileInfo(Update_Tool_Path(p.folder.Path())).fileName(), c.plain_file);
        p.echo.script = [](int) { return Step::Reply; };
        p.page->show();
        // Taken after the dialog is shown, so the difference covers the click alone: two answered
        // requests with a pause of 10 ms each make 20.
        const qint64 before = p.clock.now;
        QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
        ASSERT_EQ(p.boxes.shown.size(), 1u);
        EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
        EXPECT_EQ(p.boxes.shown[0].text, u"T839"_s + Update_Tool_Path(p.folder.Path()) + u'\n' + c.reason);
        // Not waited for: only the check's two pauses have passed.
        EXPECT_EQ(p.clock.now - before, 20);
        // The control file is written before the tool is started, so it remains when the start
        // fails.
        EXPECT_FALSE(p.Control_File().isEmpty());
        EXPECT_TRUE(p.page->isVisible());
    }
}

TEST(Update_Dialog, A_Tool_That_Ends_With_A_Code_Other_Than_0_Is_Told)
{
    Boot_Page p;
    // No delay, and 3 as the exit code.
    p.Place_Tool(0, 3);
    // The marked text "T995" has no place for a number; this one shows that the code is put in for
    // %d.
    p.texts.Set(995, u"ended with %d"_s);
    p.echo.script = [](int) { return Step::Reply; };
    p.page->show();
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
    EXPECT_FALSE(p.Tool_Record().isEmpty());
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_EQ(p.boxes.shown[0].text, u"ended with 3"_s);
    // The dialog stays open for another try, with the address it tried.
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.page->Btn_Update->text(), u"T820"_s);
    EXPECT_EQ(p.options.Last_IP_Address, u"127.0.0.1"_s);
}

TEST(Update_Dialog, A_Control_File_That_Cannot_Be_Written_Stops_The_Update)
{
    Boot_Page p;
    p.Place_Tool();
    // A folder in the file's place: the save cannot replace it.
    QDir().mkpath(Control_File_Path(p.folder.Path()));
    p.echo.script = [](int) { return Step::Reply; };
    p.page->show();
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    const QString prefix = u"T838"_s + QDir::toNativeSeparators(Control_File_Path(p.folder.Path())) + u'\n';
    // Only the beginning is compared, because the wording of the reason comes from the system.
    EXPECT_TRUE(p.boxes.shown[0].text.startsWith(prefix)) << p.boxes.shown[0].text.toStdString();
    EXPECT_GT(p.boxes.shown[0].text.size(), prefix.size()); // and the reason
    // The tool is in place and could run, so an empty record shows that the failed save stopped
    // the update.
    EXPECT_TRUE(p.Tool_Record().isEmpty());
}

TEST(Update_Dialog, The_Check_Keeps_The_Window_Served_But_Takes_No_Input)
{
    Boot_Page p;
    p.Place_Tool();
    p.echo.script = [](int) { return Step::Reply; };
    p.page->show();
    bool served = false;
    QString caption;
    // Runs inside an echo request, while the click on Update further down has not returned yet.
    // The first request queues a timer and tries the inputs; by the second one the timer must have
    // fired, which happens only if events are processed in the pause.
    p.echo.during_request = [&](int n) {
        if (n == 0) {
            QTimer::singleShot(0, p.page.get(), [&served] { served = true; });
            caption = p.page->Btn_Update->text();
            // Clicks, keys and the close box meanwhile are dropped, not kept for later.
            QTest::mouseClick(p.page->Btn_Cancel, Qt::LeftButton);
            QTest::keyClick(p.page.get(), Qt::Key_Escape);
            QTest::keyClicks(p.page->E_IP4, u"9"_s);
            // close() returns false when the dialog refuses to close.
            EXPECT_FALSE(p.page->close());
            EXPECT_TRUE(p.page->Busy());
        } else {
            EXPECT_TRUE(served) << "events are processed between requests";
        }
    };
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
    // Delivers whatever is still queued. Input that was merely put off during the check would take
    // effect here and fail the checks below.
    QCoreApplication::processEvents();

    EXPECT_EQ(caption, u"T846"_s);
    EXPECT_TRUE(served);
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.page->E_IP4->text(), u"1"_s);
    EXPECT_FALSE(p.page->Busy());
    EXPECT_EQ(p.page->Btn_Update->text(), u"T820"_s);
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
    EXPECT_FALSE(p.Tool_Record().isEmpty());
}

TEST(Update_Dialog, The_Wait_For_The_Tool_Paints_And_Says_So_But_Takes_No_Input)
{
    Boot_Page p;
    // The tool sleeps for 300 ms, long enough for the 20 ms timer below to fire several times
    // while the dialog waits.
    p.Place_Tool(300);
    p.echo.script = [](int) { return Step::Reply; };
    p.page->show();
    QStringList captions;
    QTimer poke;
    poke.setInterval(20);
    // The timer can fire only while the dialog processes events, so the captions it collects also
    // prove that the wait does not block the window. Each tick tries a key and a click on Cancel,
    // and both must have no effect.
    QObject::connect(&poke, &QTimer::timeout, [&] {
        captions << p.page->Btn_Update->text();
        QTest::keyClicks(p.page->E_IP1, u"9"_s);
        QTest::mouseClick(p.page->Btn_Cancel, Qt::LeftButton);
    });
    poke.start();
    QTest::mouseClick(p.page->Btn_Update, Qt::LeftButton);
    poke.stop();

    // Ticks during the address check may collect other captions, so the list only has to contain
    // this one.
    EXPECT_TRUE(captions.contains(u"T847"_s)) << captions.join(u',').toStdString();
    EXPECT_EQ(p.Tool_Record(), QByteArray("arguments 0\ncontrol file found\n"));
    EXPECT_EQ(p.page->E_IP1->text(), u"127"_s);
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.page->Btn_Update->text(), u"T820"_s);
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Update_Dialog, Changes_Lists_What_The_Finder_Gives_For_The_Address_In_The_Fields)
{
    Boot_Page p;
    Recording_Runner runner;
    // With this runner a click on Changes returns at once and the dialog it would have shown is
    // recorded.
    p.page->Set_Window_Runner(runner);
    // Contains %1 so that the address put into the text can be seen.
    p.texts.Set(968, u"none to %1"_s);
    // Without a finder nothing counts as sent.
    p.page->show();
    // Ends in 2, unlike the stored last address, so the result shows that the fields are used and
    // not the stored value.
    p.Set_Fields(u"127"_s, u"0"_s, u"0"_s, u"2"_s);
    QTest::mouseClick(p.page->Btn_Changes, Qt::LeftButton);
    ASSERT_EQ(runner.Shown.size(), 1u);
    EXPECT_EQ(runner.Shown[0], p.page->F_Changes);
    // This reference is read again after the second click, which must refill the same list and not
    // build another.
    const QListWidget &list = *p.page->F_Changes->LB_Changes;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(p.page->F_Changes->P_Title->Description(), u"none to 127.0.0.2"_s);

    QStringList asked;
    // The finder gets the project folder and the address. What it returns supplies both the
    // title's description and the lines of the list.
    p.page->Set_Changes_Finder([&](const QString &project, const QString &address) {
        asked << project << address;
        return Sent_Changes{Sent_Changes::Kind::Changed, u"since"_s, {u"line one"_s, u"line two"_s}};
    });
    QTest::mouseClick(p.page->Btn_Changes, Qt::LeftButton);
    // Exactly two texts also means that one click asks the finder once.
    EXPECT_EQ(asked, (QStringList{p.configuration.Project_Folder, u"127.0.0.2"_s}));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), u"line two"_s);
    EXPECT_EQ(p.page->F_Changes->P_Title->Description(), u"since"_s);
    // OK closes the list.
    EXPECT_FALSE(p.page->F_Changes->Btn_Cancel->isVisibleTo(p.page->F_Changes));
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}
