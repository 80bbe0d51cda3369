#include "language/Language_File.h"
#include "language/Language_Template.h"

#include "Temp_Folder.h"

#include <QFile>
#include <QSet>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QChar Pilcrow(u'\u00B6');

TEST(Language_Template, Reads_Back_To_Every_Text_Of_The_Table)
{
    UI_Texts english;
    // Edge cases the built-in table may not hold.
    english.Set(1500, QString());
    english.Set(1501, QStringLiteral("  two blanks before"));
    english.Set(1502, QStringLiteral("a = b"));
    const QByteArray file = Language_Template(english);
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));

    UI_Texts read;
    for (int i = 0; i < UI_Texts::Count; ++i)
        read.Set(i, QStringLiteral("unset"));
    Temp_Folder folder;
    ASSERT_TRUE(Apply_Language_File(read, folder.Write(QStringLiteral("English.lng"), file)));
    for (int i = 0; i < UI_Texts::Count; ++i) {
        if (english[i] == QLatin1String(" "))
            EXPECT_EQ(read[i], QStringLiteral("unset")) << "filler " << i << " is not written";
        else
            EXPECT_EQ(read[i], english[i]) << "index " << i;
    }
}

TEST(Language_Template, Pilcrows_Only_Where_Blanks_Matter)
{
    EXPECT_EQ(Language_Entry_Line(21, QStringLiteral("DALI Access")), QStringLiteral("STR 21 = DALI Access"));
    EXPECT_EQ(Language_Entry_Line(463, QStringLiteral(" DALI ")),
              QStringLiteral("STR 463 = ") + Pilcrow + QStringLiteral(" DALI ") + Pilcrow);
    EXPECT_EQ(Language_Entry_Line(7, QString()), QStringLiteral("STR 7 = ") + Pilcrow + Pilcrow);
}

// The shipped translation: every text a dialog shows, with the same placeholders and the same
// blanks at the ends, since messages are put together from several texts.
TEST(Shipped_Translation, Covers_Every_Text_In_Use_With_Its_Placeholders_And_Blanks)
{
    QFile file(QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(file.readAll());
    QSet<int> listed;
    const QRegularExpression entry(QStringLiteral("^STR (\\d+) ="), QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(lines); match.hasNext();)
        listed.insert(match.next().captured(1).toInt());

    UI_Texts german;
    ASSERT_TRUE(Apply_Language_File(german, file.fileName()));
    const UI_Texts english;
    int translated = 0;
    int in_use = 0;
    for (int i = 0; i < UI_Texts::Count; ++i) {
        if (english[i] == QLatin1String(" "))
            continue;
        ++in_use;
        EXPECT_TRUE(listed.contains(i)) << "text " << i << " has no translation: " << english[i].toStdString();
        for (const QString &placeholder : {QStringLiteral("%d"), QStringLiteral("%s")})
            EXPECT_EQ(german[i].count(placeholder), english[i].count(placeholder)) << "text " << i;
        // A lost blank runs two texts together; a new one may be needed (" umgestellt werden?").
        if (english[i].startsWith(u' ')) {
            EXPECT_TRUE(german[i].startsWith(u' ')) << "text " << i;
        }
        if (english[i].endsWith(u' ')) {
            EXPECT_TRUE(german[i].endsWith(u' ')) << "text " << i;
        }
        if (german[i] != english[i])
            ++translated;
    }
    // Words such as "OK", "Port" or "Position" stay as they are; the rest is German.
    EXPECT_GT(translated, in_use * 9 / 10);
}

} // namespace
