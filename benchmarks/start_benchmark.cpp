// The start: from the moment the benchmark starts the process until the
// window has painted itself for the first time, against a bare window of
// the program's first size, 1000 × 887, started and shown in the same way.
#include "main_window.h"
#include "page_benchmark.h"
#include "program.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_probes.h"

#include <QWidget>

#include <memory>

namespace {

Measures program(int)
{
    Measures measures;
    measures["application"] = ms_since_turn_start();
    set_connection_settings(test_server_settings());
    QElapsedTimer building;
    building.start();
    const std::unique_ptr<MainWindow> window = create_main_window();
    prepare_main_window(*window);
    measures["window"] = ms_since(building);
    ms_until_painted(window.get(), [&] { window->show(); });
    measures["first_paint"] = ms_since_turn_start();
    return measures;
}

Measures baseline(int)
{
    Measures measures;
    measures["application"] = ms_since_turn_start();
    QWidget window;
    window.resize(1000, 887);
    ms_until_painted(&window, [&] { window.show(); });
    measures["first_paint"] = ms_since_turn_start();
    return measures;
}

PageBenchmark start_benchmark()
{
    PageBenchmark benchmark;
    benchmark.name = QStringLiteral("start");
    benchmark.figures = {
        {"first_paint", "start to the first paint of the window", "ms", at_most_times_baseline(1.5)},
        {"application", "of which the process up to its application", "ms", {}},
        {"window", "of which the window built and prepared", "ms", {}},
    };
    benchmark.program = program;
    benchmark.baseline = baseline;
    return benchmark;
}

const RegisterPageBenchmark registered(start_benchmark);

} // namespace
