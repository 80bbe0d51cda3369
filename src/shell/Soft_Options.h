#pragma once

#include "shell/Runtime_State.h"

#include <QString>
#include <QStringList>

#include <array>

// The options dialog without its widgets: the language list and its pages, the question before a
// language change, the dependent check boxes and what OK stores.

// Languages shown on one page of the list.
inline constexpr int Languages_Per_Page = 6;

// SL_Languages: the "*.lng" files of language_folder (names with their extension), sorted without
// regard to case. Folders, links and read-only files are left out, as is every file with a
// special attribute; hidden files are listed.
QStringList List_Language_Files(const QString &language_folder);

// The flag of a language: <name>.bmp, else DefaultFlag.bmp, else empty (no image).
QString Flag_File(const QString &language_folder, const QString &name);

// A language's name: its file name without the extension ".lng".
QString Language_Of_File(const QString &file_name);

// Number of pages of the list: (count + 5) div 6; 0 for an empty list.
int Language_Pages(int count);

// What page n of the list shows (Update_Lang_Page).
struct Language_Page
{
    int Page = 1;
    int Pages = 0;
    bool Previous_Visible = false;
    bool Next_Visible = false;
    int Visible_Slots = 0; // slots 1 to Visible_Slots show a language
    std::array<QString, Languages_Per_Page> Names;
    std::array<QString, Languages_Per_Page> Flags; // bitmap path, empty: no image
    QString Selected_Line;                         // text 304 + the language in use
    QString Page_Line;                             // text 305 + n + text 306 + pages
};
Language_Page Language_Page_Of(const UI_Texts &texts, const QStringList &languages, int page,
                               const QString &language_folder, const QString &language_in_use);

// Btn_NextClick: the page after a press of Next (next true) or Previous.
int Turn_Page(int show_page, int pages, bool next);

// The language of slot (1 to 6) on show_page, or empty when the slot shows none.
QString Language_In_Slot(const QStringList &languages, int show_page, int slot);

// Text 316 + from + text 317 + to + text 318.
QString Language_Question(const UI_Texts &texts, const QString &from, const QString &to);

// Loads the texts of language name as if it were chosen; Language_Name keeps its value, so only
// OK makes the choice last.
void Preview_Language(Runtime_State &state, const QString &name);
void Preview_Language(UI_Texts &texts, const QString &language_folder, const QString &name);

// Update_CheckBox: the update box only while the internet box is checked; the manual check only
// while the update box is enabled and checked.
struct Dependent_Controls
{
    bool Update_Enabled = false;
    bool Check_Enabled = false;
};
Dependent_Controls Dependent_Controls_Of(bool internet_checked, bool update_checked);

// The check boxes of the dialog.
struct Option_Choices
{
    bool Enable_Internet = false;
    bool Enable_Update = false; // its checked state, also while disabled
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    static Option_Choices Of(const Stored_Options &options);
};

// Btn_OKClick: the language in use and the four flags into the stored options.
void Store_Options(Stored_Options &options, const QString &language_in_use, const Option_Choices &choices);
