/*
 * Drives the page benchmarks: it parses the options, then either runs one side of one page in this
 * process as a turn, or acts as the driver. The driver fills the shop at each size and starts
 * every turn as a child process of this same executable, then reads back the "key value" lines the
 * child prints. Pages add themselves to a function-local registry during static initialization.
 * Rounds alternate which side runs first. The medians of each figure are judged against that
 * figure's target and printed as a table. After the tables come per-unit costs across sizes for
 * figures marked per_member.
 */
#include "page_benchmark.h"

#include "shared_connection.h"
#include "shop.h"
#include "test_database.h"
#include "window_fixture.h"
#include "window_probes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QList<PageBenchmark>& registry()
{
    // A function-local static exists before first use, so RegisterPageBenchmark objects in other
    // files can append to it from their static initializers whatever the order of those
    // initializers.
    static QList<PageBenchmark> benchmarks;
    return benchmarks;
}

struct Options {
    // Giving --members replaces these defaults entirely instead of adding to them.
    QList<int> sizes{10000, 100000};
    int rounds = 5;
    QString page;                // empty: every page
    QString side;                // set in a turn: "program" or "baseline"
    int members = 0;             // the size of a turn
    qint64 started = 0;          // when the benchmark started the turn, by monotonic_ns
};

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: page_benchmark [--members 10000,100000] [--rounds 5] [--page NAME]\n");
    std::exit(64);
}

Options parse(int argc, char* argv[])
{
    Options options;
    // Every option takes a value, so an option in last place with nothing after it ends in usage.
    for (int i = 1; i < argc; ++i) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            usage();
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (option == u"--members") {
            options.sizes.clear();
            // "10000,100000" gives the sizes 10000 and 100000. A piece that is not a number
            // becomes 0 through toInt.
            for (const QString& size : value.split(u','))
                options.sizes.append(size.toInt());
        } else if (option == u"--rounds") {
            // The count is clamped, so "--rounds 0" or a non-number still runs one round.
            options.rounds = std::max(1, value.toInt());
        } else if (option == u"--page") {
            options.page = value;
        } else if (option == u"--side") {
            options.side = value;
        } else if (option == u"--size") {
            options.members = value.toInt();
        } else if (option == u"--started") {
            options.started = value.toLongLong();
        } else {
            usage();
        }
    }
    return options;
}

const PageBenchmark* find_page(const QString& name)
{
    // The first page with exactly this name wins.
    for (const PageBenchmark& page : registry()) {
        if (page.name == name)
            return &page;
    }
    return nullptr;
}

// One side of one page, in this process: prints "key value" lines.
int run_turn(const Options& options, int argc, char* argv[])
{
    // The start time comes from the parent, so a turn's clock includes the process start-up. A
    // turn started by hand without --started counts from now.
    set_turn_start(options.started > 0 ? options.started : monotonic_ns());
    BenchmarkApplication application(argc, argv);
    prepare_window_tests();
    const PageBenchmark* page = find_page(options.page);
    // An unknown or empty page name exits through usage with code 64.
    if (!page)
        usage();
    // Any side other than "program" runs the baseline.
    const Measures measures = options.side == u"program" ? page->program(options.members)
                                                         : page->baseline(options.members);
    for (auto it = measures.cbegin(); it != measures.cend(); ++it)
        std::printf("%s %.6f\n", qPrintable(it.key()), it.value());
    // Workers and their connections end with the process.
    std::fflush(nullptr);
    // _Exit skips static destructors and atexit handlers, so workers are not torn down. The fflush
    // before it is needed because _Exit does not flush stdio buffers and the printed figures would
    // be lost.
    std::_Exit(0);
}

