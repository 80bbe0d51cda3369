#include "common/UImport_Preview.h"
#include "config/Configuration_Check.h"
#include "config/Table_Csv_Preview.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "Maximal_Configuration.h"
#include "Temp_Folder.h"
#include "Test_Context.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class Modbus_Table_Transfer_Test : public ::testing::Test
{
protected:
    Modbus_Table_Transfer_Test()
    {
        // The configuration must be on disk before it is activated and the page shown, because
        // showing loads the rule file.
        Maximal_Configuration().Write(folder.Path());
        context.Activate(folder.Path());
        page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
        page->Transfer.Save_File_Name = [this](QWidget *, const QString &, const QString &) { return csv_; };
        page->Transfer.Open_File_Name = [this](QWidget *, const QString &, const QString &) { return csv_; };
        // Stands in place of running the dialog. Without an answer_ the preview counts as
        // cancelled, and previews_ lets a test check that it really came up.
        page->Transfer.Run_Preview = [this](QDialog &preview) {
            ++previews_;
            return answer_ ? answer_(static_cast<TFImport_Preview &>(preview)) : int(QDialog::Rejected);
        };
        page->show();
        QApplication::processEvents();
    }
    ~Modbus_Table_Transfer_Test() override { page->hide(); }

    QByteArray File() const { return folder.Read(u"ModbusTCPM_SetAccess.xml"_s); }

    Temp_Folder folder;
    Test_Context context;
    std::unique_ptr<TFModbus_TCP_Master_Set_Access> page;
    // Initialised from folder, and so declared after it.
    QString csv_ = folder.File(u"rules.csv"_s);
    std::function<int(TFImport_Preview &)> answer_;
    int previews_ = 0;
};

TEST_F(Modbus_Table_Transfer_Test, Both_Full_Tables_Come_Back_To_The_Same_File)
{
    const QByteArray before = File();
    // The file comes back as it is, so the preview names what the check names today, no more.
    const Config::Problems today = Config::Check_Folder(folder.Path(), context.Texts, '.');
    for (int tab : {0, 1}) {
        page->PC_Modbus->setCurrentIndex(tab);
        page->Btn_Export->click();
        const Config::Csv_Table table = tab == 0 ? Config::Csv_Table::Modbus_Read : Config::Csv_Table::Modbus_Write;
        answer_ = [&](TFImport_Preview &preview) {
            EXPECT_EQ(preview.Result().size(), 512);
            EXPECT_EQ(Count_Lines(preview.Lines()).Changed, 0);
            EXPECT_EQ(preview.Problems().size(), Config::To_Preview_Problems(table, today).size());
            return int(QDialog::Accepted);
        };
        page->Btn_Import->click();
        QFile::remove(csv_);
    }
    EXPECT_EQ(previews_, 2);
    EXPECT_TRUE(page->Edited());
    page->Btn_OK->click();
    EXPECT_TRUE(context.Boxes.Texts().isEmpty()) << context.Boxes.Texts().join(u'\n').toStdString();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(File(), before);
}

// A slave's register map typed into a spreadsheet: only some columns, a bad port. The preview
// names the port on its cell; OK puts the rows into the table, and the page's OK then refuses.
TEST_F(Modbus_Table_Transfer_Test, Imported_Rows_Go_Through_The_Page_Checks)
{
    const QByteArray before = File();
    page->PC_Modbus->setCurrentIndex(0);
    folder.Write(u"rules.csv"_s,
                 "Slave IP Address;Port;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit\n"
                 "10.0.0.9;70000;1;Holding Register;0;1;100;3;0;0\n");
    answer_ = [](TFImport_Preview &preview) {
        preview.RB_Append->click();
        EXPECT_FALSE(preview.Fits()); // 512 rules and one more
        preview.RB_Replace->click();
        EXPECT_EQ(Count_Lines(preview.Lines()).Removed, 511);
        // The one error is the port on its cell; the rest is what the whole check says of the
        // write table beside it.
        QList<Preview_Problem> errors;
        for (const Preview_Problem &problem : preview.Problems())
            if (problem.Level == Preview_Level::Error)
                errors << problem;
        EXPECT_EQ(errors.size(), 1);
        if (!errors.isEmpty()) {
            EXPECT_EQ(errors[0].Row, 1);
            EXPECT_EQ(errors[0].Column, 2);
        }
        EXPECT_TRUE(preview.Btn_OK->isEnabled());
        return int(QDialog::Accepted);
    };
    page->Btn_Import->click();
    EXPECT_EQ(page->Read_Table().Cell(2, 1), u"10.0.0.9"_s);
    EXPECT_EQ(page->Read_Table().Cell(1, 1), u"Y"_s); // left out: as a new row
    EXPECT_TRUE(page->Read_Table().Cell(2, 2).isEmpty());
    page->Btn_OK->click();
    ASSERT_FALSE(context.Boxes.Texts().isEmpty());
    EXPECT_EQ(context.Boxes.Texts().back(), u"Error row 1!! [Modbus Read] Port must be between 0 and 65535"_s);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(File(), before);
}

} // namespace
