/*
 * Runs Xml_File on fixture files from the test data folder, on byte strings in memory and on files
 * made in a Temp_Folder. A load ends as Loaded, Missing or Failed. After it the tests read the
 * tree through First_Node and Xml_Text, the message through Error, and the first line with bad
 * bytes through Not_Utf8_Line. Failed loads are checked through pieces of their message or the
 * whole of it, so its wording, with file name, line and column, is part of what is tested here.
 */
#include "common/Xml_File.h"

#include "Temp_Folder.h"

#include <QDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The path is built under the xml folder of TESSERA_TEST_DATA, which the build has to define as a
// string literal because QStringLiteral takes nothing else.
QString Fixture(const char *name)
{
    return QDir(QStringLiteral(TESSERA_TEST_DATA)).filePath(QStringLiteral("xml/") + QString::fromLatin1(name));
}

TEST(Xml_File, A_Processing_Instruction_Before_The_Root_Is_The_First_Node)
{
    Xml_File xml;
    ASSERT_EQ(xml.Load(Fixture("pi_before_root.xml")), Xml_Outcome::Loaded) << xml.Error().toStdString();
    EXPECT_EQ(xml.First_Node().type(), pugi::node_pi);
    EXPECT_STREQ(xml.First_Node().name(), "keep");
}

TEST(Xml_File, An_Elements_Text_Is_All_Of_Its_Text)
{
    Xml_File xml;
    ASSERT_EQ(xml.Load(Fixture("split_text.xml")), Xml_Outcome::Loaded) << xml.Error().toStdString();
    const pugi::xml_node root = xml.First_Node();
    EXPECT_EQ(Xml_Text(root.child("A")), QStringLiteral("1234"));
    EXPECT_EQ(Xml_Text(root.child("B")), QStringLiteral("10"));
    // child() on a name that is not there gives a null node, and Xml_Text must answer it with an
    // empty text. A null and an empty QString compare equal, so this does not tell the two apart.
    EXPECT_EQ(Xml_Text(root.child("missing")), QString());
}

TEST(Xml_File, Refuses_What_Is_Not_Well_Formed_Naming_File_Line_And_Column)
{
    struct Case
    {
        const char *file;
        // Matched as a piece of the message. The broken.xml case gives only its line and so leaves
        // the column open.
        const char *where;
        const char *what;
    };
    const Case cases[] = {
        {"repeated_attribute.xml", "line 2, column 4", "Enable"},
        {"entity_declaration.xml", "line 2, column 1", "entities"},
        {"undeclared_entity.xml", "line 2, column 4", "&"},
        {"broken.xml", "line 4", "not well-formed"},
    };
    for (const Case &c : cases) {
        Xml_File xml;
        EXPECT_EQ(xml.Load(Fixture(c.file)), Xml_Outcome::Failed) << c.file;
        const std::string error = xml.Error().toStdString();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        // A refused file must leave no tree behind: the node handle tests as false when it is
        // null.
        EXPECT_FALSE(xml.First_Node()) << c.file;
    }
}

