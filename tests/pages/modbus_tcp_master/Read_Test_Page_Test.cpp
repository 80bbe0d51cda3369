// Test Read of the Modbus page against slaves on 127.0.0.1: the stand-in, a socket that never
// answers, offscreen.
#include "common/Rule_Table_View.h"
#include "pages/modbus_tcp_master/UModbus_Read_Test.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "Modbus_Test_Support.h"
#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace Modbus_Test_Support;

namespace {

// Builds one read rule as it stands in the file. NPoint 2 and Position 4 are fixed, and the
// expected result texts below depend on them. The arguments go in unescaped, so they must hold no
// quotes or other XML special characters.
QByteArray Row(const char *enable, std::uint16_t port, const char *address, const char *mnemonic)
{
    return QByteArray("<row Enable=\"") + enable + "\" IP_Address=\"127.0.0.1\" Port=\"" + QByteArray::number(port) +
           "\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"" + address +
           "\" NPoint=\"2\" PollTime=\"100\" MaxError=\"3\" Position=\"4\" Bit=\"0\" Swap=\"N\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

// The Modbus page, shown over a temporary configuration that holds the given read rules and one
// write rule.
struct Page
{
    explicit Page(const QByteArray &read_rows)
    {
        context.Activate(folder.Path(), u"Plant"_s);
        // The file has to be in place before show(), because the page loads it when it is shown.
        folder.Write(u"ModbusTCPM_SetAccess.xml"_s,
                     "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows +
                         "</Modbus_Read><Modbus_Write><row Enable=\"Y\" IP_Address=\"127.0.0.1\" Port=\"9\" "
                         "Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
                         "OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" "
                         "Mnemonic=\"w\"/></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
        page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
        // Replaces the time-out of the settings, so a silent slave costs a test 300 ms; tests that
        // need other limits change it before they click.
        page->Test_Read_Timeouts = Modbus_Slaves::Test_Timeouts{300, 300};
        page->show();
        QApplication::processEvents();
    }

    // Starts a test by the button and returns while it may still be running, so callers wait for
    // Running() to turn false before they read final results.
    TFModbus_Read_Test &Test_Read()
    {
        page->Btn_Test_Read->click();
        return *page->Read_Test_Page();
    }

    // The texts of result row n, counted from 0. A row that does not exist gives an empty list,
    // which must not be indexed.
    QStringList Line(int n) const
    {
        QStringList texts;
        const QTreeWidgetItem *item = page->Read_Test_Page()->LV_Results->topLevelItem(n);
        for (int c = 0; item && c < TFModbus_Read_Test::Column_Count; ++c)
            texts << item->text(c);
        return texts;
    }

    // The order matters: boxes refers into context and has to follow it, and page, built from
    // context, is declared last so that it is destroyed first.
    Temp_Folder folder;
    Test_Context context;
    Scripted_Message_Boxes &boxes = context.Boxes;
    std::unique_ptr<TFModbus_TCP_Master_Set_Access> page;
};

Config::Modbus_Rules_Data Served_Rules()
{
    Config::Modbus_Rules_Data data;
    data.Read = {Rule_Row({{A::NPoint, "2"}})};
    return data;
}

// Four rules give the three outcomes in turn, an answer, an exception and a time-out, and the
// fourth is disabled.
TEST(Modbus_Read_Test_Page, Lists_Each_Enabled_Rule_With_Its_Outcome)
{
    // Both slaves are declared before the page and so outlive it.
    const Running_Stand_In stand_in(Served_Rules());
    const Silent_Slave silent;
    Page p(Row("Y", stand_in.Port(), "0", "meter") + Row("Y", stand_in.Port(), "50", "beyond") +
           Row("Y", silent.Port(), "0", "silent") + Row("N", stand_in.Port(), "0", "spare"));

    TFModbus_Read_Test &list = p.Test_Read();
    // The click came back while the silent slave still keeps the test waiting: the window paints.
    EXPECT_TRUE(list.Running());
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(list.Btn_Stop->isEnabled());
    EXPECT_TRUE(list.L_Write_Note->text().contains(u"write rules are never sent"_s));
    // Keeps the event loop running while it waits, which lets the test go on; 5 seconds leave
    // ample room over the 300 ms time-out.
    QTRY_VERIFY_WITH_TIMEOUT(!list.Running(), 5000);

    ASSERT_EQ(list.LV_Results->topLevelItemCount(), 3); // the disabled rule is left out
    const QString port = QString::number(stand_in.Port());
    // Holding Register is read with function code 3, and address 0 shows as register 40001. The
    // bytes start at Position 4, high byte first: 256 is 01 00 and 257 is 01 01.
    EXPECT_EQ(p.Line(0), (QStringList{u"1 meter"_s, u"127.0.0.1:"_s + port + u" · ID 1 · FC 03 · 0 (40001) · ×2"_s,
                                      u"Answered"_s, u"256 (0x0100), 257 (0x0101)"_s, u"@4: 01 00 01 01"_s}));
    EXPECT_EQ(p.Line(1)[2], u"Modbus exception 2: Illegal Data Address"_s);
    EXPECT_EQ(p.Line(2)[2], u"No answer within 300 ms"_s);
    // An exception counts as tested but not as answered, so only the first rule adds to the second
    // number.
    EXPECT_EQ(list.L_Count->text(), u"3 of 3 rules tested, 1 answered"_s);
    EXPECT_FALSE(list.Btn_Stop->isEnabled());

    // A whole row selected is tested alone, enabled or not.
    list.Btn_OK->click();
    EXPECT_FALSE(list.isVisible());
    p.page->ACG_Modbus_Read->Select_Row(4);
    TFModbus_Read_Test &again = p.Test_Read();
    QTRY_VERIFY_WITH_TIMEOUT(!again.Running(), 5000);
    ASSERT_EQ(again.LV_Results->topLevelItemCount(), 1);
    // The number is the rule's row in the table, not its place in this list, where it is the only
    // line.
    EXPECT_EQ(p.Line(0)[0], u"4 spare"_s);
    EXPECT_EQ(p.Line(0)[2], u"Answered"_s);

    // Test Read belongs to the read table's tab.
    p.page->PC_Modbus->setCurrentIndex(1);
    EXPECT_FALSE(p.page->Btn_Test_Read->isVisible());
}

TEST(Modbus_Read_Test_Page, Stop_Ends_A_Waiting_Test_At_Once)
{
    const Silent_Slave silent;
    Page p(Row("Y", silent.Port(), "0", "a") + Row("Y", silent.Port(), "1", "b"));
    // Longer than the 2 seconds allowed below, so the test can end in time only through Stop and
    // not by a time-out.
    p.page->Test_Read_Timeouts = Modbus_Slaves::Test_Timeouts{5000, 5000};
    TFModbus_Read_Test &list = p.Test_Read();
    ASSERT_TRUE(list.Running());
    list.Btn_Stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(!list.Running(), 2000);
    EXPECT_EQ(p.Line(0)[2], u"Stopped"_s);
    // The second rule is marked as well, so stopping leaves no line without an outcome.
    EXPECT_EQ(p.Line(1)[2], u"Stopped"_s);
    EXPECT_EQ(list.L_Count->text(), u"0 of 2 rules tested, 0 answered · Stopped"_s);
}

} // namespace

// Without a time-out of its own the test waits as long as the gateway would: the Modbus TCP
// time-out of the communication settings.
TEST(Modbus_Read_Test_Page, Waits_The_Time_Out_Of_The_Communication_Settings)
{
    const Silent_Slave silent;
    Page p(Row("Y", silent.Port(), "0", "a"));
    // Written after the page is shown, so the value must be read when the test starts and not when
    // the page opens.
    p.folder.Write(u"ParGen.xml"_s, "<Par_Gen><Modbus_TCP_Master_TimeOut>250</Modbus_TCP_Master_TimeOut></Par_Gen>");
    // Drops the 300 ms set by Page, which would otherwise take the place of the 250 ms in the
    // file.
    p.page->Test_Read_Timeouts.reset();
    TFModbus_Read_Test &list = p.Test_Read();
    QTRY_VERIFY_WITH_TIMEOUT(!list.Running(), 5000);
    EXPECT_EQ(p.Line(0)[2], u"No answer within 250 ms"_s);
}
