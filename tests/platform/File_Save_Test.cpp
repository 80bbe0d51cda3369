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

} // namespace
