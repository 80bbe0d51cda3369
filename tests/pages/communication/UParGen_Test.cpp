/*
 * Runs the communication page against a real ParGen.xml in a temporary folder. Page sets up the
 * configuration, the scripted message boxes and the dialog; a test writes the file, opens the
 * page, types or clicks, and then compares the boxes shown and the bytes on disk. Showing the page
 * is what loads the file, so the file has to be written before Open. A box without a scripted
 * answer counts as No, and Answer({true}) has to come before the action that asks. The later tests
 * also compile the image before and after OK, to show that saving without an edit does not change
 * it.
 */
#include "pages/communication/UParGen.h"

#include "config/Par_Gen_File.h"
#include "image/Image_Compiler.h"

#include "common/Title_Panel.h"
#include "platform/Utf8_Check.h"

#include "Temp_Folder.h"
#include "Test_Context.h"
#include "Test_Texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Par_Gen;
using namespace Qt::StringLiterals;

namespace {

// What the page shows for an empty set of values. Tests change single cells of the result to
// describe an expected file.
Config::Par_Gen_Data Defaults()
{
    return Config::Par_Gen_Shown({});
}

// One page over a temporary configuration folder, as the program creates it.
struct Page
{
    // The configuration is activated before the page is created, so the page finds its folder and
    // file paths already set.
    Page()
    {
        context.Activate(folder.Path());
        page = std::make_unique<TFParGen>(context.Context);
    }

    // Shows the page (which loads the file) and lets the deferred boxes appear.
    void Open()
    {
        page->show();
        // Messages about the file are posted for after the show event; without this turn of the
        // event loop the box counts would be too low.
        QCoreApplication::processEvents();
    }

    // The path comes from the active configuration, while the next two helpers use the temporary
    // folder directly. The two part ways once a test points the configuration elsewhere.
    QString File() const { return configuration.Files.ParGen; }
    QByteArray File_Bytes() const { return folder.Read(QStringLiteral("ParGen.xml")); }
    void Write_File(const QByteArray &bytes) const { folder.Write(QStringLiteral("ParGen.xml"), bytes); }
    void Click_OK() { page->Btn_OK->click(); }
    // The cast is unchecked: pass a field that is a line edit here and a check-box field to Check,
    // since a mix-up is undefined behaviour and not a null pointer.
    QLineEdit *Edit(Field field) const { return static_cast<QLineEdit *>(page->Control(field)); }
    QCheckBox *Check(Field field) const { return static_cast<QCheckBox *>(page->Control(field)); }

