#include "common/Xml_File.h"

#include "Temp_Folder.h"

#include <QDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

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
    EXPECT_EQ(Xml_Text(root.child("missing")), QString());
}

TEST(Xml_File, Refuses_What_Is_Not_Well_Formed_Naming_File_Line_And_Column)
{
    struct Case
    {
        const char *file;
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
        EXPECT_FALSE(xml.First_Node()) << c.file;
    }
}

// The loader checks every attribute and document type of every file; these are the places where its
// quick paths could miss one.
TEST(Xml_File, Refuses_A_Repeated_Attribute_Or_An_Entity_Declaration_Wherever_It_Stands)
{
    QByteArray many = "<x";
    for (int i = 0; i < 80; ++i)
        many += " a" + QByteArray::number(i) + "=\"1\"";
    // So many that comparing every pair would take minutes.
    QByteArray crowd = "<x";
    for (int i = 0; i < 40000; ++i)
        crowd += " a" + QByteArray::number(i) + "=\"1\"";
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

TEST(Xml_File, Missing_Files_And_Other_Things_Than_Files)
{
    Temp_Folder folder;
    Xml_File xml;
    EXPECT_EQ(xml.Load(folder.File(QStringLiteral("none.xml"))), Xml_Outcome::Missing);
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
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(xml.Load(fifo), Xml_Outcome::Failed); // never waits for a writer
    EXPECT_TRUE(xml.Error().contains(QStringLiteral("not a regular file"))) << xml.Error().toStdString();
#endif
}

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
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r/><!-->&x;-->"), QStringLiteral("mem.xml")), Xml_Outcome::Loaded)
        << xml.Error().toStdString();
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r><!---->&x;</r>"), QStringLiteral("mem.xml")), Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r><![CDATA[]]>&x;]]></r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    // "<?" in a quoted value opens no processing instruction; "&" there is a reference; a quote in a
    // document type opens no tag.
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a=\"<?\">&x;<!--?>--></r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a='&x;'/>"), QStringLiteral("mem.xml")), Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<!DOCTYPE r \"</\"><r>&x;</r>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Failed);
    EXPECT_EQ(xml.Load_Bytes(QByteArrayLiteral("<r a='&amp;&#38;' b=\"'>\"/>"), QStringLiteral("mem.xml")),
              Xml_Outcome::Loaded)
        << xml.Error().toStdString();
}

} // namespace