Measures run_side_in_own_process(const PageBenchmark& page, const QString& side, int members)
{
    QProcess turn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Unless the caller chose otherwise, turns draw offscreen with a default font directory, so
    // they need no display.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!environment.contains(QStringLiteral("QT_QPA_FONTDIR")))
        environment.insert(QStringLiteral("QT_QPA_FONTDIR"), QStringLiteral("/usr/share/fonts"));
    turn.setProcessEnvironment(environment);
    const QStringList arguments{QStringLiteral("--page"), page.name, QStringLiteral("--side"), side,
                                QStringLiteral("--size"), QString::number(members), QStringLiteral("--started")};
    // The timestamp is taken just before the start, to become the turn's --started.
    turn.start(QCoreApplication::applicationFilePath(), arguments + QStringList{QString::number(monotonic_ns())});
    // The wait has no timeout. A failed start, a crash or a nonzero exit prints the child's stderr
    // and ends the whole run with exit code 1.
    if (!turn.waitForFinished(-1) || turn.exitStatus() != QProcess::NormalExit || turn.exitCode() != 0) {
        std::fprintf(stderr, "the %s side of the %s failed:\n%s\n", qPrintable(side), qPrintable(page.name),
                     turn.readAllStandardError().constData());
        std::exit(1);
    }
    Measures measures;
    // Lines that do not split into exactly two parts, such as the empty piece after the last
    // newline, are skipped.
    for (const QByteArray& line : turn.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            measures.insert(QString::fromLatin1(parts[0]), parts[1].toDouble());
    }
    return measures;
}

std::optional<double> median(const QList<Measures>& runs, const QString& key)
{
    QList<double> values;
    for (const Measures& run : runs) {
        // Runs that lack the key are left out. If no run has it, the result is nullopt, which
        // shows as "-".
        if (run.contains(key))
            values.append(run.value(key));
    }
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // [3,1,2] sorts to 1,2,3 with middle 1, giving 2. [4,1,3,2] sorts to 1,2,3,4 with middle 2,
    // giving (2+3)/2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString amount(std::optional<double> value, const QString& unit)
{
    if (!value)
        return QStringLiteral("-");
    // Fewer decimals as the value grows: 123.4 shows as "123", 12.34 as "12.3" and 1.234 as
    // "1.23".
    const int decimals = *value >= 100 ? 0 : *value >= 10 ? 1 : 2;
    return QString::number(*value, 'f', decimals) + u' ' + unit;
}

QString with_thousands(int number)
{
    // The English locale groups thousands with commas: 100000 becomes "100,000".
    return QLocale(QLocale::English).toString(number);
}

struct PageResult {
    std::optional<double> program, baseline;
};

using Results = QMap<QString, PageResult>; // by figure key

Results measure_page(const PageBenchmark& page, int members, int rounds)
{
    QList<Measures> program_runs, baseline_runs;
    for (int round = 0; round < rounds; ++round) {
        // Turns alternate, so that neither side always runs on a warmer server.
        const bool program_first = round % 2 == 0;
        for (const bool program : {program_first, !program_first}) {
            std::fprintf(stderr, "  %s, round %d of %d: %s\n", qPrintable(page.name), round + 1, rounds,
                         program ? "program" : "baseline");
            const Measures measures = run_side_in_own_process(page, program ? "program" : "baseline", members);
            (program ? program_runs : baseline_runs).append(measures);
        }
    }
    Results results;
    for (const Figure& figure : page.figures)
        results.insert(figure.key, {median(program_runs, figure.key), median(baseline_runs, figure.key)});
    return results;
}

void print_table(QTextStream& out, const PageBenchmark& page, int members, int rounds, const Results& results)
{
    out << "\n" << page.name << " at " << with_thousands(members) << " members (ten top-ups and ten checkouts each), "
        << "median of " << rounds << (rounds == 1 ? " round" : " rounds") << "\n";
    const auto line = [&out](const QString& figure, const QString& program, const QString& baseline,
                             const QString& ratio, const QString& target, const QString& met) {
        out << figure.leftJustified(46) << program.rightJustified(11) << baseline.rightJustified(11)
            << ratio.rightJustified(8) << "   " << target.leftJustified(24) << met << "\n";
    };
    line(QStringLiteral("figure"), QStringLiteral("program"), QStringLiteral("baseline"), QStringLiteral("ratio"),
         QStringLiteral("target"), QStringLiteral("met"));
    for (const Figure& figure : page.figures) {
        const PageResult result = results.value(figure.key);
        std::optional<double> ratio;
        // The ratio is left empty unless both sides have a value and the baseline is positive,
        // which avoids dividing by zero.
        if (result.program && result.baseline && *result.baseline > 0)
            ratio = *result.program / *result.baseline;
        QString target;
        std::optional<bool> met;
        // A figure without a target gets an empty Target, so its target text and met column stay
        // blank.
        const Target wanted = figure.target ? figure.target(members) : Target{};
        // A times_baseline target takes precedence over an amount.
        if (wanted.times_baseline) {
            // baseline_key points at another figure's baseline. For example, the member page at
            // 100,000 members judges its longest pause against 1.0 × the baseline's "list".
            const QString key = wanted.baseline_key.isEmpty() ? figure.key : wanted.baseline_key;
            const std::optional<double> baseline = results.value(key).baseline;
            target = QStringLiteral("≤ %1× baseline").arg(*wanted.times_baseline);
            // The target text names the other figure so the comparison can be read from the table.
            if (key != figure.key)
                target += QStringLiteral(" ") + key;
            // met stays unknown when either side of the comparison is missing.
            if (result.program && baseline)
                met = *result.program <= *wanted.times_baseline * *baseline;
        } else if (wanted.most) {
            target = QStringLiteral("≤ ") + amount(*wanted.most, figure.unit);
            if (result.program)
                met = *result.program <= *wanted.most;
        }
        line(figure.label, amount(result.program, figure.unit), amount(result.baseline, figure.unit),
             ratio ? QString::number(*ratio, 'f', 2) : QStringLiteral("-"), target,
             met ? (*met ? QStringLiteral("yes") : QStringLiteral("NO")) : QString());
    }
    out.flush();
}

} // namespace