    // Replaces a field's text the way a user does: select all, type.
    void Type(Field field, const QString &text)
    {
        QLineEdit *edit = Edit(field);
        edit->selectAll();
        // keyClicks with an empty text would press nothing and leave the old value selected, so
        // clearing needs the Delete key.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // The order of the members matters: the references below are bound to context, and page comes
    // last so that it is destroyed before the things it uses.
    Temp_Folder folder;
    Test_Context context;
    UI_Texts &texts = context.Texts;
    Active_Configuration &configuration = context.Configuration;
    // Records each box shown and supplies the scripted answers, so no test waits for a user.
    Scripted_Message_Boxes &boxes = context.Boxes;
    std::unique_ptr<TFParGen> page;
};

// Position and size relative to the parent widget, so the figures for a group or a button are
// coordinates on the page.
QRect Client_Rect(const QWidget &w)
{
    return w.geometry();
}

TEST(Communication_Page, Layout_With_Both_Groups_Open_And_Both_Closed)
{
    Page p;
    p.Open();
    TFParGen &w = *p.page;
    EXPECT_EQ(w.size(), QSize(312, 613));
    // Equal limits mean the user cannot resize the page; its size changes when a group opens or
    // closes.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(Client_Rect(*w.GB_Modbus_TCP_Master), QRect(8, 70, 296, 291));
    EXPECT_EQ(Client_Rect(*w.GB_DALI), QRect(8, 367, 296, 192));
    EXPECT_EQ(Client_Rect(*w.Btn_OK), QRect(71, 572, 112, 28));
    EXPECT_EQ(Client_Rect(*w.Btn_Cancel), QRect(192, 572, 112, 28));
    QGroupBox *group = w.GB_Modbus_TCP_Master;
    // mapTo gives the position inside the group even when the field sits in a container of its
    // own.
    EXPECT_EQ(w.E_IP4_Modbus_TCP_Master->mapTo(group, QPoint(0, 0)), QPoint(214, 43));
    EXPECT_EQ(w.E_SM1_Modbus_TCP_Master->mapTo(group, QPoint(0, 0)), QPoint(16, 98));
    EXPECT_EQ(w.E_GAT2_Modbus_TCP_Master->mapTo(group, QPoint(0, 0)), QPoint(82, 154));
    EXPECT_EQ(w.E_GAT2_Modbus_TCP_Master->width(), 60);
    EXPECT_EQ(w.E_CD_Modbus_TCP_Master->geometry().topLeft(), QPoint(148, 222));
    EXPECT_EQ(w.E_DALI_TimeOut->pos(), QPoint(148, 89));
    EXPECT_EQ(w.Btn_GB_DALI_Collapse->geometry(), QRect(280, 10, 11, 11));
    EXPECT_EQ(w.P_Title->Code_Label()->text(), QStringLiteral("KQ30417"));

    w.Btn_GB_Modbus_TCP_Master_Collapse->click();
    // The group shrinks from 291 to 26, that is by 265. What lies below moves up by the same
    // amount, 367 to 102, and the page goes from 613 to 348.
    EXPECT_EQ(Client_Rect(*w.GB_Modbus_TCP_Master), QRect(8, 70, 296, 26));
    EXPECT_EQ(Client_Rect(*w.GB_DALI), QRect(8, 102, 296, 192));
    EXPECT_EQ(w.height(), 348);
    w.Btn_GB_DALI_Collapse->click();
    EXPECT_EQ(Client_Rect(*w.GB_DALI), QRect(8, 102, 296, 26));
    // Closing the second group takes away another 192 - 26 = 166, so the button ends at 572 - 265
    // - 166 = 141 and the page at 182.
    EXPECT_EQ(w.Btn_OK->y(), 141);
    EXPECT_EQ(w.size(), QSize(312, 182));
    EXPECT_FALSE(w.L_IP_Modbus_TCP_Master->isVisible());
    EXPECT_FALSE(w.L_DALI_Console_Port->isVisible());
    EXPECT_FALSE(w.E_DALI_Console_Port->isVisible());
    // The two buttons of a group replace each other, so exactly one of them can be reached in
    // either state.
    EXPECT_FALSE(w.Btn_GB_DALI_Collapse->isVisible());
    EXPECT_TRUE(w.Btn_GB_DALI_Expande->isVisible());
    // The clipped fields of a collapsed group take no focus either.
    EXPECT_FALSE(w.E_TO_Modbus_TCP_Master->isVisible());

    // The states last for the run: the next opening keeps both groups closed.
    w.reject();
    // The same page object is shown again; reloading the file must not reset the groups.
    p.Open();
    EXPECT_FALSE(w.GB_Modbus_TCP_Master_Visible);
    EXPECT_FALSE(w.GB_DALI_Visible);
    EXPECT_EQ(w.size(), QSize(312, 182));

    w.Btn_GB_Modbus_TCP_Master_Expande->click();
    w.Btn_GB_DALI_Expande->click();
    // Opening both groups has to restore the exact starting size, which would fail if the moves up
    // and down did not cancel out.
    EXPECT_EQ(w.size(), QSize(312, 613));
    EXPECT_TRUE(w.L_IP_Modbus_TCP_Master->isVisible());
    EXPECT_TRUE(w.E_DALI_Console_Port->isVisible());
    EXPECT_TRUE(w.Btn_GB_DALI_Collapse->isVisible());
    EXPECT_FALSE(w.Btn_GB_DALI_Expande->isVisible());
}

TEST(Communication_Page, Without_A_File_Shows_The_Defaults_And_Cancel_Closes_Without_Asking)
{
    Page p;
    p.Open();
    const Config::Par_Gen_Data defaults = Defaults();
    EXPECT_EQ(p.page->Values(), defaults);
    EXPECT_EQ(p.Edit(IP1)->text(), QStringLiteral("192"));
    EXPECT_EQ(p.Edit(Console_Port)->text(), QStringLiteral("10001"));
    EXPECT_FALSE(p.Check(EN_GAT)->isChecked());
    // Filling the fields from the file or the defaults must not count as an edit, or Cancel would
    // ask for no reason.
    EXPECT_FALSE(p.page->Is_Change);

    p.page->Btn_Cancel->click();
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_EQ(p.page->result(), int(QDialog::Rejected));
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    // Opening and cancelling must not create the file.
    EXPECT_FALSE(QFileInfo::exists(p.File()));
}

TEST(Communication_Page, Every_Opening_Reloads_The_File)
{
    Page p;
    // The two boxes hold different texts on purpose: "1" checks a box, and "true" leaves it
    // unchecked.
    p.Write_File("<Par_Gen><Modbus_TCP_Master_IP4>7</Modbus_TCP_Master_IP4>"
                 "<DALI_ENABLE_DALI_2>1</DALI_ENABLE_DALI_2><DALI_SWITCH_OFF>true</DALI_SWITCH_OFF></Par_Gen>");
    p.Open();
    EXPECT_EQ(p.Edit(IP4)->text(), QStringLiteral("7"));
    EXPECT_TRUE(p.Check(Enable_DALI_2)->isChecked());
    EXPECT_FALSE(p.Check(Switch_Off)->isChecked());

    // Typed and cancelled: not kept.
    p.Type(IP4, QStringLiteral("8"));
    // Yes to leaving without saving; without it the page would stay open and the next Open would
    // not load the file again.
    p.boxes.Answer({true});
    p.page->reject();
    ASSERT_FALSE(p.page->isVisible());

    // This file leaves out the second box, so a state left over from the first file would show up
    // below.
    p.Write_File("<Par_Gen><Modbus_TCP_Master_IP4>9</Modbus_TCP_Master_IP4></Par_Gen>");
    p.Open();
    EXPECT_EQ(p.Edit(IP4)->text(), QStringLiteral("9"));
    EXPECT_FALSE(p.Check(Enable_DALI_2)->isChecked());
    EXPECT_FALSE(p.page->Is_Change);
}

TEST(Communication_Page, Cancel_After_An_Edit_Asks_Even_When_Changed_Back)
{
    Page p;
    p.Open();
    p.Type(IP1, QStringLiteral("193"));
    p.Type(IP1, QStringLiteral("192"));
    // The flag records that something was edited and does not compare values, so typing 192 again
    // does not clear it.
    EXPECT_TRUE(p.page->Is_Change);

    p.page->Btn_Cancel->click(); // No
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.boxes.Texts(), QStringList{QStringLiteral("Do you want to exit without saving changes?")});

