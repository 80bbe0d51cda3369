/*
 * Times the options dialog being shown and the program's language being changed from it. Each
 * benchmark fills a temporary program folder, builds Program_Windows on it and drives the dialog
 * directly, with message boxes that need no user. After the loop each one checks that the
 * languages were really read or switched, and reports an error instead of a time if not.
 */
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace {

// A program folder whose LANGUAGE holds the shipped translation, six more languages (two pages)
// and a flag for each.
struct Language_Folder
{
    Language_Folder()
    {
        const QDir language(QDir(program.path()).filePath(QStringLiteral("LANGUAGE")));
        QDir().mkpath(language.path());
        // Copied before the loop, which uses this copy as the source of the other six. The macro
        // has to be a string literal, since it is joined to the file name at compile time.
        QFile::copy(QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng"),
                    language.filePath(QStringLiteral("Deutsch.lng")));
        QImage flag(48, 32, QImage::Format_RGB32);
        flag.fill(Qt::darkCyan);
        for (const char *name : {"Deutsch", "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"}) {
            const QString base = QString::fromLatin1(name);
            // Deutsch.lng is already in place and needs only its flag. The other files have the
            // same content under new names.
            if (base != QLatin1String("Deutsch"))
                QFile::copy(language.filePath(QStringLiteral("Deutsch.lng")),
                            language.filePath(base + QStringLiteral(".lng")));
            flag.save(language.filePath(base + QStringLiteral(".bmp")), "BMP");
        }
    }
    QTemporaryDir program;
};

// Opening the options dialog: the language list read, the first page with its flags, shown and
// painted.
void Options_Open_Dialog(benchmark::State &bench)
{
    Language_Folder folder;
    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), folder.program.path());
    TFSoftOptions &options = windows.Soft_Options();
    for (auto _ : bench) {
        options.show();
        QApplication::processEvents();
        // Hiding is timed here too, and it makes the next show() a real one.
        options.hide();
    }
    // Seven is Deutsch plus the six copies.
    if (options.SL_Languages.size() != 7 || options.Btn_Lang[0]->icon().isNull())
        bench.SkipWithError("the language list was not read");
}
BENCHMARK(Options_Open_Dialog)->Unit(benchmark::kMillisecond);

// Choosing a language: the question answered Yes, the file loaded and every dialog's texts
// re-applied, then painted.
void Options_Switch_Language(benchmark::State &bench)
{
    Language_Folder folder;
    Runtime_State state;
    // Errors and warnings are dropped, so a language that fails to load is noticed only by the
    // check after the loop.
    struct Yes_Boxes final : Message_Boxes
    {
        void Error(const QString &) override {}
        void Warning(const QString &) override {}
        bool Question(const QString &) override { return true; }
    } boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), folder.program.path());
    TFSoftOptions &options = windows.Soft_Options();
    // Both windows are visible during the loop, so repainting the main window is part of the cost.
    windows.Main().show();
    options.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        options.Choose_Language(1);
        QApplication::processEvents();
    }
    // Any language of the folder passes this test, since all of them hold the German texts; the
    // English word means nothing was loaded.
    if (state.Texts[13] == QLatin1String("Options"))
        bench.SkipWithError("the language did not switch");
    options.hide();
}
BENCHMARK(Options_Switch_Language)->Unit(benchmark::kMillisecond);

} // namespace
