/*
 * Times Read_Integer_Text on a nine-digit number behind two leading spaces, with -1 as second
 * argument.
 */
#include "common/Integer_Text.h"

#include <QString>

#include <benchmark/benchmark.h>

static void Integer_Text_Read(benchmark::State &state)
{
    const QString text = QStringLiteral("  100000000");
    for (auto _ : state)
        benchmark::DoNotOptimize(Read_Integer_Text(text, -1));
}
BENCHMARK(Integer_Text_Read);
