// The start: from the moment the benchmark starts the process until the
// window has painted itself for the first time, against a bare window of
// the program's first size, 1000 × 887, started and shown in the same way.
// A second page measures the same for a window that holds only what the
// program's first paint shows (the page buttons, the band of page tabs and
// the login page, with the program's own controls, pictures and fonts): the
// least the program's window could cost with what it shows.
#include "main_window.h"
#include "page_benchmark.h"
#include "program.h"
#include "shared_connection.h"
#include "test_database.h"
#include "window_probes.h"

#include "controls.h"
#include "pictures.h"

#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>
#include <utility>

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

// The controls that the window's first paint shows, where the window
// shows them, and nothing else.
Measures login_page_alone(int)
{
    Measures measures;
    measures["application"] = ms_since_turn_start();
    QWidget window;
    window.resize(1000, 700);
    const QColor page_colour(0x2e, 0x7d, 0x6b);
    const std::array<std::pair<Symbol, const char*>, 4> tiles{
        {{Symbol::Members, "会员管理"}, {Symbol::TopUp, "会员充值"}, {Symbol::Consumption, "会员消费"},
         {Symbol::Settings, "系统设置"}}};
    const int tile_lefts[] = {31, 127, 225, 321};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        place<PictureButton>(&window, QString::fromUtf8(tiles[i].second), tile_lefts[i], 40, 100, 100,
                             tile_picture(tiles[i].first, QString::fromUtf8(tiles[i].second), page_colour));
    }
    place<ShapeFrame>(&window, "外形框1", 421, 52, 571, 88);
    auto* tabs = place<TabControl>(&window, "选择夹1", 32, 105, 952, 559,
                                   QStringList{"会员管理", "会员充值", "会员消费", "系统设置"});
    tabs->set_current_page(3);
    tabs->lower();
    QWidget* page = tabs->page(3);
    auto* picture = place<QLabel>(page, "图片框1", 24, 55, 144, 128);
    picture->setPixmap(shop_picture({144, 128}));
    transparent_label(page, "透明标签1", 24, 194, 152, 23, "请输入登录用户名");
    place<QComboBox>(page, "组合框_登录用户名", 25, 218, 184, 40)->setEditable(true);
    transparent_label(page, "透明标签2", 24, 264, 152, 23, "请输入登录密码");
    place<EditBox>(page, "编辑框_密码", 25, 286, 184, 40)->set_masked(true);
    place<QPushButton>(page, "按钮_登录系统", 40, 355, 144, 56, "登录系统");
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

PageBenchmark login_page_alone_benchmark()
{
    PageBenchmark benchmark;
    benchmark.name = QStringLiteral("login page alone");
    benchmark.figures = {
        {"first_paint", "start to the first paint of the window", "ms", {}},
        {"application", "of which the process up to its application", "ms", {}},
    };
    benchmark.program = login_page_alone;
    benchmark.baseline = baseline;
    return benchmark;
}

const RegisterPageBenchmark registered(start_benchmark);
const RegisterPageBenchmark registered_login_page_alone(login_page_alone_benchmark);

} // namespace
