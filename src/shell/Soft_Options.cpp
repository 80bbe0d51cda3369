/*
 * Holds the rules of the options dialog as plain functions on lists, texts and flags, so they work
 * without a widget. The language list is read once as file names; paging, slot lookup and the page
 * contents then work on that list, with pages and slots counted from 1 and list indexes from 0. A
 * preview loads texts without recording the choice, while storing the options records it.
 */
#include "shell/Soft_Options.h"

#include "language/Language_File.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString Extension = QStringLiteral(".lng");

// Only plain files that may be written: a read-only file is not offered, nor anything that is
// not a regular file.
bool Listable(const QFileInfo &info)
{
    // isFile() also holds for a link to a regular file, so links need their own test.
    if (!info.isFile() || info.isSymLink())
        return false;
    return (info.permissions() & QFileDevice::WriteOwner) != 0;
}

} // namespace

QStringList List_Language_Files(const QString &language_folder)
{
    QDir folder(language_folder);
    // Qt matches name patterns without regard to case unless CaseSensitive is set, so a file
    // FR.LNG is listed on Windows only.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
#ifndef Q_OS_WIN
    // The file is later opened as <name>.lng: elsewhere only that spelling can be loaded.
    filters |= QDir::CaseSensitive;
#endif
    const QFileInfoList entries = folder.entryInfoList(QStringList{QStringLiteral("*.lng")}, filters, QDir::NoSort);
    QStringList names;
    for (const QFileInfo &info : entries) {
        if (Listable(info))
            names << info.fileName();
    }
    // Without regard to case; names that differ only in case keep one fixed order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // DE.lng and de.lng compare equal here; the plain comparison then puts DE.lng first.
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString Flag_File(const QString &language_folder, const QString &name)
{
    // Only the presence of a file is tested, so a returned path may still hold a bitmap that
    // cannot be read.
    const QDir folder(language_folder);
    const QString own = folder.filePath(name + QStringLiteral(".bmp"));
    if (QFileInfo(own).isFile())
        return own;
    const QString fallback = folder.filePath(QStringLiteral("DefaultFlag.bmp"));
    if (QFileInfo(fallback).isFile())
        return fallback;
    return {};
}

QString Language_Of_File(const QString &file_name)
{
    // Cuts four characters without looking at them: fr.lng gives fr. The minimum keeps a shorter
    // name from being cut by more than its length, which chopped() does not allow.
    return file_name.chopped(std::min<qsizetype>(Extension.size(), file_name.size()));
}

int Language_Pages(int count)
{
    // Rounds up: 12 files give 17 / 6 = 2 pages, 13 give 18 / 6 = 3.
    return (count + Languages_Per_Page - 1) / Languages_Per_Page;
}

Language_Page Language_Page_Of(const UI_Texts &texts, const QStringList &languages, int page,
                               const QString &language_folder, const QString &language_in_use)
{
    Language_Page shown;
    const int count = static_cast<int>(languages.size());
    shown.Page = page;
    shown.Pages = Language_Pages(count);
    shown.Selected_Line = texts[304] + language_in_use;
    shown.Page_Line = texts[305] + QString::number(page) + texts[306] + QString::number(shown.Pages);
    shown.Previous_Visible = page > 1;
    // With no language at all there is no next page either.
    shown.Next_Visible = page < shown.Pages;
    // page must be at least 1. With 14 languages, page 3 starts at index 12 and shows 14 - 12 = 2
    // slots; a page past the end gives a negative difference, which the clamp turns into 0.
    const int first = Languages_Per_Page * (page - 1);
    shown.Visible_Slots = std::clamp(count - first, 0, Languages_Per_Page);
    for (int j = 0; j < shown.Visible_Slots; ++j) {
        shown.Names[j] = Language_Of_File(languages[first + j]);
        shown.Flags[j] = Flag_File(language_folder, shown.Names[j]);
    }
    return shown;
}

int Turn_Page(int show_page, int pages, bool next)
{
    // Stays where it is at either end. An empty list has 0 pages, so Next on page 1 also stays at
    // 1.
    if (next)
        return pages >= show_page + 1 ? show_page + 1 : show_page;
    return show_page - 1 > 0 ? show_page - 1 : show_page;
}

QString Language_In_Slot(const QStringList &languages, int show_page, int slot)
{
    // Slot 3 of page 2 is index 6 + 3 - 1 = 8. The slot needs its own check: slot 7 of page 1
    // would otherwise reach the first language of page 2.
    const int index = Languages_Per_Page * (show_page - 1) + slot - 1;
    if (slot < 1 || slot > Languages_Per_Page || index < 0 || index >= languages.size())
        return {};
    return Language_Of_File(languages[index]);
}

QString Language_Question(const UI_Texts &texts, const QString &from, const QString &to)
{
    return texts[316] + from + texts[317] + to + texts[318];
}

void Preview_Language(Runtime_State &state, const QString &name)
{
    Preview_Language(state.Texts, state.Language_Folder, name);
}

void Preview_Language(UI_Texts &texts, const QString &language_folder, const QString &name)
{
    // The load works on a copy, so the caller's name stays as it was.
    QString loaded = name;
    Load_Language(texts, language_folder, loaded);
}

Dependent_Controls Dependent_Controls_Of(bool internet_checked, bool update_checked)
{
    Dependent_Controls controls;
    controls.Update_Enabled = internet_checked;
    controls.Check_Enabled = controls.Update_Enabled && update_checked;
    return controls;
}

Option_Choices Option_Choices::Of(const Stored_Options &options)
{
    // The values go in by position and must follow the order of the members; swapped flags would
    // still compile.
    return Option_Choices{options.Enable_Internet, options.Enable_Update, options.Enable_Jump_Field_Tables,
                          options.Double_Click_Auto_Size};
}

void Store_Options(Stored_Options &options, const QString &language_in_use, const Option_Choices &choices)
{
    options.Language_Name = language_in_use;
    options.Enable_Internet = choices.Enable_Internet;
    options.Enable_Update = choices.Enable_Update;
    options.Enable_Jump_Field_Tables = choices.Enable_Jump_Field_Tables;
    options.Double_Click_Auto_Size = choices.Double_Click_Auto_Size;
}