std::function<Target(int members)> at_most_times_baseline(double times)
{
    return [times](int) { return Target{times, {}, {}}; };
}

std::function<Target(int members)> at_most(double amount)
{
    return [amount](int) { return Target{{}, {}, amount}; };
}

RegisterPageBenchmark::RegisterPageBenchmark(PageBenchmark (*make)())
{
    // make runs during static initialization, before main.
    registry().append(make());
}

const QList<PageBenchmark>& page_benchmarks()
{
    return registry();
}

int run_page_benchmarks(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    // A turn is recognised by --side, which only the driver passes.
    if (!options.side.isEmpty())
        return run_turn(options, argc, argv);

    // The driver only fills the shop and starts the turns: it opens no
    // window, and each turn prepares its own application.
    QCoreApplication application(argc, argv);
    // The driver needs the connection settings only for fill_shop.
    set_connection_settings(test_server_settings());
    QTextStream out(stdout);
    // Per page and figure: the results at each size, for the growth lines.
    QMap<QString, QMap<int, Results>> by_size;
    for (const int members : options.sizes) {
        std::fprintf(stderr, "filling the shop with %d members\n", members);
        // The shop is filled once per size and shared by every page measured at that size.
        fill_shop(members);
        for (const PageBenchmark& page : registry()) {
            if (!options.page.isEmpty() && page.name != options.page)
                continue;
            const Results results = measure_page(page, members, options.rounds);
            by_size[page.name][members] = results;
            print_table(out, page, members, options.rounds, results);
        }
    }

    // Figures that should grow with the members in proportion: their cost per member (or per record) at
    // each size.
    for (const PageBenchmark& page : registry()) {
        const QMap<int, Results>& sizes = by_size.value(page.name);
        // Growth lines need at least two sizes to compare.
        if (sizes.size() < 2)
            continue;
        for (const Figure& figure : page.figures) {
            if (!figure.per_member)
                continue;
            out << "\n" << page.name << ", " << figure.label << ", per " << page.growth_unit << ":";
            for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
                // The count of units is the number of members times growth_per_member: 10,000
                // members with 10 records each gives 100,000.
                const int count = it.key() * page.growth_per_member;
                const PageResult result = it.value().value(figure.key);
                const auto per_unit = [&](std::optional<double> value) {
                    // A value in ms times 1000 divided by the count gives µs per unit: 500 ms over
                    // 100,000 units is 5.00 µs.
                    return value ? QString::number(*value * 1000 / count, 'f', 2) + QStringLiteral(" µs")
                                 : QStringLiteral("-");
                };
                out << "  " << with_thousands(count) << " " << page.growth_unit << "s: program "
                    << per_unit(result.program) << ", baseline " << per_unit(result.baseline) << ";";
            }
            out << "\n";
        }
    }
    out.flush();
    return 0;
}
