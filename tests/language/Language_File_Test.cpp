/*
 * Checks how language files replace the built-in English texts, from single lines up to a language
 * chosen by name. Apply_Language_Text applies the STR lines of text that is already decoded, while
 * Apply_Language_File also has to settle the encoding and returns false for a missing file.
 * Load_Language starts from English again, looks for the named file in a folder, falls back to
 * English and reports the language it settled on through its name argument. The line rules are
 * rows of one table run by a parameterized test.
 */
#include "language/Language_File.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

#include <vector>

#include <optional>

namespace {

struct Line_Case
{
    const char *name;
    const char *file; // UTF-8
    int index;
    // An empty string is not the same as nullopt: it expects the text to become empty.
    std::optional<const char *> expected; // nullopt: the English text stays
};

// The huge and the missing index are checked at entry 0, which a failed number conversion yielding
// 0 would overwrite. Blanks at the ends are trimmed unless pilcrows enclose them, so an empty text
// needs a pilcrow; blanks alone change nothing.
const Line_Case Line_Cases[] = {
    {"plain entry", "STR 21 = DALI Zugriff", 21, "DALI Zugriff"},
    {"leading blanks and tabs before STR", " \t STR 21 = DALI Zugriff \t", 21, "DALI Zugriff"},
    {"trailing blank lost without pilcrows", "STR 9 = Nessuna configurazione ", 9, "Nessuna configurazione"},
    {"pilcrows keep the trailing blank", "STR 9 = \u00B6None Configuration Opened \u00B6", 9,
     "None Configuration Opened "},
    {"pilcrows keep both blanks", "STR 463 = \u00B6 DALI \u00B6", 463, " DALI "},
    {"text ends before the next pilcrow", "STR 12 = \u00B6Info\u00B6 rest", 12, "Info"},
    {"pilcrow alone gives an empty text", "STR 12 = \u00B6", 12, ""},
    {"comment dropped with the blank before it", "STR 12 = Info /#/ translated by X", 12, "Info"},
    {"comment only keeps the entry", "STR 12 = /#/ translated by X", 12, std::nullopt},
    {"empty text keeps the entry", "STR 12 =   ", 12, std::nullopt},
    {"equals sign inside the text kept", "STR 12 = a = b", 12, "a = b"},
    {"no blank before the equals sign", "STR 12= Info", 12, "Info"},
    {"no blank before the equals sign, other entry untouched", "STR 12= Info", 1, std::nullopt},
    {"no blanks at all", "STR12=Info", 12, "Info"},
    {"leading zeros and plus sign", "STR +012 = Info", 12, "Info"},
    {"last index applies", "STR 2699 = last", 2699, "last"},
    {"index past the table skipped", "STR 2700 = x\nSTR 2699 = y", 2699, "y"},
    {"huge index skipped", "STR 99999999999999999999 = x", 0, std::nullopt},
    {"negative index skipped", "STR -1 = x", 0, std::nullopt},
    {"lower case str ignored", "str 12 = x", 12, std::nullopt},
    {"no equals sign", "STR 12 x", 12, std::nullopt},
    {"index not a number", "STR 1x2 = x", 12, std::nullopt},
    {"index with inner blank", "STR 1 2 = x", 12, std::nullopt},
    {"missing index", "STR = x", 0, std::nullopt},
    {"later line wins", "STR 12 = first\nSTR 12 = second", 12, "second"},
    {"malformed line does not stop the others", "STR x = a\nSTR 12 = b", 12, "b"},
};

class Language_Lines : public ::testing::TestWithParam<Line_Case>
{
};

} // namespace

TEST_P(Language_Lines, Apply)
{
    const Line_Case &c = GetParam();
    UI_Texts texts;
    // Copied before the lines are applied, so cases that expect no change compare with the
    // built-in text.
    const QString english = texts[c.index];
    Apply_Language_Text(texts, QString::fromUtf8(c.file));
    if (c.expected)
        EXPECT_EQ(texts[c.index], QString::fromUtf8(*c.expected));
    else
        EXPECT_EQ(texts[c.index], english);
    EXPECT_EQ(texts.Size(), UI_Texts::Count);
}

