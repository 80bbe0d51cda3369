/*
 * Runs the whole update sequence against fakes and checks what a run leaves behind: the result,
 * the control file, the remembered address and choices, the calls to the tool and the record of
 * the image sent. A test builds a fresh Sequence, bends the fake echo script or the fake start
 * outcome where it needs to, and then calls Run. The two tables hold one row for each way a run
 * can end, so a row states both where the sequence stops and what it had already done by then.
 */
#include "update/Update_Sequence.h"

#include "common/Active_Configuration.h"
#include "platform/File_Save.h"
#include "update/Sent_Image.h"

#include "Fake_Icmp_Echo.h"
#include "Fake_Program_Starter.h"
#include "Temp_Folder.h"
#include "Test_Context.h"
#include "Test_Texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Step = Fake_Icmp_Echo::Step;
using Kind = Update_Result::Kind;

namespace {

// The sequence over a program folder in a temporary folder, with a fake echo client and a fake
// program start; nothing is sent and nothing is started.
struct Sequence
{
    // Sets up a run that succeeds as it stands: the device replies to every request. A test
    // changes only the part it is about.
    Sequence()
    {
        Mark_Texts(c.Texts);
        // Set after Mark_Texts so that this text keeps its %d: an exit code of 3 then shows as
        // "code 3" in the message, which the failure table looks for.
        c.Texts.Set(995, u"code %d"_s);
        c.Place_Program(folder.Path());
        c.Activate(Path_Join(c.Folders.Projects_Folder, u"Plant A"_s));
        c.Options.Last_IP_Address = u"10.0.0.9"_s;
        echo.script = [](int) { return Step::Reply; };
        // Both callbacks hold this, so a Sequence must stay where it was built; the tests keep it
        // as a local and pass it on by reference.
        sequence.Stage_Begins = [this](Update_Sequence::Stage stage) { stages.push_back(stage); };
        sequence.While_Waiting = [this] { ++waits; };
    }

    Update_Result Run(int option = 0, bool read_back = true)
    {
        return sequence.Run(Update_Request{u"127.0.0.1"_s, option, read_back});
    }
    // The failure table takes an empty result as "not written".
    QByteArray Control_File() const { return folder.Read(u"Field_Loader.xml"_s); }

    // Members are built in this order and destroyed in reverse. The echo client takes its clock
    // from c, and sequence takes c, echo and starter, so those must stay declared above it.
    Temp_Folder folder;
    Test_Context c;
    Fake_Icmp_Echo echo{c.Clock_Source};
    Fake_Program_Starter starter;
    Update_Sequence sequence{c.Context, echo, starter};
    std::vector<Update_Sequence::Stage> stages;
    int waits = 0;
};

} // namespace

TEST(Update_Sequence, An_Answering_Device_Gets_Its_Control_File_And_The_Tool_Is_Waited_For)
{
    Sequence s;
    // Gives the fake tool a running time, so there is a wait during which While_Waiting can be
    // called; at least five calls are expected for these 50 ms.
    s.starter.runs_ms = 50;
    const Update_Result result = s.Run(2, false);

    EXPECT_TRUE(result.Done()) << result.Text.toStdString();
    // Two requests go out although the script already answers the first.
    EXPECT_EQ(s.echo.Requests(), 2);
    EXPECT_EQ(s.stages,
              (std::vector{Update_Sequence::Stage::Checking_Device, Update_Sequence::Stage::Waiting_For_Tool}));
    // The tool: beside the program, no arguments, shown, at most 150 s; its wait lets the window paint.
    ASSERT_EQ(s.starter.calls.size(), 1u);
    EXPECT_EQ(s.starter.calls[0].program, Update_Tool_Path(s.folder.Path()));
    EXPECT_EQ(s.starter.calls[0].parameter, QString());
    EXPECT_FALSE(s.starter.calls[0].hidden);
    EXPECT_EQ(s.starter.calls[0].wait_limit_ms, 150000);
    EXPECT_GE(s.waits, 5);
    // The control file was there before the tool started.
    const QByteArray control = s.Control_File();
    // Option 2, the configuration alone, gives a single Operation element.
    EXPECT_EQ(control.count("<Operation>"), 1);
    EXPECT_TRUE(control.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    EXPECT_TRUE(control.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
    // The address and the choices are kept for the run.
    EXPECT_EQ(s.c.Options.Last_IP_Address, u"127.0.0.1"_s);
    EXPECT_EQ(s.c.Update.Update_Option_Index, 2);
    EXPECT_FALSE(s.c.Update.Update_Read_Back);
}

TEST(Update_Sequence, Each_Failure_Stops_At_Its_Step_With_Its_Message)
{
    // One row per outcome, in the order of the steps. An empty echo or prepare keeps the default
    // of Sequence. The three flags turn true one after the other as the run gets further: no
    // answer leaves them all false, a folder standing in the place of the control file makes the
    // write fail with only the address kept, and from the missing tool on all three are true.
    const struct Case
    {
        const char *name;
        std::function<Step(int)> echo;
        std::function<void(Sequence &)> prepare;
        Kind kind;
        QString text;      // the start of the message
        bool remembered;   // the address and choices kept
        bool control_file; // written
        // Tells whether the starter was called, not whether the tool ran: the row "tool missing"
        // has true here because the attempt itself is recorded.
        bool tool_started;
    } cases[] = {
        {"no answer", [](int) { return Step::Timeout; }, {}, Kind::Device_Not_Found, u"T836"_s, false, false, false},
        {"no ICMP socket",
         [](int) { return Step::No_Socket; },
         {},
         Kind::Check_Failed,
         u"T837\nT843Operation not permitted"_s,
         false,
         false,
         false},
        {"control file cannot be written",
         {},
         [](Sequence &s) { QDir().mkpath(Control_File_Path(s.folder.Path())); },
         Kind::Control_File_Not_Written,
         u"T838"_s,
         true,
         false,
         false},
        {"tool missing",
         {},
         [](Sequence &s) { s.starter.outcome = {}; },
         Kind::Tool_Not_Started,
         u"T839"_s,
         true,
         true,
         true},
        {"tool ends with 3",
         {},
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 3};
         },
         Kind::Tool_Failed,
         u"code 3"_s,
         true,
         true,
         true},
        {"tool ends with 1",
         {},
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 1};
         },
         Kind::Tool_Failed,
         u"code 1"_s,
         true,
         true,
         true},
        {"tool ends by a signal",
         {},
         [](Sequence &s) {
             // A signal arrives as 128 plus its number, so 137 is signal 9. It is reported like an
             // ordinary failing code.
             s.starter.outcome = {Start_Outcome::Ended, 137};
         },
         Kind::Tool_Failed,
         u"code 137"_s,
         true,
         true,
         true},
        {"tool still running at the limit: nothing to say",
         {},
         [](Sequence &s) {
             // Reaching the wait limit is no failure. There is no exit code yet, so the result is
             // Done with no text.
             s.starter.outcome = {Start_Outcome::Still_Running, {}};
         },
         Kind::Done,
         QString(),
         true,
         true,
         true},
        {"tool ended, its code unknown",
         {},
         [](Sequence &s) {
             // Without a code there is nothing to call a failure, so this counts as Done too.
             s.starter.outcome = {Start_Outcome::Ended, {}};
         },
         Kind::Done,
         QString(),
         true,
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so the recorded calls, the options and the control file of one
        // case cannot leak into the next.
        Sequence s;
        if (c.echo)
            s.echo.script = c.echo;
        if (c.prepare)
            c.prepare(s);
        const Update_Result result = s.Run();
        EXPECT_EQ(result.Result, c.kind);
        EXPECT_TRUE(result.Text.startsWith(c.text)) << result.Text.toStdString();
        // Only a device that does not answer is a warning; the other kinds in the table are not,
        // Check_Failed among them.
        EXPECT_EQ(result.Is_Warning(), c.kind == Kind::Device_Not_Found);
        EXPECT_EQ(s.c.Options.Last_IP_Address, c.remembered ? u"127.0.0.1"_s : u"10.0.0.9"_s);
        EXPECT_EQ(!s.Control_File().isEmpty(), c.control_file);
        EXPECT_EQ(s.starter.calls.size(), c.tool_started ? 1u : 0u);
    }
}