    // Escape and the close box are a Cancel too.
    QTest::keyClick(p.page.get(), Qt::Key_Escape);
    EXPECT_TRUE(p.page->isVisible());
    p.page->close();
    EXPECT_TRUE(p.page->isVisible());
    // One question each for the button, Escape and the close box: all three take the same way out
    // and none asks twice.
    EXPECT_EQ(p.boxes.shown.size(), 3u);

    p.boxes.Answer({true});
    p.page->close();
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_FALSE(QFileInfo::exists(p.File()));

    // A check-box click is an edit as well.
    p.Open();
    // Empties the record, so the count below covers this opening alone.
    p.boxes.Clear();
    p.Check(Disable_Scan)->click();
    p.page->Btn_Cancel->click();
    EXPECT_EQ(p.boxes.shown.size(), 1u);
}

TEST(Communication_Page, OK_Saves_The_Texts_As_Typed)
{
    Page p;
    p.Open();
    // Hexadecimal is accepted and must reach the file as typed, not turned into 16.
    p.Type(IP3, QStringLiteral("0x10"));
    p.Type(Console_Port, QStringLiteral("9999"));
    p.Check(DALI_MAP)->click();
    p.Click_OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_FALSE(p.page->isVisible());
    EXPECT_EQ(p.page->result(), int(QDialog::Accepted));

    Config::Par_Gen_Data expected = Defaults();
    expected[IP3] = Config::Text_Cell("0x10");
    expected[Console_Port] = Config::Text_Cell("9999");
    expected[DALI_MAP] = Config::Text_Cell("1");
    // Compares the whole file, so a change to any other value or to the layout would fail as well.
    EXPECT_EQ(p.File_Bytes(), Config::Par_Gen_Bytes(expected));
}

TEST(Communication_Page, A_Failed_Check_Shows_Its_Message_And_Keeps_The_Page)
{
    Page p;
    p.Open();
    // Both texts are invalid, but each belongs to an option that is switched off, and the check
    // looks at them when the option is on.
    p.Type(GAT1, QStringLiteral("999"));
    p.Type(DALI_TimeOut, QStringLiteral("x"));
    p.Click_OK();
    // Unchecked GATEWAY and switch-off: saved as typed.
    EXPECT_TRUE(p.boxes.Nothing_Shown());
    EXPECT_TRUE(p.File_Bytes().contains("<Modbus_TCP_Master_GAT1>999</Modbus_TCP_Master_GAT1>"));

    // Opened again, the page reads 999 back from the file just saved, so the bad value is there
    // without being typed.
    p.Open();
    p.Check(EN_GAT)->click();
    p.Click_OK();
    EXPECT_EQ(p.boxes.Texts(),
              QStringList{QStringLiteral("Error Modbus TCP Master!! GATEWAY IP 1 must be between 0 and 255")});
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    EXPECT_TRUE(p.page->isVisible());
    // The field at fault gets the focus, so the user can correct it at once.
    EXPECT_EQ(p.page->focusWidget(), p.Edit(GAT1));
    EXPECT_EQ(p.Edit(GAT1)->text(), QStringLiteral("999"));
    // The box was checked on the page, yet the file still holds the 0 of the earlier save: a
    // failed check writes nothing.
    EXPECT_TRUE(p.File_Bytes().contains("<Modbus_TCP_Master_EN_GAT>0</Modbus_TCP_Master_EN_GAT>"));
}

// The address fields' keys are their own; here the page's chain: address, mask, gateway.
TEST(Communication_Page, The_Dot_Moves_Through_The_Twelve_Byte_Fields)
{
    Page p;
    p.Open();
    TFParGen &w = *p.page;
    // Each pair is the field where the dot is typed and the field that must have the focus
    // afterwards. The last byte has no successor and keeps it.
    for (const auto &[from, to] : {std::pair{IP4, SM1}, std::pair{SM4, GAT1}, std::pair{GAT4, GAT4}}) {
        p.Edit(from)->setFocus();
        QTest::keyClick(p.Edit(from), '.');
        EXPECT_EQ(w.focusWidget(), p.Edit(to)) << from;
    }
    // The dot moves the focus and is not entered: both fields still hold their default text.
    EXPECT_EQ(p.Edit(IP4)->text(), QStringLiteral("5"));
    EXPECT_EQ(p.Edit(GAT4)->text(), QStringLiteral("1"));

    // Other fields take the dot as text; the check on save catches it.
    QTest::keyClick(p.Edit(TimeOut), '.');
    EXPECT_EQ(p.Edit(TimeOut)->text(), QStringLiteral("1000."));
}

TEST(Communication_Page, Tab_Follows_The_Page_From_Top_To_Bottom)
{
    Page p;
    p.Open();
    TFParGen &w = *p.page;
    // Both groups are open after Open, so the collapse buttons are the visible ones and belong in
    // the list; the expand buttons do not.
    std::vector<QWidget *> expected = {w.Btn_GB_Modbus_TCP_Master_Collapse};
    for (Field field :
         {IP1, IP2, IP3, IP4, SM1, SM2, SM3, SM4, EN_GAT, GAT1, GAT2, GAT3, GAT4, TimeOut, Cyclic, DALI_MAP})
        expected.push_back(w.Control(field));
    expected.push_back(w.Btn_GB_DALI_Collapse);
    for (Field field : {Console_Port, Switch_Off, DALI_TimeOut, Disable_Scan, Enable_DALI_2})
        expected.push_back(w.Control(field));
    expected.push_back(w.Btn_OK);
    expected.push_back(w.Btn_Cancel);

    std::vector<QWidget *> chain;
    QWidget *at = expected.front();
    // The focus chain is a ring through all widgets of the window, so the walk ends on coming back
    // to its start. The limit of 100 stops it if the start is never met again.
    do {
        // Labels, containers and hidden buttons are in the ring too; this keeps what the Tab key
        // would really stop at.
        if (at->isVisible() && (at->focusPolicy() & Qt::TabFocus))
            chain.push_back(at);
        at = at->nextInFocusChain();
    } while (at != expected.front() && chain.size() < 100);
    EXPECT_EQ(chain, expected);
}

TEST(Communication_Page, A_File_That_Is_Not_XML_Is_Reported_And_Replaced_Only_When_The_User_Agrees)
{
    Page p;
    const QByteArray broken = "<Par_Gen>\n<Modbus_TCP_Master_IP1>10</Par_Gen>";
    p.Write_File(broken);
    p.Open();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    // Loading the same file separately yields the parser's own message, so the test does not
    // repeat its wording.
    Xml_File xml;
    xml.Load(p.File());
    EXPECT_EQ(p.boxes.shown[0].text, xml.Error());
    EXPECT_TRUE(p.boxes.shown[0].text.contains(QStringLiteral("line 2"))) << p.boxes.shown[0].text.toStdString();
    // Nothing of the broken file is taken over, not even the value that stood before the error.
    EXPECT_EQ(p.page->Values(), Defaults());
    EXPECT_FALSE(p.page->Is_Change);

    p.boxes.Clear();
    p.Type(TimeOut, QStringLiteral("2000"));
    p.Click_OK(); // No
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_TRUE(p.boxes.Last().startsWith(QStringLiteral(
        "ParGen.xml was not read whole: saving replaces it with what this page shows. Save anyway?\n\n")))
        << p.boxes.Last().toStdString();
    // The question repeats why the file could not be read, so the user can judge what saving would
    // replace.
    EXPECT_TRUE(p.boxes.Last().contains(xml.Error()));
    EXPECT_TRUE(p.page->isVisible());
    // After No the page stays open with the typed value and the file is untouched.
    EXPECT_EQ(p.File_Bytes(), broken);

    p.boxes.Answer({true});
    p.Click_OK();
    EXPECT_FALSE(p.page->isVisible());
    Config::Par_Gen_Data expected = Defaults();
    expected[TimeOut] = Config::Text_Cell("2000");
    // The value typed before the No is still saved after the Yes, together with defaults for
    // everything else.
    EXPECT_EQ(p.File_Bytes(), Config::Par_Gen_Bytes(expected));

    // Read whole now: the next save asks nothing.
    p.Open();
    // The successful save wrote a readable file, and opening it again lifts the warning state.
    p.boxes.Clear();
    p.Click_OK();
    EXPECT_TRUE(p.boxes.Nothing_Shown());
}

TEST(Communication_Page, A_Failed_Write_Names_The_File_And_Keeps_The_Page)
{
    // The configuration's folder has gone: nothing to read, nothing can be written.
    Page p;
    p.configuration.Project_Folder = p.folder.File(QStringLiteral("gone"));
    // The file paths are derived from the project folder, so they have to be set anew after it
    // changes and before the page loads.
    p.configuration.Set_Files();
    p.Open();
    p.Type(IP2, QStringLiteral("1"));
    p.Click_OK();
    // A missing file is no error on opening, so the one box is about the failed write.
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Error_Box);
    const QString start = QDir::toNativeSeparators(p.File()) + QStringLiteral(" cannot be written: ");
    EXPECT_TRUE(p.boxes.Last().startsWith(start)) << p.boxes.Last().toStdString();
    // Something has to follow the fixed words, namely the reason for the failure.
    EXPECT_GT(p.boxes.Last().size(), start.size());
    EXPECT_TRUE(p.page->isVisible());
    EXPECT_EQ(p.Edit(IP2)->text(), QStringLiteral("1"));

