/*
 * Times the way of a full Modbus write table out to a CSV file, back in from it, and into the
 * import preview window. Each benchmark builds its own Full_Folder before its loop, so making the
 * configuration and the first CSV file is not timed. Import and preview both start from the CSV
 * file that the constructor left in the folder, so no benchmark depends on another having run.
 */
#include "common/UImport_Preview.h"
#include "config/Table_Csv_Files.h"
#include "config/Table_Csv_Preview.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include "Maximal_Configuration.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Config;

// A full Modbus write table (512 rows, 15 columns) in a configuration folder.
struct Full_Folder
{
    Full_Folder()
    {
        // The order matters: the configuration must be on disk before the table is read from it,
        // and the CSV text is made from the rows just read.
        Maximal_Configuration().Write(dir.path());
        Read_Table_File(dir.path(), Csv_Table::Modbus_Write, file);
        csv_path = dir.filePath(QStringLiteral("write.csv"));
        const std::string bytes = Export_Table_Csv(Csv_Table::Modbus_Write, Table_File_Rows(file), ';');
        Save_File_Atomic(csv_path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    }

    QTemporaryDir dir;
    Table_File file;
    QString csv_path;
    UI_Texts texts;
};

// Export: the table's rows into the spreadsheet file, saved whole.
void Table_Csv_Export_Modbus_512(benchmark::State &state)
{
    Full_Folder f;
    for (auto _ : state) {
        const std::string bytes = Export_Table_Csv(Csv_Table::Modbus_Write, Table_File_Rows(f.file), ';');
        if (!Save_File_Atomic(f.csv_path, QByteArray(bytes.data(), qsizetype(bytes.size()))).isEmpty())
            state.SkipWithError("the file was not written");
    }
}
BENCHMARK(Table_Csv_Export_Modbus_512)->Unit(benchmark::kMillisecond);

// Import: the file read and taken apart, the rows put into the data and every check run over them.
void Table_Csv_Import_Modbus_512(benchmark::State &state)
{
    Full_Folder f;
    for (auto _ : state) {
        QByteArray bytes;
        Read_Csv_File(f.csv_path, bytes);
        const Csv_Import import =
            Import_Table_Csv(Csv_Table::Modbus_Write, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                             f.texts, QStringLiteral("write.csv"));
        // Fewer rows would make the steps below cheaper and the time no measure of a full table.
        if (import.Rows.size() != Modbus_Rows)
            state.SkipWithError("the rows did not come back");
        // Each pass fills a fresh copy, so f.file stays as it was read; the copying is part of the
        // measured time.
        Table_File file = f.file;
        Put_Table_File_Rows(file, import.Rows);
        benchmark::DoNotOptimize(Check_Table_File(f.dir.path(), file, f.texts, '.'));
    }
}
BENCHMARK(Table_Csv_Import_Modbus_512)->Unit(benchmark::kMillisecond);

// The preview of a full table over a full table: built, checked and painted.
void Table_Csv_Preview_Open_Modbus_512(benchmark::State &state)
{
    Full_Folder f;
    Runtime_State runtime;
    Silent_Message_Boxes boxes;
    const Page_Context context = Program_Windows::Context_Of(runtime, boxes, Default_Clock());
    QByteArray bytes;
    Read_Csv_File(f.csv_path, bytes);
    const Csv_Import import =
        Import_Table_Csv(Csv_Table::Modbus_Write, std::string_view(bytes.constData(), std::size_t(bytes.size())),
                         f.texts, QStringLiteral("write.csv"));
    std::vector<Csv_Cells> current = Table_File_Rows(f.file);
    // The import above holds the mnemonics of the file, so changing them here gives the preview a
    // difference in each row.
    for (Csv_Cells &row : current)
        row[Modbus_Attribute::Mnemonic] = Text_Cell("changed");
    for (auto _ : state) {
        TFImport_Preview preview(context);
        // Built anew in each pass because Set_Input takes it by move.
        Preview_Input input =
            Csv_Preview_Input(Csv_Table::Modbus_Write, current, import, f.texts, QStringLiteral("write.csv"));
        // The check holds f by reference, which works because the preview is destroyed at the end
        // of each pass, before f.
        input.Check = [&f](const QList<Preview_Row> &result) {
            Table_File file = f.file;
            Put_Table_File_Rows(file, From_Preview_Rows(Csv_Table::Modbus_Write, result));
            return To_Preview_Problems(Csv_Table::Modbus_Write, Check_Table_File(f.dir.path(), file, f.texts, '.'));
        };
        preview.Set_Input(std::move(input));
        preview.show();
        // show() alone leaves the painting to the event loop; this call brings it into the
        // measured time.
        QApplication::processEvents();
        preview.hide();
    }
}
BENCHMARK(Table_Csv_Preview_Open_Modbus_512)->Unit(benchmark::kMillisecond);

} // namespace
