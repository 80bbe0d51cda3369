/*
 * Checks the comparison of a project's current image with the one last kept for an address. One
 * test takes a single project through four situations: nothing kept, an older image kept, the
 * current image kept, and the current image gone. The order matters, because each step relies on
 * what the earlier ones stored.
 */
#include "shell/Sent_Changes.h"

#include "common/Active_Configuration.h"
#include "image/Compile_And_Write_Image.h"
#include "language/UI_Texts.h"

#include "Diff_Fixtures.h"
#include "Temp_Folder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Kind = Sent_Changes::Kind;

namespace {

// A configuration whose bin/bank.bin is side b of a diff fixture, and its side a as an image.
struct Sent_Project
{
    // Side b becomes the project's own image, while side a is compiled to a separate file and read
    // into before. EXPECT is used because ASSERT cannot be used in a constructor.
    Sent_Project()
    {
        const Diff_Case c = Make_Diff_Case(work, u"par_gen_value"_s);
        project = c.B;
        EXPECT_EQ(Compile_And_Write_Image(project), QString());
        EXPECT_EQ(Compile_And_Write_Image(c.A, work.File(u"a.bin"_s)), QString());
        before = work.Read(u"a.bin"_s);
    }
    QByteArray Current() const
    {
        QFile file(Active_Configuration::Image_File_In(project));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Temp_Folder work;
    QString project;
    QByteArray before;
    const QDateTime time = QDateTime(QDate(2026, 12, 21), QTime(4, 30), Qt::UTC);
    UI_Texts texts;
};

TEST(Sent_Changes, Are_Listed_Against_The_Image_Last_Sent_To_That_Address)
{
    Sent_Project p;
    Sent_Changes changes = Changes_Since_Sent(p.project, u"10.0.0.7"_s, p.texts);
    EXPECT_EQ(changes.Result, Kind::None_Sent);
    EXPECT_EQ(changes.Description, u"No configuration was sent to 10.0.0.7 before."_s);

    ASSERT_EQ(Keep_Sent_Image(p.project, p.before, u"10.0.0.7"_s, p.time), QString());
    changes = Changes_Since_Sent(p.project, u"10.0.0.7"_s, p.texts);
    ASSERT_EQ(changes.Result, Kind::Changed);
    EXPECT_TRUE(changes.Description.startsWith(u"Changes against the configuration sent to 10.0.0.7 on "_s));
    // join puts no line break after the last line, but the expected file ends with one.
    EXPECT_EQ(changes.Lines.join(u'\n') + u'\n', QString::fromUtf8(Diff_Data_File(u"par_gen_value/expected.txt"_s)));
    // Leading zeros in an address make no difference, while another address has its own history.
    EXPECT_EQ(Changes_Since_Sent(p.project, u"10.0.0.007"_s, p.texts).Result, Kind::Changed);
    EXPECT_EQ(Changes_Since_Sent(p.project, u"10.0.0.8"_s, p.texts).Result, Kind::None_Sent);

    // Replaces the older image kept for this address, so the comparison now finds equal images.
    ASSERT_EQ(Keep_Sent_Image(p.project, p.Current(), u"10.0.0.7"_s, p.time), QString());
    changes = Changes_Since_Sent(p.project, u"10.0.0.7"_s, p.texts);
    EXPECT_EQ(changes.Result, Kind::Same);
    EXPECT_TRUE(changes.Lines.isEmpty());
    EXPECT_TRUE(changes.Description.startsWith(u"Nothing changes"_s));

    // An image about to be sent that cannot be read is said so.
    QFile::remove(Active_Configuration::Image_File_In(p.project));
    changes = Changes_Since_Sent(p.project, u"10.0.0.7"_s, p.texts);
    EXPECT_EQ(changes.Result, Kind::Not_Readable);
    EXPECT_TRUE(changes.Description.contains(u"bank.bin"_s));
}

} // namespace
