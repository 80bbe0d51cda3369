/*
 * Runs the update step from the main window's button to the saved settings. The button compiles
 * the remembered project into an image; a written image leads to the update dialog, a failed
 * compilation to the problems list. The update dialog in turn takes an address, starts the update
 * and lists what changed since the image last sent there. The tests share a fixture that lays out
 * a program folder with one project and records dialogs instead of running them, so they call the
 * dialog's widgets directly.
 */
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "update/Control_File.h"
#include "update/Sent_Image.h"
#include "update/UBoot.h"
#include "update/UChanges.h"

#include "Diff_Fixtures.h"
#include "Fake_Clock.h"
#include "Recording_Runner.h"
#include "Scripted_Message_Boxes.h"
#include "Temp_Folder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's windows in a temporary program folder whose remembered configuration exists;
// the runner records the dialogs it is asked to show instead of running them.
struct Update_Program
{
    explicit Update_Program(const QByteArray &modbus_file = {})
    {
        folder.Write(u"Tessera.xml"_s, "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                                       "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>");
        // The project folder has to exist for the remembered name to count as a project, and its
        // bin folder is where the compiled image bank.bin ends up.
        QDir().mkpath(folder.File(u"PROJECTS/Plant A/bin"_s));
        if (!modbus_file.isEmpty())
            folder.Write(u"PROJECTS/Plant A/ModbusTCPM_SetAccess.xml"_s, modbus_file);
        // Built last, because the settings and the project must be on disk when the program starts
        // up.
        windows = std::make_unique<Program_Windows>(state, boxes, runner, clock, folder.Path());
    }

    Temp_Folder folder;
    Runtime_State state;
    Scripted_Message_Boxes boxes;
    Fake_Clock clock;
    Recording_Runner runner;
    std::unique_ptr<Program_Windows> windows;
};

} // namespace

TEST(Update_Step, Opens_The_Update_Dialog_After_A_Written_Image_Only)
{
    Update_Program written;
    ASSERT_TRUE(written.state.Has_Project());
    // Set to 0 first, so the 1 expected below proves that the button sets it.
    written.windows->Boot().Form_Type = 0;
    written.windows->Main().Btn_Click(Main_Button::Update_Device);
    ASSERT_EQ(written.runner.Shown.size(), 1u);
    // The address is compared, so it must be the very dialog that Program_Windows owns and not a
    // second one of the same kind.
    EXPECT_EQ(written.runner.Shown[0], &written.windows->Boot());
    EXPECT_EQ(written.windows->Boot().Form_Type, 1);
    EXPECT_TRUE(QFileInfo::exists(written.state.Image_File()));
    EXPECT_TRUE(written.boxes.Nothing_Shown());

    // A rule without its Slave_ID stops the compilation: the problems list, no image, no dialog.
    Update_Program failed("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row Enable=\"Y\" Mnemonic=\"x\"/>"
                          "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    failed.windows->Main().Btn_Click(Main_Button::Update_Device);
    ASSERT_EQ(failed.runner.Shown.size(), 1u);
    EXPECT_EQ(failed.runner.Shown[0], &failed.windows->Problems_List());
    EXPECT_FALSE(QFileInfo::exists(failed.state.Image_File()));
    EXPECT_TRUE(failed.boxes.Nothing_Shown());
}

TEST(Update_Step, Change_Language_Reaches_The_Update_Dialog)
{
    Update_Program p;
    // The texts are put straight into the shared table, without a language file. The main window's
    // Change_Language must then pass them on to the update dialog, including the entries already
    // in its combo box.
    p.state.Texts.Set(802, u"Aggiorna"_s);
    p.state.Texts.Set(816, u"Solo firmware"_s);
    p.windows->Main().Change_Language();
    EXPECT_EQ(p.windows->Boot().windowTitle(), u"Aggiorna"_s);
    EXPECT_EQ(p.windows->Boot().CB_Update_Options->itemText(1), u"Solo firmware"_s);
}

// The whole road with the program's own echo client, to the loopback only: the gateway answers,
// the control file is written, the missing tool is reported, and the address the user entered is
// in Tessera.xml once the main window closes.
TEST(Update_Step, The_Address_Of_An_Update_Is_Saved_At_Close)
{
    Update_Program p;
    p.state.Last_IP_Address = u"0.0.0.0"_s;
    TFBoot &boot = p.windows->Boot();
    boot.show();
    boot.E_IP1->setText(u"127"_s);
    boot.E_IP2->setText(u"0"_s);
    boot.E_IP3->setText(u"0"_s);
    boot.E_IP4->setText(u"1"_s);
    QTest::mouseClick(boot.Btn_Update, Qt::LeftButton);
    // One message is expected whether or not the echo came back; which one it is gets sorted out
    // next.
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    // Some machines don't allow or answer an echo on the loopback. The rest of the test depends on
    // it, so it is skipped there instead of failing.
    if (boot.ping_res() != 1)
        GTEST_SKIP() << "no echo from the loopback here: " << p.boxes.Last().toStdString();
    EXPECT_TRUE(p.boxes.Last().contains(u"Field_Loader"_s)) << p.boxes.Last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Control_File_Path(p.folder.Path())));
    // The address is remembered although the tool was missing and nothing was sent.
    EXPECT_EQ(p.state.Last_IP_Address, u"127.0.0.1"_s);
    boot.hide();

    p.windows->Main().show();
    // Up to here the address is checked in the state; closing the main window is the step that
    // must bring it into the file.
    EXPECT_TRUE(p.windows->Main().close());
    EXPECT_TRUE(p.folder.Read(u"Tessera.xml"_s).contains("<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd>"));
}