    // A folder where the file should be: reported on opening, and still there after OK.
    Page q;
    // Writing a file below this name turns ParGen.xml itself into a folder, which can be neither
    // read nor replaced as a file.
    q.folder.Write(QStringLiteral("ParGen.xml/keep"), "x");
    q.Open();
    ASSERT_EQ(q.boxes.shown.size(), 1u);
    // Yes to saving over a file that was not read; otherwise the write would not be tried at all.
    q.boxes.Answer({true});
    q.Click_OK();
    // The report on opening, the question before saving, and the failed write.
    ASSERT_EQ(q.boxes.shown.size(), 3u);
    EXPECT_TRUE(q.boxes.Last().startsWith(QDir::toNativeSeparators(q.File()) + QStringLiteral(" cannot be written: ")));
    EXPECT_TRUE(q.page->isVisible());
    EXPECT_EQ(q.folder.Read(QStringLiteral("ParGen.xml/keep")), QByteArray("x"));
}

TEST(Communication_Page, Texts_And_Hints_Come_From_The_Table)
{
    Page p;
    // Replaces every text by T and its number, so a label showing T560 proves which entry it
    // takes. It has to run before Set_Lang copies the texts into the controls.
    Mark_Texts(p.texts);
    TFParGen &w = *p.page;
    w.Set_Lang();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("T400"));
    EXPECT_EQ(w.P_Title->Description(), QStringLiteral("T401"));
    EXPECT_EQ(w.Btn_OK->text(), QStringLiteral("T402"));
    EXPECT_EQ(w.Btn_Cancel->toolTip(), QStringLiteral("T426"));
    EXPECT_EQ(w.GB_Modbus_TCP_Master->title(), QStringLiteral("T558"));
    EXPECT_EQ(w.GB_DALI->title(), QStringLiteral("T463"));
    EXPECT_EQ(w.Btn_GB_DALI_Collapse->toolTip(), QStringLiteral("T409"));
    EXPECT_EQ(w.Btn_GB_Modbus_TCP_Master_Expande->toolTip(), QStringLiteral("T410"));
    EXPECT_EQ(w.L_SM_Modbus_TCP_Master->text(), QStringLiteral("T560"));
    EXPECT_EQ(w.E_IP2_Modbus_TCP_Master->toolTip(), QStringLiteral("T428"));
    EXPECT_EQ(w.E_SM3_Modbus_TCP_Master->toolTip(), QStringLiteral("T433"));
    EXPECT_EQ(w.E_GAT4_Modbus_TCP_Master->toolTip(), QStringLiteral("T439"));
    EXPECT_EQ(w.CB_En_GAT_Modbus_TCP_Master->text(), QStringLiteral("T561"));
    EXPECT_EQ(w.CB_En_GAT_Modbus_TCP_Master->toolTip(), QStringLiteral("T435"));
    EXPECT_EQ(w.L_CD_Modbus_TCP_Master->text(), QStringLiteral("T563"));
    EXPECT_EQ(w.E_TO_Modbus_TCP_Master->toolTip(), QStringLiteral("T564"));
    EXPECT_EQ(w.CB_ModbusTCPMaster_Map_DALI->toolTip(), QStringLiteral("T1265"));
    EXPECT_EQ(w.L_DALI_TimeOut->text(), QStringLiteral("T554"));
    EXPECT_EQ(w.CB_DALI_SwitchOff->text(), QStringLiteral("T553"));
    EXPECT_EQ(w.CB_DALI_Disable_Scan->toolTip(), QStringLiteral("T1291"));
    EXPECT_EQ(w.CB_DALI_En_DALI2->text(), QStringLiteral("T1292"));

    // Every control the user can reach carries a hint.
    for (QWidget *control : w.findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractButton *>(control)) {
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
        }
    }
}

} // namespace