// gtest takes only letters, digits and underscores in these names and wants them unique. Case
// names that differ just in punctuation would collide: "a = b" and "a + b" both become "a___b".
INSTANTIATE_TEST_SUITE_P(Lines, Language_Lines, ::testing::ValuesIn(Line_Cases),
                         [](const ::testing::TestParamInfo<Line_Case> &param_info) {
                             std::string name = param_info.param.name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

#ifdef _WIN32
// On other platforms the same file is in the list of Encodings_Of_The_Same_File, where C3 A8
// decodes to one character.
TEST(Language_File, Without_A_Byte_Order_Mark_Windows_Reads_The_Ansi_Code_Page)
{
    UI_Texts texts;
    ASSERT_TRUE(Apply_Language_File(texts, QStringLiteral(TESSERA_TEST_DATA "/language/utf8_plain_crlf.lng")));
    // The UTF-8 bytes of "è" as two characters of Windows-1252, the ANSI code page of the tests' Wine.
    EXPECT_EQ(texts[21], QStringLiteral("Acc\u00C3\u00A8s DALI"));
}
#endif

TEST(Language_File, Line_Ends_Cr_Lf_And_Cr_Lf)
{
    UI_Texts texts;
    // After d come LF, CR LF and CR, so two empty lines stand before entry 5 and must do no harm.
    Apply_Language_Text(texts, u"STR 1 = a\rSTR 2 = b\nSTR 3 = c\r\nSTR 4 = d\n\r\n\rSTR 5 = e");
    EXPECT_EQ(texts[1], QLatin1String("a"));
    EXPECT_EQ(texts[2], QLatin1String("b"));
    EXPECT_EQ(texts[3], QLatin1String("c"));
    EXPECT_EQ(texts[4], QLatin1String("d"));
    EXPECT_EQ(texts[5], QLatin1String("e"));
}

TEST(Language_File, Encodings_Of_The_Same_File)
{
    // In Windows-1252 "ón" is F3 6E, which is not valid UTF-8, so such a file can be told from
    // UTF-8 even without a byte-order mark.
    std::vector<const char *> files = {"utf8_bom_lf.lng", "utf16le_bom_crlf.lng", "utf16be_bom_cr.lng",
                                       "windows1252_cr.lng"};
#ifndef _WIN32
    // Windows reads a file without a byte-order mark in its ANSI code page, whatever its bytes
    // are (below); elsewhere valid UTF-8 is taken as UTF-8.
    files.push_back("utf8_plain_crlf.lng");
#endif
    for (const char *name : files) {
        SCOPED_TRACE(name);
        UI_Texts texts;
        ASSERT_TRUE(Apply_Language_File(texts, QStringLiteral(TESSERA_TEST_DATA "/language/") + QLatin1String(name)));
        EXPECT_EQ(texts[9], QStringLiteral("Configuraci\u00F3n abierta "));
        // The euro sign, the ligature and the dash are in Windows-1252 but not in Latin-1, so
        // decoding as Latin-1 would fail here.
        EXPECT_EQ(texts[12], QStringLiteral("Prix \u20AC, \u0153uvre \u2013 fin"));
        EXPECT_EQ(texts[21], QStringLiteral("Acc\u00E8s DALI"));
        EXPECT_EQ(texts[0], QLatin1String("Begin"));
    }
}

TEST(Language_File, Unreadable_File_Replaces_Nothing)
{
    Temp_Folder folder;
    UI_Texts texts;
    EXPECT_FALSE(Apply_Language_File(texts, folder.File(QStringLiteral("missing.lng"))));
    EXPECT_EQ(texts[21], QLatin1String("DALI Access"));
}

TEST(Load_Language, Second_Language_Starts_Again_From_English)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Italiano.lng"), "STR 12 = Informazioni\nSTR 13 = Opzioni\n");
    folder.Write(QStringLiteral("Deutsch.lng"), "STR 12 = Information (de)\n");

    UI_Texts texts;
    QString name = QStringLiteral("Italiano");
    Load_Language(texts, folder.Path(), name);
    EXPECT_EQ(name, QLatin1String("Italiano"));
    EXPECT_EQ(texts[12], QLatin1String("Informazioni"));
    EXPECT_EQ(texts[13], QLatin1String("Opzioni"));

    name = QStringLiteral("Deutsch");
    Load_Language(texts, folder.Path(), name);
    EXPECT_EQ(name, QLatin1String("Deutsch"));
    EXPECT_EQ(texts[12], QLatin1String("Information (de)"));
    // Deutsch.lng has no entry 13; "Opzioni" here would mean that the first language was still in
    // the table.
    EXPECT_EQ(texts[13], QLatin1String("Options"));
}

TEST(Load_Language, Missing_Language_Falls_Back_To_English_File)
{
    Temp_Folder folder;
    // Differs from the built-in entry 18, "Error! Project not Valid", so the check below proves
    // that the file was read.
    folder.Write(QStringLiteral("English.lng"), "STR 18 = Error! No project open\n");
    UI_Texts texts;
    // The file has no entry 13, so only the return to the built-in texts can remove this.
    texts.Set(13, QStringLiteral("left over"));
    QString name = QStringLiteral("Klingon");
    Load_Language(texts, folder.Path(), name);
    EXPECT_EQ(name, QLatin1String("English"));
    EXPECT_EQ(texts[18], QLatin1String("Error! No project open"));
    EXPECT_EQ(texts[13], QLatin1String("Options"));
}

TEST(Load_Language, Without_Any_File_Built_In_English_Stays)
{
    Temp_Folder folder;
    UI_Texts texts;
    QString name = QStringLiteral("Italiano");
    // The folder itself does not exist, yet the name must still change to English.
    Load_Language(texts, folder.File(QStringLiteral("no such folder")), name);
    EXPECT_EQ(name, QLatin1String("English"));
    EXPECT_EQ(texts[18], QLatin1String("Error! Project not Valid"));
}

TEST(Load_Language, Name_That_Leaves_The_Folder_Counts_As_Missing)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("outside.lng"), "STR 12 = escaped\n");
    folder.Write(QStringLiteral("LANGUAGE/English.lng"), "STR 12 = english file\n");
    const QString language_folder = folder.File(QStringLiteral("LANGUAGE"));
    // outside.lng exists one level up, so simply joining folder, name and suffix would find it and
    // give "escaped". A backslash separates folders only on Windows, but the name must fall back
    // on every platform, as must an empty one.
    for (const QString &bad : {QStringLiteral("../outside"), QStringLiteral("..\\outside"), QString()}) {
        UI_Texts texts;
        QString name = bad;
        Load_Language(texts, language_folder, name);
        EXPECT_EQ(name, QLatin1String("English"));
        EXPECT_EQ(texts[12], QLatin1String("english file"));
    }
}

TEST(Load_Language, A_Folder_Named_Like_The_File_Counts_As_Missing)
{
    Temp_Folder folder;
    // A check for mere existence would accept this entry, although there is no file to read.
    QDir(folder.Path()).mkdir(QStringLiteral("Italiano.lng"));
    UI_Texts texts;
    QString name = QStringLiteral("Italiano");
    Load_Language(texts, folder.Path(), name);
    EXPECT_EQ(name, QLatin1String("English"));
}
