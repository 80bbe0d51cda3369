/*
 * Checks the rules behind the options dialog without opening a window. The names listed from a
 * folder are laid out in pages, a slot number leads back to a name, and that name goes into the
 * question, the preview and finally the stored options. Cases that need files use a temporary
 * folder of their own; the others pass plain values.
 */
#include "shell/Soft_Options.h"

#include "Temp_Folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Keeps the given order, so the result can serve both as files to create and as the expected
// sorted list.
QStringList Files_Named(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *name : names)
        out << QString::fromLatin1(name);
    return out;
}

// Each file gets the same valid text whatever its name, so the content cannot be what decides
// whether it is listed.
void Write_All(const Temp_Folder &folder, const QStringList &names)
{
    for (const QString &name : names)
        folder.Write(name, "STR 0 = x\n");
}

TEST(Language_List, Sorted_Without_Regard_To_Case)
{
    Temp_Folder folder;
    Write_All(folder, Files_Named({"b.lng", "A.lng", "c.lng"}));
    EXPECT_EQ(List_Language_Files(folder.Path()), Files_Named({"A.lng", "b.lng", "c.lng"}));
}

TEST(Language_List, Only_Writable_Plain_Files_With_The_Extension)
{
    Temp_Folder folder;
    Write_All(folder,
              Files_Named({"Deutsch.lng", "Locked.lng", ".Hidden.lng", "notes.txt", "Deutsch.bmp", "Old.lng.bak"}));
    // A folder whose name ends in .lng, to show that the extension alone is not enough.
    QDir().mkpath(folder.File(QStringLiteral("Folder.lng")));
#ifndef _WIN32 // QFile::link makes a shortcut there, a plain file; a symbolic link needs a right tests lack
    QFile::link(folder.File(QStringLiteral("Deutsch.lng")), folder.File(QStringLiteral("Link.lng")));
#endif
    // Read-only: not offered, as the file attributes rule it out.
    QFile::setPermissions(folder.File(QStringLiteral("Locked.lng")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    // Three files fail on the extension, Old.lng.bak among them, since .lng has to come last. The
    // folder and the link are no plain files and Locked.lng is not writable. A leading dot does
    // not hide a file, and it sorts before D.
    EXPECT_EQ(List_Language_Files(folder.Path()), Files_Named({".Hidden.lng", "Deutsch.lng"}));
}

TEST(Language_List, Missing_Folder_Gives_An_Empty_List)
{
    Temp_Folder folder;
    EXPECT_TRUE(List_Language_Files(folder.File(QStringLiteral("LANGUAGE"))).isEmpty());
}

// The files are added one at a time and the default flag comes first, so the last step shows that
// a language's own bitmap wins over a default that exists.
TEST(Language_Flags, Own_Bitmap_Else_Default_Else_None)
{
    Temp_Folder folder;
    EXPECT_EQ(Flag_File(folder.Path(), QStringLiteral("Deutsch")), QString());
    folder.Write(QStringLiteral("DefaultFlag.bmp"), "BM");
    EXPECT_EQ(Flag_File(folder.Path(), QStringLiteral("Deutsch")), folder.File(QStringLiteral("DefaultFlag.bmp")));
    folder.Write(QStringLiteral("Deutsch.bmp"), "BM");
    EXPECT_EQ(Flag_File(folder.Path(), QStringLiteral("Deutsch")), folder.File(QStringLiteral("Deutsch.bmp")));
}

// Pages count from 1, and shown_slots is the number of slots in use on that page.
struct Page_Case
{
    int languages;
    int page;
    int shown_slots;
    bool previous;
    bool next;
    const char *page_line;
};

TEST(Language_Page, Slots_Buttons_And_Page_Line)
{
    // Thirteen languages make three pages, and page 2 holds numbers 6 to 11, with both buttons
    // shown. Without languages the page stays at 1 while the total is 0.
    const Page_Case cases[] = {
        {7, 1, 6, false, true, "Page 1 / 2"},  {7, 2, 1, true, false, "Page 2 / 2"},
        {6, 1, 6, false, false, "Page 1 / 1"}, {13, 2, 6, true, true, "Page 2 / 3"},
        {0, 1, 0, false, false, "Page 1 / 0"},
    };
    UI_Texts texts;
    for (const Page_Case &c : cases) {
        QStringList languages;
        // Numbers are padded to two digits, so the names run from L00.lng to L12.lng.
        for (int i = 0; i < c.languages; ++i)
            languages << QStringLiteral("L%1.lng").arg(i, 2, 10, QLatin1Char('0'));
        const Language_Page page = Language_Page_Of(texts, languages, c.page, QString(), QStringLiteral("English"));
        SCOPED_TRACE(c.page_line);
        EXPECT_EQ(page.Visible_Slots, c.shown_slots);
        EXPECT_EQ(page.Previous_Visible, c.previous);
        EXPECT_EQ(page.Next_Visible, c.next);
        EXPECT_EQ(page.Page_Line, QString::fromLatin1(c.page_line));
        EXPECT_EQ(page.Selected_Line, QStringLiteral("Selected Language : English"));
        if (c.shown_slots > 0) {
            // Page 2 starts at index 6 * (2 - 1) = 6, which is L06, without its extension.
            EXPECT_EQ(page.Names[0], QStringLiteral("L%1").arg(6 * (c.page - 1), 2, 10, QLatin1Char('0')));
            // Slots count from 1 and Names from 0, so slot 6 matches Names[5].
            EXPECT_EQ(Language_In_Slot(languages, c.page, c.shown_slots), page.Names[c.shown_slots - 1]);
        }
        // The slot after the last one in use gives an empty name: slot 7 on a full page, slot 2
        // when one language is shown, slot 1 when there is none.
        EXPECT_EQ(Language_In_Slot(languages, c.page, c.shown_slots + 1), QString());
    }
}

TEST(Language_Page, Previous_And_Next_Stay_Within_The_Pages)
{
    EXPECT_EQ(Turn_Page(1, 2, true), 2);
    EXPECT_EQ(Turn_Page(2, 2, true), 2);
    EXPECT_EQ(Turn_Page(2, 2, false), 1);
    EXPECT_EQ(Turn_Page(1, 2, false), 1);
    // With no pages at all the result is still 1 and does not drop to 0.
    EXPECT_EQ(Turn_Page(1, 0, true), 1);
}

TEST(Language_Question, Joins_Texts_316_To_318)
{
    // A new UI_Texts holds the built-in English texts, so no language file is needed.
    UI_Texts texts;
    EXPECT_EQ(Language_Question(texts, QStringLiteral("English"), QStringLiteral("Deutsch")),
              QStringLiteral("Do you want to change the Language from English to Deutsch?"));
}

TEST(Preview_Language, Switches_The_Texts_But_Not_The_Stored_Language)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Deutsch.lng"), "STR 13 = Optionen\n");
    Runtime_State state;
    state.Set_Folders(folder.Path());
    // Deutsch.lng lies directly in the temporary folder, not in a LANGUAGE folder below it, so the
    // path is set by hand.
    state.Language_Folder = folder.Path();
    state.Language_Name = QStringLiteral("English");

    Preview_Language(state, QStringLiteral("Deutsch"));
    EXPECT_EQ(state.Texts[13], QStringLiteral("Optionen"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));

    // A file deleted since it was listed: the built-in texts, the stored name untouched.
    Preview_Language(state, QStringLiteral("Gone"));
    // The text returns from "Optionen" to "Options", so nothing of the earlier preview is left
    // behind.
    EXPECT_EQ(state.Texts[13], QStringLiteral("Options"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
}

TEST(Option_Check_Boxes, Update_Depends_On_Internet_And_Ok_Stores_Its_Checked_State)
{
    EXPECT_FALSE(Dependent_Controls_Of(false, true).Update_Enabled);
    EXPECT_FALSE(Dependent_Controls_Of(false, true).Check_Enabled);
    EXPECT_TRUE(Dependent_Controls_Of(true, false).Update_Enabled);
    // The update box follows internet alone, while the check button needs internet and update
    // together.
    EXPECT_FALSE(Dependent_Controls_Of(true, false).Check_Enabled);
    EXPECT_TRUE(Dependent_Controls_Of(true, true).Check_Enabled);

    Stored_Options options;
    // The choices are internet, update, jump to the next field and auto size, in that order.
    // Update is stored as checked although internet is off.
    Store_Options(options, QStringLiteral("Deutsch"), Option_Choices{false, true, true, false});
    EXPECT_EQ(options.Language_Name, QStringLiteral("Deutsch"));
    EXPECT_FALSE(options.Enable_Internet);
    EXPECT_TRUE(options.Enable_Update);
    EXPECT_TRUE(options.Enable_Jump_Field_Tables);
    EXPECT_FALSE(options.Double_Click_Auto_Size);
    // Update is on but internet is off, and a version check needs both.
    EXPECT_FALSE(options.Version_Check_Wanted());
}

} // namespace