namespace {

// Files of each kind the page used to lose or change, confirmed with OK at once: OK keeps the
// image, or asks question 904 first, and No leaves the file byte for byte.
TEST(Communication_Page, Ok_Without_An_Edit_Keeps_The_Image_Or_Asks_First)
{
    struct Case
    {
        const char *Name;
        QByteArray File;
        // True where saving would lose something the page cannot show, such as a comment or an
        // unknown element.
        bool Asks;
    };
    const Case cases[] = {
        {"a comment before the root", "<!--note--><Par_Gen><DALI_CONSOLE_PORT>9999</DALI_CONSOLE_PORT></Par_Gen>",
         true},
        {"a processing instruction before the root",
         "<?x y?><Par_Gen><DALI_CONSOLE_PORT>9999</DALI_CONSOLE_PORT></Par_Gen>", true},
        {"an unknown element", "<Par_Gen><DALI_PORT>9999</DALI_PORT></Par_Gen>", true},
        {"bytes that are not UTF-8", "<Par_Gen><DALI_TIMEOUT>\xE9</DALI_TIMEOUT></Par_Gen>", true},
        {"a box that is not 1",
         "<Par_Gen><DALI_SWITCH_OFF>Y</DALI_SWITCH_OFF><DALI_TIMEOUT>30</DALI_TIMEOUT></Par_Gen>", false},
        {"some values only", "<Par_Gen><Modbus_TCP_Master_IP4>7</Modbus_TCP_Master_IP4></Par_Gen>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Page p;
        p.Write_File(c.File);
        Image_Compiler compiler;
        // Compiled before the page touches the file, as the reference for the image after OK.
        const QString before_error = compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path()));
        const QByteArray before = compiler.Image();
        p.Open();
        // Opening may already have shown a box about the file, so what OK adds is counted from
        // here.
        const std::size_t at_open = p.boxes.shown.size();
        p.boxes.Answer({false});
        p.Click_OK();
        if (c.Asks) {
            ASSERT_EQ(p.boxes.shown.size(), at_open + 1);
            EXPECT_TRUE(p.boxes.Last().startsWith(u"ParGen.xml was not read whole"_s)) << p.boxes.Last().toStdString();
            EXPECT_TRUE(p.page->isVisible());
            EXPECT_EQ(p.File_Bytes(), c.File);
        } else {
            EXPECT_EQ(p.boxes.shown.size(), at_open);
            EXPECT_FALSE(p.page->isVisible());
            // Checked in this branch alone: a file that leads to the question need not compile,
            // but one saved without asking must have done so before.
            EXPECT_EQ(before_error, QString());
            EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path())), QString());
            // The file may be written differently, with elements added for instance, as long as
            // the image made from it is the same.
            EXPECT_EQ(compiler.Image(), before);
        }
    }
}