// The loader checks every attribute and document type of every file; these are the places where its
// quick paths could miss one.
TEST(Xml_File, Refuses_A_Repeated_Attribute_Or_An_Entity_Declaration_Wherever_It_Stands)
{
    // The tag stays open after a0 to a79, so that a case can append one more attribute before
    // closing it with "/>".
    QByteArray many = "<x";
    for (int i = 0; i < 80; ++i)
        many += " a" + QByteArray::number(i) + "=\"1\"";
    // So many that comparing every pair would take minutes.
    QByteArray crowd = "<x";
    // 40000 names make about 800 million pairs.
    for (int i = 0; i < 40000; ++i)
        crowd += " a" + QByteArray::number(i) + "=\"1\"";
    // Builds UTF-16 in little-endian order: the byte order mark FF FE, then each character
    // followed by a zero byte, so "<" becomes 3C 00. This holds for ASCII input only, since a byte
    // of a longer UTF-8 sequence would become a character of its own.
    const auto utf16 = [](const QByteArray &text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (const char c : text)
            bytes.append(c).append('\0');
        return bytes;
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    // The names are chosen against shortcuts in comparing. abcdefghij and abcdefghik differ only
    // in their tenth byte, and the two names outside ASCII share their first byte, C3, and differ
    // in the second.
    const Case cases[] = {
        {"long names that share eight bytes", "<x abcdefghij=\"1\" abcdefghik=\"2\"/>", true},
        {"a long name repeated", "<x abcdefghij=\"1\" b=\"2\" abcdefghij=\"3\"/>", false},
        {"eighty names", many + "/>", true},
        {"eighty names and an early one again", many + " a27=\"2\"/>", false},
        {"eighty names and a late one again", many + " a75=\"2\"/>", false},
        {"forty thousand names", crowd + "/>", true},
        {"forty thousand names and the first again", crowd + " a0=\"2\"/>", false},
        {"a repeat deep in the document", "<r><a x=\"1\"/><b><c y=\"1\" z=\"2\" y=\"3\"/></b></r>", false},
        {"names outside ASCII", "<x \xC3\xA9=\"1\" \xC3\xA8=\"1\" \xC3\xA9=\"2\"/>", false},
        {"a repeat in a converted encoding", utf16("<x a=\"1\" bb=\"2\" a=\"3\"/>"), false},
        {"no repeat in a converted encoding", utf16("<x a=\"1\" bb=\"2\"/>"), true},
        {"entities after a comment and an instruction",
         "<?xml version=\"1.0\"?><!-- <a> --><?pi?><!DOCTYPE r [<!ENTITY e \"x\">]><r/>", false},
        {"a document type without entities", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>", true},
    };
    for (const Case &c : cases) {
        Xml_File xml;
        EXPECT_EQ(xml.Load_Bytes(c.bytes, QStringLiteral("mem.xml")),
                  c.loads ? Xml_Outcome::Loaded : Xml_Outcome::Failed)
            << c.name << ": " << xml.Error().toStdString();
    }
}

TEST(Xml_File, Expands_The_Predefined_And_Character_References_Only)
{
    Xml_File xml;
    ASSERT_EQ(xml.Load(Fixture("references.xml")), Xml_Outcome::Loaded) << xml.Error().toStdString();
    EXPECT_EQ(Xml_Text(xml.First_Node().child("A")), QStringLiteral("a & b < AB"));
}

// A character reference must name a character that has UTF-8 bytes: each end of the ranges, and
// the first code past it.
TEST(Xml_File, A_Character_Reference_Names_A_Character)
{
    struct Case
    {
        const char *reference;
        const char *expanded; // nullptr: the file is refused
    };
    // Limits appear in hexadecimal and decimal: D800 is 55296 and 10FFFF is 1114111. The last case
    // does not fit into 32 bits, so reading the digits must not wrap round into a valid code.
    // U+0001 loads although XML 1.0 does not count it among its characters.
    const Case cases[] = {
        {"&#0;", nullptr},
        {"&#1;", "\x01"},
        {"&#xD7FF;", "\xED\x9F\xBF"},
        {"&#xD800;", nullptr},
        {"&#55296;", nullptr},
        {"&#xDFFF;", nullptr},
        {"&#xE000;", "\xEE\x80\x80"},
        {"&#xFEFF;", "\xEF\xBB\xBF"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},
        {"&#x110000;", nullptr},
        {"&#1114112;", nullptr},
        {"&#xFFFFFFFF;", nullptr},
        {"&#9999999999;", nullptr},
    };
    for (const Case &c : cases) {
        for (bool in_attribute : {false, true}) {
            const QByteArray bytes = in_attribute ? QByteArray("<r a=\"x" + QByteArray(c.reference) + "\"/>")
                                                  : QByteArray("<r>x" + QByteArray(c.reference) + "</r>");
            Xml_File xml;
            const Xml_Outcome outcome = xml.Load_Bytes(bytes, QStringLiteral("mem.xml"));
            if (!c.expanded) {
                ASSERT_EQ(outcome, Xml_Outcome::Failed) << c.reference;
                // The column is that of the "&", counted from 1. In <r a="x&#0;"/> seven
                // characters stand before it, which gives 8; in <r>x&#0;</r> there are four, which
                // gives 5.
                EXPECT_EQ(xml.Error().toStdString(),
                          QStringLiteral("mem.xml is not well-formed XML: the character reference %1 names no "
                                         "character that a text may hold (line 1, column %2)")
                              .arg(QLatin1String(c.reference))
                              .arg(in_attribute ? 8 : 5)
                              .toStdString());
                continue;
            }
            ASSERT_EQ(outcome, Xml_Outcome::Loaded) << c.reference << ": " << xml.Error().toStdString();
            const pugi::xml_node root = xml.First_Node();
            // Both sides are UTF-8 bytes, so the comparison is byte for byte without a conversion
            // through QString.
            EXPECT_EQ(std::string(in_attribute ? root.attribute("a").value() : root.text().get()),
                      "x" + std::string(c.expanded))
                << c.reference;
        }
    }
}

// The bytes are checked as the file holds them: references before a character of several bytes
// shorten the text in the parse, which must neither hide a bad byte nor move its line.
TEST(Xml_File, Names_The_Line_Of_The_First_Byte_That_Is_Not_Utf8)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // The line of the first bad byte, counted from 1; 0 if the bytes are all UTF-8.
        int line;
    };
    // Leaves the r element open and holds no line break, so a case can add its bad byte behind it
    // and count lines from there. The literal is split before "d&quot;" because d is a hexadecimal
    // digit and would otherwise be taken into the escape \xBC.
    const QByteArray refs = "<r a=\"Licht &amp; B\xC3\xBCro\" b=\"K&#252;che &quot;S\xC3\xBC"
                            "d&quot; &lt;\xE2\x82\xAC&gt; "
                            "\xF0\x9D\x84\x9E\">A&lt;B \xE2\x89\xA5 3 &amp; \xC2\xA5";
    const Case cases[] = {
        {"references before characters of two, three and four bytes", refs + "</r>", 0},
        {"a byte that is not UTF-8 after them", refs + "\n\n\xE4</r>", 3},
        {"on the first line", "<q>\xFF" + refs + "</r></q>", 1},
        {"after CR LF and a lone CR", "<q>\r\n\r" + refs + "\xC3</r></q>", 3},
        {"in a comment", "<r/>\n<!-- \xED\xA0\x80 -->", 2},
        {"a character of four bytes cut short", "<r>\n\n\xF0\x9D\x84</r>", 3},
    };
    for (const Case &c : cases) {
        Xml_File xml;
        // Bytes that are not UTF-8 do not make a load fail; a caller learns of them only by asking
        // for Not_Utf8_Line.
        ASSERT_EQ(xml.Load_Bytes(c.bytes, QStringLiteral("mem.xml")), Xml_Outcome::Loaded)
            << c.name << ": " << xml.Error().toStdString();
        EXPECT_EQ(xml.Not_Utf8_Line(), c.line) << c.name;
    }
    // A file the parser converts from another encoding is UTF-8 once read.
    Xml_File latin;
    ASSERT_EQ(
        latin.Load_Bytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>B\xFCro</r>", QStringLiteral("l.xml")),
        Xml_Outcome::Loaded);
    EXPECT_EQ(latin.Not_Utf8_Line(), 0);
    EXPECT_EQ(Xml_Text(latin.First_Node()), QStringLiteral("B\u00FCro"));
}

