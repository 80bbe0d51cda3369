#include "platform/File_Save.h"

#include "Temp_Folder.h"

#include <QFile>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

TEST(File_Save, Writes_Whole_File_And_Replaces_The_Old_One)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("a.xml"), "old content that is longer");
    EXPECT_TRUE(Save_File_Atomic(path, "new").isEmpty());
    EXPECT_EQ(folder.Read(QStringLiteral("a.xml")), "new");
}

TEST(File_Save, Reports_A_Folder_That_Does_Not_Exist)
{
    Temp_Folder folder;
    EXPECT_FALSE(Save_File_Atomic(folder.File(QStringLiteral("missing/a.xml")), "x").isEmpty());
}

TEST(File_Save, Xml_Has_No_Declaration_And_No_Indentation)
{
    pugi::xml_document doc;
    doc.append_child("Root").append_child("A").text().set("1");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.201");
    EXPECT_EQ(Xml_To_Bytes(doc), "<Root><A>1</A></Root><!--SW_VERSION = 1.201-->");
}

TEST(File_Save, Load_Reports_Malformed_Xml_And_Keeps_Comments)
{
    Temp_Folder folder;
    pugi::xml_document doc;
    EXPECT_FALSE(Load_Xml_File(folder.Write(QStringLiteral("bad.xml"), "<a><b></a>"), doc).isEmpty());
    EXPECT_FALSE(Load_Xml_File(folder.File(QStringLiteral("none.xml")), doc).isEmpty());
    ASSERT_TRUE(Load_Xml_File(folder.Write(QStringLiteral("ok.xml"), "<a/><!--c-->"), doc).isEmpty());
    EXPECT_STREQ(doc.first_child().name(), "a");
    EXPECT_EQ(doc.last_child().type(), pugi::node_comment);
}

} // namespace