TEST(Update_Step, The_Changes_List_Shows_What_Changed_Since_The_Image_Last_Sent)
{
    Update_Program p;
    const QString project = p.folder.File(u"PROJECTS/Plant A"_s);
    // Builds one side of the fixture in a work folder that vanishes on return, and copies its
    // files over those of the project. Files with the same name are replaced, others stay, and bin
    // isn't touched.
    const auto put_side = [&](const char *side) {
        Temp_Folder work;
        const QString folder = Make_Diff_Folder(work, u"modbus_value"_s, QString::fromLatin1(side));
        for (const QString &file : QDir(folder).entryList(QDir::Files))
            p.folder.Write(u"PROJECTS/Plant A/"_s + file, work.Read(QString::fromLatin1(side) + u'/' + file));
    };
    // Side a compiled and sent to 127.0.0.1; then side b compiled by Step 5.
    put_side("a");
    p.windows->Main().Btn_Click(Main_Button::Update_Device);
    // Keeps side a's image as the one last sent to this address; an empty string means success. It
    // must run before the second compilation, which writes side b's image to the same bank.bin.
    ASSERT_EQ(Keep_Sent_Image(project, p.folder.Read(u"PROJECTS/Plant A/bin/bank.bin"_s), u"127.0.0.1"_s,
                              QDateTime::currentDateTimeUtc()),
              QString());
    put_side("b");
    p.windows->Main().Btn_Click(Main_Button::Update_Device);

    TFBoot &boot = p.windows->Boot();
    // The address must be the one the image was kept under, since that image is what the list
    // compares with.
    const QString fields[] = {u"127"_s, u"0"_s, u"0"_s, u"1"_s};
    QLineEdit *edits[] = {boot.E_IP1, boot.E_IP2, boot.E_IP3, boot.E_IP4};
    for (int k = 0; k < 4; ++k)
        edits[k]->setText(fields[k]);
    boot.show();
    QTest::mouseClick(boot.Btn_Changes, Qt::LeftButton);
    ASSERT_FALSE(p.runner.Shown.empty());
    // The two compilations have already put the update dialog into Shown, so the changes window is
    // looked for at the end.
    EXPECT_EQ(p.runner.Shown.back(), boot.F_Changes);
    QString lines;
    // The entries are joined with a line end after each, the form of the expected file, so a
    // missing, extra or misplaced line fails the single comparison.
    for (int i = 0; i < boot.F_Changes->LB_Changes->count(); ++i)
        lines += boot.F_Changes->LB_Changes->item(i)->text() + u'\n';
    EXPECT_EQ(lines, QString::fromUtf8(Diff_Data_File(u"modbus_value/expected.txt"_s)));
    boot.hide();
}