// A text that starts with U+FEFF keeps it, as many times as it stands there.
TEST(Xml_File, A_Text_Keeps_A_Leading_U_FEFF)
{
    Xml_File xml;
    // Qt's decoding of UTF-8 drops one leading byte order mark, so a plain conversion would lose
    // the first U+FEFF of a text. Element b has two in a row, to show that not even one goes. The
    // literal is split because the 5 would otherwise extend the escape before it.
    ASSERT_EQ(xml.Load_Bytes("<r><a>\xEF\xBB\xBF"
                             "5</a><b>&#xFEFF;&#xFEFF;x\xEF\xBB\xBF</b></r>",
                             QStringLiteral("m.xml")),
              Xml_Outcome::Loaded);
    EXPECT_EQ(Xml_Text(xml.First_Node().child("a")), QStringLiteral("\uFEFF"
                                                                    "5"));
    EXPECT_EQ(Xml_Text(xml.First_Node().child("b")), QStringLiteral("\uFEFF\uFEFFx\uFEFF"));
}

TEST(Xml_File, Missing_Files_And_Other_Things_Than_Files)
{
    Temp_Folder folder;
    Xml_File xml;
    EXPECT_EQ(xml.Load(folder.File(QStringLiteral("none.xml"))), Xml_Outcome::Missing);
    // Missing is an outcome of its own and carries no message, unlike the folder below, which
    // exists but cannot be read as a file.
    EXPECT_TRUE(xml.Error().isEmpty());

    EXPECT_EQ(xml.Load(folder.Path()), Xml_Outcome::Failed);
    EXPECT_TRUE(xml.Error().contains(QStringLiteral("not a regular file"))) << xml.Error().toStdString();
}

