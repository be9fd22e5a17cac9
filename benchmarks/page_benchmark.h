#pragma once

// Benchmarks of the program's pages, each measured side by side with a bare
// baseline: the least any program could do for the same result on this
// machine. One run fills the shop at each size, then runs the two sides of
// every page in turns (program, baseline, baseline, program, ...), each turn
// in a fresh process of its own, and prints one table per size with the
// median of the rounds.
//
// A page joins by defining a PageBenchmark and registering it:
//
//   const RegisterPageBenchmark registered(record_pages_benchmark);

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// What one side measured, by figure key.
using Measures = QMap<QString, double>;

// What the program must meet on one line, at one size: at most so many
// times a figure of the baseline (the line's own, or the one that
// baseline_key names), or at most an amount. None: the line is shown only.
struct Target {
    std::optional<double> times_baseline;
    QString baseline_key;
    std::optional<double> most;
};

// Targets that hold at every size.
std::function<Target(int members)> at_most_times_baseline(double times);
std::function<Target(int members)> at_most(double amount);

// One line of a page's table.
struct Figure {
    QString key;   // as both sides report it
    QString label; // as the table shows it
    QString unit;  // "ms", "s" or "MiB"
    std::function<Target(int members)> target;
    // A figure that should grow in proportion to the members (a figure in
    // ms): its cost per member (or per the page's growth unit) is printed
    // for each size.
    bool per_member = false;
};

struct PageBenchmark {
    QString name;
    QList<Figure> figures;
    // Each runs in a process of its own, against the filled shop, and
    // returns what it measured. A figure a side leaves out shows as "-".
    std::function<Measures(int members)> program;
    std::function<Measures(int members)> baseline;
    // What the growing figures grow with, and how many of it each member
    // brings: a page of records lists ten of them per member.
    QString growth_unit = QStringLiteral("member");
    int growth_per_member = 1;
};

class RegisterPageBenchmark {
public:
    explicit RegisterPageBenchmark(PageBenchmark (*make)());
};

// The registered pages, in the order they registered.
const QList<PageBenchmark>& page_benchmarks();

// Runs the whole benchmark (no arguments beyond the options) or one side of
// one page (when started as a turn by the benchmark itself); the exit code.
int run_page_benchmarks(int argc, char* argv[]);
