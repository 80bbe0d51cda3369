/*
 * Covers the image kept beside a project after it was sent, and the comparison of addresses.
 * Keep_Sent_Image stores two files in the project's bin folder, the image and a record with
 * address and time. Read_Sent_Image gives them back only when both are there and belong together,
 * and otherwise returns no value.
 */
#include "update/Sent_Image.h"

#include "Temp_Folder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(Sent_Image, A_Kept_Image_Reads_Back_With_Its_Address_And_Time)
{
    Temp_Folder project;
    const QDateTime time(QDate(2026, 12, 21), QTime(4, 30), Qt::UTC);
    // An untouched project has no bin folder yet; reading gives nothing, and keeping has to create
    // the folder.
    EXPECT_FALSE(Read_Sent_Image(project.Path()).has_value());
    ASSERT_EQ(Keep_Sent_Image(project.Path(), "image one", u"10.0.0.7"_s, time), QString());
    const std::optional<Sent_Image> sent = Read_Sent_Image(project.Path());
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->Image, QByteArray("image one"));
    EXPECT_EQ(sent->IP_Address, u"10.0.0.7"_s);
    EXPECT_EQ(sent->Time, time);
    EXPECT_TRUE(QFile::exists(project.File(u"bin/bank.sent.bin"_s)));
    EXPECT_TRUE(QFile::exists(project.File(u"bin/bank.sent.xml"_s)));
}

TEST(Sent_Image, A_Record_Vouches_Only_For_Its_Own_Image)
{
    Temp_Folder project;
    const QDateTime time = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(Keep_Sent_Image(project.Path(), "image one", u"10.0.0.7"_s, time), QString());
    // The image replaced behind the record's back, or the record gone: nothing counts as sent.
    project.Write(u"bin/bank.sent.bin"_s, "image two");
    EXPECT_FALSE(Read_Sent_Image(project.Path()).has_value());
    // Keeping again restores a matching pair, so the next refusal is due to the removed record
    // alone.
    ASSERT_EQ(Keep_Sent_Image(project.Path(), "image one", u"10.0.0.7"_s, time), QString());
    QFile::remove(project.File(u"bin/bank.sent.xml"_s));
    EXPECT_FALSE(Read_Sent_Image(project.Path()).has_value());
}

TEST(Sent_Image, Addresses_Compare_By_Their_Numbers)
{
    // Leading zeros and blanks around the numbers do not count, and a text that is no address does
    // not match one.
    EXPECT_TRUE(Same_IP_Address(u"10.0.0.7"_s, u"10.0.0.007"_s));
    EXPECT_TRUE(Same_IP_Address(u" 10.0.0.7 "_s, u"10 . 0 . 0 . 7"_s));
    EXPECT_FALSE(Same_IP_Address(u"10.0.0.7"_s, u"10.0.0.8"_s));
    EXPECT_FALSE(Same_IP_Address(u"10.0.0.7"_s, u"gateway"_s));
}

} // namespace
