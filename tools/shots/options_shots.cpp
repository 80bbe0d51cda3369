/*
 * Renders the options window tab by tab, then the main window in German and the about window. A
 * temporary program folder gets the language files and a settings file before the windows are
 * built on it. The version check is answered by a local HTTP client and questions by a box that
 * says yes, so neither a network nor a person is needed. The language change comes late because it
 * alters the text of the pictures that follow.
 */
#include "Shots.h"

#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Answers the version query without a network: a newer version exists.
class Newer_Version_Client final : public Http_Client
{
public:
    // Ignores the request and returns status 200 with the same version text, so the picture does
    // not depend on a server.
    Http_Response Get(const Http_Request &) override { return Http_Response{true, 200, "VER. 1.202", {}}; }
};

// Drops errors and warnings and agrees to questions, so no modal box can hold up the run.
struct Yes_Boxes final : Message_Boxes
{
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    bool Question(const QString &) override { return true; }
};

// The shipped LANGUAGE folder beside this tool, and two languages without a flag of their own.
void Fill_Language_Folder(const QString &program)
{
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE"));
    const QDir language(QDir(program).filePath(QStringLiteral("LANGUAGE")));
    QDir().mkpath(language.path());
    for (const QString &name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), language.filePath(name));
    // These two files hold the English text under another name. QFile::copy does not overwrite, so
    // a shipped file of the same name would be kept.
    for (const char *name : {"Italiano", "Nederlands"})
        QFile::copy(shipped.filePath(QStringLiteral("English.lng")),
                    language.filePath(QString::fromLatin1(name) + QStringLiteral(".lng")));
}

void Render_Options(const QString &out)
{
    QTemporaryDir program;
    Fill_Language_Folder(program.path());
    QFile settings(QDir(program.path()).filePath(QStringLiteral("Tessera.xml")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                       "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    // The object lives until the function ends, so without this close the settings could still sit
    // in its buffer when Program_Windows is built.
    settings.close();

    Runtime_State state;
    Yes_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
    Newer_Version_Client client;
    Version_Checker checker(&client);
    TFSoftOptions options(Program_Windows::Context_Of(state, boxes, Default_Clock()), state.Texts, checker, runner,
                          &windows.Main());
    // Main window first, then the options window itself, so that both take on the chosen language.
    options.Set_Change_Language([&] {
        windows.Main().Change_Language();
        options.Set_Lang();
    });

    Save_Shot(options, out, QStringLiteral("options_language"));
    // The tab must be current before the wait below: isVisible is false for a label on a hidden
    // page, and the loop would run its full five seconds.
    options.PC_Options->setCurrentWidget(options.TS_Connection);
    options.Btn_CheckClick();
    QElapsedTimer waited;
    waited.start();
    while (!options.LL_Result->isVisible() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Save_Shot(options, out, QStringLiteral("options_connection"));
    options.PC_Options->setCurrentWidget(options.TS_Software);
    Save_Shot(options, out, QStringLiteral("options_software"));

    // Deutsch comes first on the page (Deutsch, English, Italiano, Nederlands).
    options.PC_Options->setCurrentWidget(options.TS_Language);
    // The argument counts from 1, so 1 selects Deutsch. The change goes through the callback set
    // above, which is why the main window is also German when it is shown next.
    options.Choose_Language(1);
    Save_Shot(options, out, QStringLiteral("options_language_deutsch"));
    options.hide();
    Save_Shot(windows.Main(), out, QStringLiteral("main_window_deutsch"));
    windows.Main().hide();

    Save_Shot(windows.About(), out, QStringLiteral("about"));
    windows.About().hide();
}

const Shot_Registrar options_shots(QStringLiteral("options"), Render_Options);

} // namespace
