/*
 * Times filling the interface texts with defaults, applying a complete translation from memory,
 * and loading the same translation from a file. Full_Language_Text generates the translation for
 * the last two, before their loops start.
 */
#include "language/Language_File.h"
#include "language/UI_Texts.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void Language_Fill_Defaults(benchmark::State &state)
{
    UI_Texts texts;
    for (auto _ : state) {
        texts.Fill_Defaults();
        benchmark::DoNotOptimize(texts.Size());
    }
}
BENCHMARK(Language_Fill_Defaults);

// A complete translation: every index once, some with a comment or pilcrows.
static QString Full_Language_Text()
{
    QString text;
    for (int i = 0; i < UI_Texts::Count; ++i) {
        text += QStringLiteral("STR %1 = ").arg(i);
        // Index 0 gets plain text, 1 pilcrows, 2 a trailing comment, and so on in turn.
        switch (i % 3) {
        case 0:
            text += QStringLiteral("Testo tradotto numero %1").arg(i);
            break;
        case 1:
            text += QStringLiteral("\u00B6 Testo %1 \u00B6").arg(i);
            break;
        default:
            text += QStringLiteral("Testo %1 /#/ nota del traduttore").arg(i);
            break;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

static void Language_Apply_Full_File(benchmark::State &state)
{
    const QString text = Full_Language_Text();
    UI_Texts texts;
    for (auto _ : state) {
        // Resets the texts, so each round applies the translation to the defaults and not to its
        // own earlier result.
        texts.Fill_Defaults();
        Apply_Language_Text(texts, text);
        benchmark::DoNotOptimize(texts.Size());
    }
}
BENCHMARK(Language_Apply_Full_File)->Unit(benchmark::kMicrosecond);

// The same translation read from disk as UTF-16 with a byte-order mark, decoding included.
static void Language_Load_Utf16_File(benchmark::State &state)
{
    QTemporaryDir folder;
    {
        // The inner block closes the file, and so flushes it, before the first load.
        QFile file(folder.filePath(QStringLiteral("Italiano.lng")));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the language file");
            return;
        }
        const QString text = Full_Language_Text();
        file.write("\xFF\xFE", 2);
        // utf16() gives units in the machine's byte order, which matches the little-endian mark FF
        // FE on little-endian machines. Each unit takes two bytes, hence size() * 2.
        file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    UI_Texts texts;
    for (auto _ : state) {
        // Set anew in each round, so no round depends on what the call before left in it.
        QString name = QStringLiteral("Italiano");
        Load_Language(texts, folder.path(), name);
        benchmark::DoNotOptimize(texts.Size());
    }
}
BENCHMARK(Language_Load_Utf16_File)->Unit(benchmark::kMicrosecond);