// A field shows its value character for character: a leading U+FEFF stays (the image reads the
// text as no number, and so does the check), and no length is cut, the line edit's usual limit
// of 32767 and one past it included. OK without an edit then keeps the image.
TEST(Communication_Page, Shows_Each_Text_Character_For_Character)
{
    struct Case
    {
        const char *Name;
        Field Where;
        QString Text;
        int Check_Text; // the error OK shows, 0 for none
    };
    // The long texts sit in the DALI time-out because its check is skipped while switch-off is
    // unchecked, so OK can save them. Counted in UTF-16 units, the last case is 40000 long, as
    // each of its 20000 characters takes a surrogate pair.
    const Case cases[] = {
        {"a byte after U+FEFF", IP4, u"\uFEFF5"_s, 569},
        {"a time-out after U+FEFF twice", TimeOut,
         u"\uFEFF\uFEFF"
         "100"_s,
         578},
        {"a U+FEFF inside and at the end", DALI_TimeOut, u"1\uFEFF2\uFEFF"_s, 0},
        {"32767 characters", DALI_TimeOut, QString(32767, u'7'), 0},
        {"32768 characters", DALI_TimeOut, QString(32768, u'8'), 0},
        {"40000 characters of two and three bytes", DALI_TimeOut, QString(20000, u'\u00FC') + QString(20000, u'\u20AC'),
         0},
        {"20000 characters of four bytes", DALI_TimeOut, QString(20000, u'x').replace(u'x', u"\U0001D11E"_s), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Page p;
        const QByteArray file = "<Par_Gen><" + QByteArray(Element_Names[c.Where]) + ">" + c.Text.toUtf8() + "</" +
                                QByteArray(Element_Names[c.Where]) + "></Par_Gen>";
        p.Write_File(file);
        Image_Compiler compiler;
        ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path())), QString());
        const QByteArray before = compiler.Image();
        p.Open();
        // A box on opening is tolerated for the cases whose value the check will refuse; the
        // others must open silently.
        EXPECT_TRUE(p.boxes.Nothing_Shown() || c.Check_Text != 0) << p.boxes.Last().toStdString();
        EXPECT_EQ(p.Edit(c.Where)->text(), c.Text);
        p.boxes.Clear();
        p.Click_OK();
        if (c.Check_Text != 0) {
            // The error is looked up by its number, so the case does not depend on the wording.
            EXPECT_EQ(p.boxes.Last(), p.texts.Text(c.Check_Text));
            EXPECT_TRUE(p.page->isVisible());
            EXPECT_EQ(p.File_Bytes(), file);
            // Nothing was saved, so there is no new file or image to compare.
            continue;
        }
        EXPECT_TRUE(p.boxes.Nothing_Shown()) << p.boxes.Last().toStdString();
        EXPECT_FALSE(p.page->isVisible());
        // The brackets on both sides pin down the whole value: a text that was cut or had
        // something added would not match.
        EXPECT_TRUE(p.File_Bytes().contains(QByteArray(">" + c.Text.toUtf8() + "<")));
        EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path())), QString());
        EXPECT_EQ(compiler.Image(), before);
    }
}

