/*
 * Checks image comparison at three levels: fixture pairs loaded from paths, raw images altered
 * byte by byte, and the JSON built from a list of differences. The path route runs through a
 * helper that loads both sides and hands them to Compare; the byte route compiles one image and
 * gives altered copies to Compare_Images. Both routes report failure through an error string
 * beside the returned list, so an empty list means "no difference" only while that string is
 * empty.
 */
#include "image/Image_Diff.h"

#include "image/Diff_Sources.h"
#include "language/UI_Texts.h"

#include "Diff_Fixtures.h"
#include "Image_Test_Support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using namespace Image_Diff;

// A failed load returns an empty list with error set. The second side is not loaded when the first
// fails, so the message then belongs to a.
Differences Diff_Paths(const QString &a, const QString &b, QString &error)
{
    Side sa;
    Side sb;
    error = Load_Diff_Side(a, sa);
    if (error.isEmpty())
        error = Load_Diff_Side(b, sb);
    if (!error.isEmpty())
        return {};
    return Compare(sa, sb, UI_Texts(), error);
}

TEST(Image_Diff, Every_Fixture_Pair_Gives_Exactly_Its_Lines_And_Each_Side_Matches_Itself)
{
    const QStringList names = Diff_Case_Names();
    // Without this, an empty list of names would let the loop pass without comparing anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        Temp_Folder work;
        const Diff_Case c = Make_Diff_Case(work, name);
        ASSERT_EQ(c.Error, QString());
        QString error;
        const Differences found = Diff_Paths(c.A, c.B, error);
        ASSERT_EQ(error, QString());
        EXPECT_EQ(Lines(found).toUtf8(), c.Expected);
        EXPECT_TRUE(Diff_Paths(c.A, c.A, error).isEmpty());
        EXPECT_TRUE(Diff_Paths(c.B, c.B, error).isEmpty());
    }
}

TEST(Image_Diff, No_Byte_Of_An_Image_Changes_Unseen)
{
    Temp_Folder work;
    const QString folder = Make_Diff_Folder(work, QStringLiteral("none"), QStringLiteral("a"));
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString());
    const QByteArray image = compiler.Image();
    const UI_Texts texts;
    // Every record and block, reserved bytes, fixed fields and unused records included.
    for (qsizetype at = 0; at < image.size(); at += 29) {
        // The step of 29 shares no factor with the record sizes 32, 20 and 12, so the probes shift
        // through a record: bytes 0, 29, 26, 23 and so on in the 32-byte ones.
        QByteArray changed = image;
        // XOR with a nonzero value changes the byte whatever it held before.
        changed[at] = char(changed[at] ^ 0x41);
        QString error;
        const Differences found = Compare_Images(image, changed, texts, error);
        ASSERT_FALSE(found.isEmpty()) << "offset " << at;
    }
}

TEST(Image_Diff, Reserved_Bytes_And_A_Broken_Checksum_Are_Named)
{
    Temp_Folder work;
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(
                  Image_Sources::In_Folder(Make_Diff_Folder(work, QStringLiteral("none"), QStringLiteral("a")))),
              QString());
    const QByteArray image = compiler.Image();
    QByteArray changed = image;
    changed[qsizetype(Modbus_At(0) + 21)] = 1;                // reserved in a Modbus record
    // This flips a bit in the lowest checksum byte, 0x24 to 0x34, while the summed bytes stay the
    // same, so the stored value no longer matches them.
    changed[qsizetype(Par_At(Image::Par::Checksum))] ^= 0x10; // the checksum no longer holds
    QString error;
    EXPECT_EQ(Lines(Compare_Images(image, changed, UI_Texts(), error)).toStdString(),
              "Image: Checksum 0x00001624 \u2192 0x00001634 (does not hold)\n"
              "Image: Reserved byte 0x0015 0x00 \u2192 0x01\n");
    // An image of the wrong size also gives an empty list; only the error tells it from a match.
    EXPECT_EQ(Compare_Images(image, image.left(100), UI_Texts(), error).size(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Image_Diff, Json_Carries_Rows_Fields_And_Moves)
{
    Temp_Folder work;
    const Diff_Case c = Make_Diff_Case(work, QStringLiteral("setaccess_inserted_and_changed"));
    QString error;
    const QJsonObject json = To_Json(Diff_Paths(c.A, c.B, error));
    EXPECT_FALSE(json[QStringLiteral("same")].toBool());
    const QJsonArray list = json[QStringLiteral("differences")].toArray();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0][QStringLiteral("change")].toString(), QStringLiteral("added"));
    // The second entry stands for a block: two rows, the first of them at row 2 before the change.
    EXPECT_EQ(list[1][QStringLiteral("row_before")].toInt(), 2);
    EXPECT_EQ(list[1][QStringLiteral("rows")].toInt(), 2);
    EXPECT_EQ(list[2][QStringLiteral("field")].toString(), QStringLiteral("Command"));
    EXPECT_EQ(list[2][QStringLiteral("before")].toString(), QStringLiteral("160"));
    EXPECT_EQ(list[2][QStringLiteral("row")].toInt(), 4);
    EXPECT_TRUE(To_Json({})[QStringLiteral("same")].toBool());
}

} // namespace