TEST(Update_Sequence, A_Missing_Tool_Is_Named_With_Its_Reason)
{
    Sequence s;
    // An empty outcome makes the sequence report that the tool did not start. The message is then
    // T839, the full path of the tool and, on a new line, the reason T840.
    s.starter.outcome = {};
    const Update_Result result = s.Run();
    EXPECT_EQ(result.Text, u"T839"_s + Update_Tool_Path(s.folder.Path()) + u"\nT840"_s);
}

TEST(Update_Sequence, The_Image_Handed_To_The_Tool_Is_Kept_As_Sent_Only_When_The_Tool_Ran)
{
    // The record is kept when two things hold: the option includes the configuration (0 or 2, not
    // 1), and the tool ended with 0 or was still running at the limit.
    const struct Case
    {
        const char *name;
        int option;
        std::function<void(Sequence &)> prepare;
        bool kept;
    } cases[] = {
        {"firmware and configuration, tool ended with 0", 0, {}, true},
        {"configuration, tool still running at the limit", 2,
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Still_Running, {}};
         },
         true},
        {"firmware only: no configuration went", 1, {}, false},
        {"no answer: no tool", 0, [](Sequence &s) { s.echo.script = [](int) { return Step::Timeout; }; }, false},
        {"tool missing", 0, [](Sequence &s) { s.starter.outcome = {}; }, false},
        {"tool ended with 1: the update did not succeed", 2,
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 1};
         },
         false},
        {"tool ended by a signal", 0,
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 128 + 9};
         },
         false},
        {"configuration alone, tool ended with 0", 2,
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 0};
         },
         true},
        {"tool ended with 3: the update did not succeed", 0,
         [](Sequence &s) {
             s.starter.outcome = {Start_Outcome::Ended, 3};
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sequence s;
        const QString project = s.c.Configuration.Project_Folder;
        // Has the same size as the bytes written during the run below, so only the content can
        // tell which of the two images was recorded.
        const QByteArray handed(qsizetype(43264), '\x5A');
        ASSERT_EQ(Save_File_Atomic(Active_Configuration::Image_File_In(project), handed), QString());
        // What the tool was handed counts, not what the file holds after it.
        s.starter.during_run = [&] {
            // Overwrites the image file while the fake tool runs. A sequence that read the file
            // only after the wait would record the 'x' bytes and fail the comparison with handed.
            Save_File_Atomic(Active_Configuration::Image_File_In(project), QByteArray(qsizetype(43264), 'x'));
        };
        if (c.prepare)
            c.prepare(s);
        s.Run(c.option);
        EXPECT_EQ(QFile::exists(Sent_Record_Path(project)), c.kept);
        const std::optional<Sent_Image> sent = Read_Sent_Image(project);
        // Stops the test on a mismatch, so the block below is skipped only for rows that expect no
        // record.
        ASSERT_EQ(sent.has_value(), c.kept);
        if (sent) {
            EXPECT_EQ(sent->Image, handed);
            EXPECT_EQ(sent->IP_Address, u"127.0.0.1"_s);
            // The time is compared with the real clock, so a minute either way is allowed.
            EXPECT_LE(qAbs(sent->Time.secsTo(QDateTime::currentDateTimeUtc())), 60);
        }
    }
}
