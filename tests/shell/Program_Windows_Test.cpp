/*
 * Tests how the program's dialogs live and end: built at first use, kept as children of the main
 * window, given new texts on a language change, and destroyed with the program even while shown. A
 * test starts a Program, reaches a dialog by a button or an accessor, and reads what the runner
 * and the message boxes recorded. The last test kills a child process in the middle of a save of
 * two files, which needs POSIX fork and signals.
 */
#include "shell/Program_Windows.h"

#include "Fake_Clock.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"
#include "Test_Texts.h"

#include "common/Rule_Table_View.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/File_Save.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iterator>
#include <memory>

namespace {

// The program as main builds it, with a configuration active so that every step button acts.
struct Program
{
    // The settings and the project folder must both exist before Program_Windows is built; without
    // the folder the remembered project would be dropped.
    Program()
    {
        folder.Write(QStringLiteral("Tessera.xml"), Settings_Xml{.Project = "Plant A"}.Bytes());
        QDir().mkpath(folder.File(QStringLiteral("PROJECTS/Plant A/bin")));
        windows = std::make_unique<Program_Windows>(state, boxes, runner, clock, folder.Path());
    }

    TFTesseraeFirmWare &Main() { return windows->Main(); }
    // Counts the dialogs built so far by their parent. A dialog owned by another dialog is no
    // direct child and is not counted.
    qsizetype Dialogs() { return Main().findChildren<QDialog *>(Qt::FindDirectChildrenOnly).size(); }

    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    Recording_Runner runner;
    // Declared last and so destroyed first, while the state and the fakes still exist. As a
    // pointer it can also be reset to end the program early.
    std::unique_ptr<Program_Windows> windows;
};

TEST(Program_Windows, Builds_Each_Dialog_On_Its_First_Showing_And_Keeps_It_For_The_Run)
{
    Program p;
    ASSERT_TRUE(p.state.Has_Project());
    EXPECT_EQ(p.Dialogs(), 0); // the start shows the main window alone

    const Main_Button buttons[] = {Main_Button::New,
                                   Main_Button::Open,
                                   Main_Button::Information,
                                   Main_Button::Options,
                                   Main_Button::Set_Communication,
                                   Main_Button::DALI_Access,
                                   Main_Button::Set_Access,
                                   Main_Button::Update_Device};
    // Grows by one for each button although it is pressed twice: the first press builds a dialog
    // and the second builds none. Two buttons that shared a dialog would break the count.
    qsizetype built = 0;
    for (const Main_Button button : buttons) {
        SCOPED_TRACE(static_cast<int>(button));
        p.runner.Shown.clear();
        p.Main().Btn_Click(button);
        p.Main().Btn_Click(button);
        ASSERT_EQ(p.runner.Shown.size(), 2u);
        // The second showing finds what the first left: the same window, not a new one.
        EXPECT_EQ(p.runner.Shown[0], p.runner.Shown[1]);
        EXPECT_EQ(p.runner.Shown[0]->parent(), &p.Main());
        EXPECT_EQ(p.Dialogs(), ++built);
    }
    EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString(); // no step was refused
}

TEST(Program_Windows, A_Language_Change_Retexts_The_Built_Dialogs_And_A_Later_One_Starts_With_It)
{
    Program p;
    Mark_Texts(p.state.Texts);
    // The reference is held across the language change, so the new title must reach this very
    // dialog.
    TFNew_Project &before = p.windows->New_Project(); // built with the marked texts
    EXPECT_EQ(before.windowTitle(), QStringLiteral("T100"));

    p.state.Texts.Set(100, QStringLiteral("Neue Konfiguration"));
    p.state.Texts.Set(200, QStringLiteral("Konfiguration öffnen"));
    p.state.Texts.Set(300, QStringLiteral("Optionen"));
    p.Main().Change_Language();
    EXPECT_EQ(before.windowTitle(), QStringLiteral("Neue Konfiguration"));

    // Built after the change: its own start applies the texts in use.
    EXPECT_EQ(p.windows->Open_Configuration().windowTitle(), QStringLiteral("Konfiguration öffnen"));
    p.Main().Btn_Click(Main_Button::Options);
    ASSERT_EQ(p.runner.Shown.size(), 1u);
    EXPECT_EQ(p.runner.Shown[0]->windowTitle(), QStringLiteral("Optionen"));
}

// The program ends with a page shown: each page, edited on its tab (one edit made, one editor
// still open), goes down with the windows while the views still show the tables.
TEST(Program_Windows, A_Shown_Page_Edited_On_Any_Tab_Is_Destroyed_With_The_Program)
{
    // Functions and not pages, because each pass starts its own Program and builds the page in it.
    const std::function<QDialog &(Program_Windows &)> pages[] = {
        [](Program_Windows &w) -> QDialog & { return w.Communication(); },
        [](Program_Windows &w) -> QDialog & { return w.DALI_Access(); },
        [](Program_Windows &w) -> QDialog & { return w.Modbus_Set_Access(); },
    };
    for (std::size_t index = 0; index < std::size(pages); ++index) {
        // The loop has no end condition because the tab count is known only once the page is
        // built. A page with two tabs takes three passes, the third leaving at tab 2; a page
        // without tabs leaves after the first.
        for (int tab = 0;; ++tab) {
            SCOPED_TRACE(testing::Message() << "page " << index << ", tab " << tab);
            Program p;
            QDialog &page = pages[index](*p.windows);
            page.show();
            QApplication::processEvents();
            ASSERT_TRUE(page.isVisible());
            QTabWidget *tabs = page.findChild<QTabWidget *>();
            if (tabs && tab >= tabs->count())
                break;
            if (tabs)
                tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            int edits = 0;
            for (QLineEdit *field : page.findChildren<QLineEdit *>()) {
                if (field->isVisible() && !field->isReadOnly()) {
                    field->setFocus();
                    QTest::keyClicks(field, QStringLiteral("7"));
                    ++edits;
                    break;
                }
            }
            for (Rule_Table_View *view : page.findChildren<Rule_Table_View *>()) {
                if (!view->isVisible())
                    continue;
                view->setFocus();
                // The edit in row 1 is finished with Return while an editor opened in row 2 stays
                // open, so the destruction meets a changed table and a live editor together.
                for (int row : {1, 2}) {
                    for (int column = 1; column < view->model()->columnCount(); ++column) {
                        if (view->isColumnHidden(column))
                            continue;
                        view->Set_Current_Cell(column, row);
                        QTest::keyClick(view, Qt::Key_Space); // a check box turns, a text cell opens
                        // An editor that has opened holds the focus now. After a check box the
                        // focus is still on the view, and the typing is skipped.
                        QWidget *editor = QApplication::focusWidget();
                        if (editor && editor != view) {
                            QTest::keyClicks(editor, QStringLiteral("2"));
                            if (row == 1)
                                QTest::keyClick(editor, Qt::Key_Return); // the edit reaches the table
                        }
                        ++edits;
                        break;
                    }
                }
            }
            // Catches a tab on which nothing could be edited, where the pass would prove nothing.
            EXPECT_GE(edits, 1);
            ASSERT_TRUE(page.isVisible());
            // The step under test: the windows go while the page is visible and p.state lives on.
            // No check follows, as a failure here would be a crash.
            p.windows.reset();
            if (!tabs)
                break;
        }
    }
}

// An OK of the DALI page stopped by a kill between its two renames: the next showing of the page
// finishes the save before it reads, says so in a box, and shows what was saved.
TEST(Program_Windows, A_Save_Stopped_By_A_Crash_Is_Finished_When_The_Page_Reads_And_Told)
{
    Program p;
    const QString dali = p.state.Files.DALI_Access;
    const QString dali2 = p.state.Files.DALI2_Access;
    const QByteArray empty2 = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules/></DALI2_Access>";
    p.folder.Write(QStringLiteral("PROJECTS/Plant A/DALI_Access.xml"),
                   "<DALI_Access><DALI_ID_DEVICE_0>0</DALI_ID_DEVICE_0></DALI_Access>");
    p.folder.Write(QStringLiteral("PROJECTS/Plant A/DALI2_Access.xml"), empty2);
    const QByteArray new_two = empty2 + "<!--SW_VERSION = 1.201-->";
    // SIGKILL ends the child without destructors or clean-up, so the disk stays as a crash leaves
    // it. The step function is set in the child's memory alone and cannot stop the parent when it
    // finishes the save. If the kill never comes, _exit(0) makes the WIFSIGNALED check fail.
    const pid_t child = ::fork();
    if (child == 0) {
        Set_Save_Step_Function([](int step) {
            if (step == 4 * 2 + 7 + 1) // the first file renamed
                ::raise(SIGKILL);
        });
        Save_Files_Atomic(
            {{dali, "<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0></DALI_Access>"}, {dali2, new_two}});
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The second file still has its old content, so the kill came before its rename. The new
    // content differs just by the comment at its end.
    ASSERT_EQ(p.folder.Read(QStringLiteral("PROJECTS/Plant A/DALI2_Access.xml")), empty2);

    TFDALI_Access &page = p.windows->DALI_Access();
    page.show();
    QApplication::processEvents();
    ASSERT_FALSE(p.boxes.shown.empty());
    EXPECT_EQ(p.boxes.shown.front().kind, Scripted_Message_Boxes::Shown::Warning_Box);
    EXPECT_EQ(p.boxes.shown.front().text,
              QStringLiteral("DALI_Access.xml and DALI2_Access.xml: a save that was stopped before its end has been "
                             "finished; the files hold what was saved"));
    // The Y comes from the 1 in the new DALI_Access.xml; the file before the save held 0.
    EXPECT_EQ(page.Device_Table().Cell(Device_Col::Enable, 1), QStringLiteral("Y"));
    EXPECT_EQ(p.folder.Read(QStringLiteral("PROJECTS/Plant A/DALI2_Access.xml")), new_two);
    page.hide();
}

} // namespace
