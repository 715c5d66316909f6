#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark program of windows on Qt: the benchmarks run inside one application,
// off screen unless QT_QPA_PLATFORM says otherwise.
int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