TEST(Xml_File, A_Fifo_Is_Not_A_Regular_File)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no named pipes in its file system: a FIFO cannot stand in a folder";
#else
    Temp_Folder folder;
    Xml_File xml;
    const QString fifo = folder.File(QStringLiteral("pipe.xml"));
    // encodeName turns the path into the bytes the file system uses. Mode 0600 lets the owner read
    // the pipe, so a refusal cannot come from its permissions. Opening a FIFO for reading normally
    // blocks until a writer comes, so a loader that opened it first would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(xml.Load(fifo), Xml_Outcome::Failed); // never waits for a writer
    EXPECT_TRUE(xml.Error().contains(QStringLiteral("not a regular file"))) << xml.Error().toStdString();
#endif
}

// One object serves all three loads: each replaces the result of the load before it, and a failure
// after two successes reports its own file name. Text made of blanks only must survive the parse.
TEST(Xml_File, Loads_One_File_After_Another_With_Blanks_Kept)
{
    Temp_Folder folder;
    Xml_File xml;
    ASSERT_EQ(xml.Load(folder.Write(QStringLiteral("a.xml"), "<a><b> </b></a>")), Xml_Outcome::Loaded);
    EXPECT_EQ(Xml_Text(xml.First_Node().child("b")), QStringLiteral(" "));
    ASSERT_EQ(xml.Load(folder.Write(QStringLiteral("b.xml"), "<!--c--><x/>")), Xml_Outcome::Loaded);
    EXPECT_EQ(xml.First_Node().type(), pugi::node_comment);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<x a='1' a='2'/>"), QStringLiteral("mem.xml")), Xml_Outcome::Failed);
    EXPECT_TRUE(xml.Error().startsWith(QStringLiteral("mem.xml"))) << xml.Error().toStdString();
}

} // namespace

namespace {

// "<!-->" opens a comment that goes on to the next "-->": what stands inside is no reference.
TEST(Xml_File, A_Reference_Check_Reads_Comments_And_Values_As_The_Parser_Does)
{
    Xml_File xml;
    // The "-->" that overlaps the opening does not close the comment, so &x; is still inside it.
    // In the next case "<!---->" is a complete, empty comment, and the same &x; is text and
    // refused.
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r/><!-->&x;-->"), QStringLiteral("mem.xml")), Xml_Outcome::Loaded)
        << xml.Error().toStdString();
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r><!---->&x;</r>"), QStringLiteral("mem.xml")), Xml_Outcome::Failed);
    // The CDATA section ends at the first "]]>", so &x; after it is ordinary text with an
    // undeclared entity.
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r><![CDATA[]]>&x;]]></r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    // "<?" in a quoted value opens no processing instruction; "&" there is a reference; a quote in a
    // document type opens no tag.
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a=\"<?\">&x;<!--?>--></r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a='&x;'/>"), QStringLiteral("mem.xml")), Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<!DOCTYPE r \"</\"><r>&x;</r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    // The counterpart that must load: a predefined and a character reference in a value, and a
    // value whose apostrophe and ">" end neither the value nor the tag.
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a='&amp;&#38;' b=\"'>\"/>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Loaded)
        << xml.Error().toStdString();
}

} // namespace
