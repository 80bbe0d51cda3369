/*
 * Brings the run-time state from nothing to ready for the main window, and keeps Qt's built-in
 * texts in step with the chosen language. Start_Up depends on its order: the folders give the path
 * of the settings file, the settings give the language name and the remembered configuration, and
 * only then can texts be loaded and the configuration's folder be looked for. Load_Texts can be
 * run again later, because the Qt translator it installed before is replaced, not stacked.
 */
#include "shell/Shell_Start.h"

#include "platform/Plain_Name.h"
#include "language/Language_File.h"
#include "shell/Settings_File.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QFileInfo>

QString Settings_Path(const Runtime_State &state)
{
    return Path_Join(state.Program_Folder, QStringLiteral("Tessera.xml"));
}

void Load_Texts(Runtime_State &state)
{
    Load_Language(state.Texts, state.Language_Folder, state.Language_Name);
    Apply_Qt_Translations(state.Language_Name);
}

QString Qt_Language_Code(const QString &language_name)
{
    // The language files are named in their own language.
    const struct
    {
        // UTF-16 literals keep the accented names exact; some languages are also listed without
        // the accent, so "Français" and "francais" both give "fr".
        const char16_t *name;
        const char *code;
    } codes[] = {{u"English", "en"},   {u"Deutsch", "de"}, {u"Italiano", "it"}, {u"Français", "fr"},
                 {u"Francais", "fr"},  {u"Español", "es"}, {u"Espanol", "es"},  {u"Nederlands", "nl"},
                 {u"Português", "pt"}, {u"Polski", "pl"},  {u"Čeština", "cs"},  {u"Dansk", "da"},
                 {u"Svenska", "sv"},   {u"Suomi", "fi"},   {u"Magyar", "hu"},   {u"Türkçe", "tr"}};
    for (const auto &entry : codes)
        if (language_name.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.code);
    return {};
}

bool Apply_Qt_Translations(const QString &language_name)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    // The one installed before, kept by the application under this name.
    const QString name = QStringLiteral("Qt_Translations");
    // Removed before the English case is handled below, so a change from "Deutsch" to "English"
    // really drops the German texts.
    if (QTranslator *installed = application->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString code = Qt_Language_Code(language_name);
    // English needs no translator because Qt's own source texts are English: "en" returns true, an
    // unknown name (empty code) returns false.
    if (code.isEmpty() || code == QLatin1String("en"))
        return code == QLatin1String("en");
    auto *translator = new QTranslator(application);
    translator->setObjectName(name);
    // "Deutsch" gives "de" and so loads qtbase_de. A translator that fails to load is deleted at
    // once, as the application would otherwise keep it as a child.
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void Start_Up(Runtime_State &state, const QString &program_folder)
{
    state.Set_Folders(program_folder);
    // A folder that cannot be created is left alone: what uses it later fails on its own.
    for (const QString &folder : {state.Master_Folder, state.Projects_Folder, state.Language_Folder}) {
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
    }

    state.Project_Name.clear();
    state.Project_Folder.clear();
    Read_Settings(state, Settings_Path(state));

    Load_Texts(state);

    const QString folder = Path_Join(state.Projects_Folder, state.Project_Name);
    // Name and folder are either both set or both empty after this, so a configuration whose
    // folder was deleted between runs is forgotten.
    if (!state.Project_Name.isEmpty() && Is_Plain_Name(state.Project_Name) && QFileInfo(folder).isDir()) {
        state.Project_Folder = folder;
    } else {
        state.Project_Name.clear();
        state.Project_Folder.clear();
    }
    state.Set_Files();

    // The cast assigns the Update_Choices base alone; the folders, options and texts filled above
    // stay.
    static_cast<Update_Choices &>(state) = Update_Choices();
    state.Clipboard.Clear();
}