// After a Yes to the question, every value written is UTF-8: what could not be read is written
// as the page showed it, a check box by its state. Each such value is named when the page opens.
TEST(Communication_Page, After_A_Yes_Every_Value_Written_Is_Utf8)
{
    Page p;
    // Three values end in or consist of bytes that are not valid UTF-8, two of them in check
    // boxes; the port is valid and serves as the control.
    p.Write_File("<Par_Gen><DALI_SWITCH_OFF>1\xFF</DALI_SWITCH_OFF><DALI_TIMEOUT>4\xE9</DALI_TIMEOUT>"
                 "<DALI_ENABLE_DALI_2>\xC3</DALI_ENABLE_DALI_2><DALI_CONSOLE_PORT>9999</DALI_CONSOLE_PORT></Par_Gen>");
    p.Open();
    ASSERT_FALSE(p.boxes.shown.empty());
    const QString opened = p.boxes.shown.front().text;
    for (const char *name : {"DALI_SWITCH_OFF", "DALI_TIMEOUT", "DALI_ENABLE_DALI_2"})
        EXPECT_TRUE(opened.contains(QLatin1String(name) + u" is not UTF-8 text"_s)) << name << opened.toStdString();
    // The byte that cannot be read appears as the replacement character, so the user sees
    // beforehand what a Yes would write.
    EXPECT_TRUE(opened.contains(u"the page shows \"4\uFFFD\""_s)) << opened.toStdString();
    // With the stray byte behind it the text is not exactly "1", so the box reads as unchecked.
    EXPECT_FALSE(p.Check(Switch_Off)->isChecked());
    p.boxes.Clear();
    p.boxes.Answer({true});
    p.Click_OK();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    EXPECT_TRUE(p.boxes.Last().contains(u"saving writes what the page shows"_s)) << p.boxes.Last().toStdString();
    EXPECT_FALSE(p.page->isVisible());
    const QByteArray written = p.File_Bytes();
    EXPECT_TRUE(Is_Utf8(std::string_view(written.constData(), std::size_t(written.size()))));
    EXPECT_TRUE(written.contains("<DALI_SWITCH_OFF>0</DALI_SWITCH_OFF>"));
    // The three bytes are the replacement character in UTF-8, the same one the page showed.
    EXPECT_TRUE(written.contains("<DALI_TIMEOUT>4\xEF\xBF\xBD</DALI_TIMEOUT>"));
    EXPECT_TRUE(written.contains("<DALI_ENABLE_DALI_2>0</DALI_ENABLE_DALI_2>"));
    // A readable value passes through the same save unchanged.
    EXPECT_TRUE(written.contains("<DALI_CONSOLE_PORT>9999</DALI_CONSOLE_PORT>"));
    Image_Compiler compiler;
    EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(p.folder.Path())), QString());
}

TEST(Communication_Page, A_Box_That_Reads_Otherwise_Is_Named_On_Opening_And_Kept)
{
    Page p;
    p.Write_File("<Par_Gen><DALI_DISABLE_SCAN>true</DALI_DISABLE_SCAN></Par_Gen>");
    p.Open();
    ASSERT_EQ(p.boxes.shown.size(), 1u);
    // A warning and not an error: the file was read whole, and one value merely reads differently
    // from how it looks.
    EXPECT_EQ(p.boxes.shown[0].kind, Scripted_Message_Boxes::Shown::Warning_Box);
    EXPECT_TRUE(
        p.boxes.Last().endsWith(u"ParGen.xml, DALI_DISABLE_SCAN: \"true\" is not \"1\": the box reads as unchecked"_s));
    EXPECT_FALSE(p.Check(Disable_Scan)->isChecked());
    p.Click_OK();
    // No question was needed and the box was not touched, so its original text stays. Unlike the
    // unreadable boxes in the test before, it is not rewritten as 0.
    EXPECT_TRUE(p.File_Bytes().contains("<DALI_DISABLE_SCAN>true</DALI_DISABLE_SCAN>"));
}

} // namespace
