// The handover report of the largest configuration: built, then written as PDF (budget: under 1 s
// and under 2 MB) and as HTML.
#include "Maximal_Project.h"

#include "language/UI_Texts.h"
#include "report/Report_Document.h"
#include "report/Report_Html.h"
#include "report/Report_Pages.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void Report_Pdf_Maximal(benchmark::State &state)
{
    const Maximal_Project project;
    // The folder is recovered from the path of one source file by dropping the file name.
    const QString folder = QFileInfo(project.Sources.ParGen).path();
    const UI_Texts texts;
    Report::Options options;
    options.All_Rows = true;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Building the document is inside the loop, so the time covers both the building and the
        // PDF writing.
        const Report::Document document = Report::Build_Report(folder, texts, options);
        const QByteArray pdf = Report::Pdf(document);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pdf_bytes"] = double(bytes);
    // A ratio of 1.0 means 2097152 bytes, so a PDF of 1048576 bytes gives 0.5. The value is only
    // reported; exceeding 1.0 does not fail the run.
    state.counters["pdf_budget_ratio"] = double(bytes) / (2.0 * 1024 * 1024);
}
BENCHMARK(Report_Pdf_Maximal)->Unit(benchmark::kMillisecond);

// Repeats the set-up of the PDF benchmark, so the two times differ only by the output format.
void Report_Html_Maximal(benchmark::State &state)
{
    const Maximal_Project project;
    const QString folder = QFileInfo(project.Sources.ParGen).path();
    const UI_Texts texts;
    Report::Options options;
    options.All_Rows = true;
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The document is a temporary that lives until Html returns, so its release is timed as
        // well.
        const QByteArray html = Report::Html(Report::Build_Report(folder, texts, options));
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["html_bytes"] = double(bytes);
}
BENCHMARK(Report_Html_Maximal)->Unit(benchmark::kMillisecond);

} // namespace
