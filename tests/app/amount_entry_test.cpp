#include "admin_fixture.h"
#include "checkout_driver.h"
#include "dialogs.h"
#include "gui_test.h"
#include "integer_value.h"
#include "notices.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <iterator>
#include <string_view>

// The four boxes where the operator types an amount: the top-up amount and
// bonus, the checkout total and the price of a service item. Each takes a
// plain whole number only, a minus sign only where an amount may be below
// 0, so that what the program stores is read alike by the program and by
// the server, and the figures on screen are the server's.
namespace {

struct AmountBox {
    const char* name;
    bool minus_allowed;
    // The column the box's amount is stored in, and a statement that reads
    // it from the newest row together with the server's reading of it as a
    // whole number, read_by_server.
    const char* column;
    Statement (*newest_row)();
};

const AmountBox amount_boxes[] = {
    {"编辑框_新增会员_充值金额", true, "pay_money",
     [] {
         return Statement("SELECT pay_money, TRUNCATE(CAST(pay_money AS DECIMAL(65,30)), 0) AS read_by_server "
                          "FROM paylist ORDER BY pay_id DESC LIMIT 1");
     }},
    {"编辑框_新增会员_充值赠送", false, "pay_give",
     [] {
         return Statement("SELECT pay_give, TRUNCATE(CAST(pay_give AS DECIMAL(65,30)), 0) AS read_by_server "
                          "FROM paylist ORDER BY pay_id DESC LIMIT 1");
     }},
    {"编辑框_快速消费_消费总金额", false, "cost_money",
     [] {
         return Statement("SELECT cost_money, TRUNCATE(CAST(cost_money AS DECIMAL(65,30)), 0) AS read_by_server "
                          "FROM costlist ORDER BY cost_id DESC LIMIT 1");
     }},
    {"编辑框_项目金额", true, "xm_money",
     [] {
         return Statement("SELECT xm_money, TRUNCATE(CAST(xm_money AS DECIMAL(65,30)), 0) AS read_by_server "
                          "FROM xmlist ORDER BY xm_id DESC LIMIT 1");
     }},
};

// What the operator types, and what the box then holds with and without a
// minus sign allowed.
struct Typing {
    const char* typed;
    const char* kept_with_minus;
    const char* kept_without_minus;
};

const Typing typings[] = {
    {"1e3", "13", "13"},
    {"99.9", "999", "999"},
    {"12abc", "12", "12"},
    {" 5", "5", "5"},
    {"-5", "-5", "5"},
    {"5-", "5", "5"},
    {"030", "030", "030"},
    {"9223372036854775807", "922337203", "922337203"},
    {"-9223372036854775808", "-922337203", "922337203"},
};

} // namespace

class AmountEntryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window_;

    MainWindow& w() { return *window_; }

    void type(const QString& box, const QString& text) { type_into(window_.get(), box, text); }

    // Brings up the box's panel; the top-up and the checkout are 张三's.
    void open_box(const QString& box)
    {
        if (box == u"编辑框_项目金额") {
            window_ = open_settings_panel();
            click(window_.get(), "按钮_系统设置_修改消费项目");
            type("编辑框_项目名称", "足浴");
        } else if (box == u"编辑框_快速消费_消费总金额") {
            window_ = open_member_page();
            open_checkout_for(w(), 0);
        } else {
            window_ = open_member_page();
            click_member_row(w(), 0);
            click(window_.get(), "按钮_充值");
            if (box == u"编辑框_新增会员_充值赠送")
                type("编辑框_新增会员_充值金额", "100");
        }
    }

    // Stores what the box holds as the operator does.
    void store(const QString& box)
    {
        if (box == u"编辑框_项目金额") {
            dialog_seam::set_next_input(operator_password);
            click(window_.get(), "按钮_新增项目");
        } else if (box == u"编辑框_快速消费_消费总金额") {
            click(window_.get(), "按钮_快速消费_确定结账");
        } else {
            click(window_.get(), "按钮_会员管理_新增会员_确定");
        }
    }

private slots:
    void initTestCase() { prepare_window_tests(); }

    void init()
    {
        use_test_server();
        dialog_seam::clear();
        add_member_row("1", "张三", "13800001111");
        add_pay_row("1", "999999999", "");
    }

    void cleanup() { window_.reset(); }

    // The checkout total after the program wrote a text the box's own
    // check refuses: a sum of picks below 0 or beyond nine digits, a
    // balance below 0 set back into it. No edit of the operator's passes
    // the check then, pasted or typed, and nothing is charged for such a
    // total; the card's balance stays the server's.
    void the_total_after_a_text_its_check_refuses_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("picks");
        QTest::addColumn<QString>("typed_first");
        QTest::addColumn<QString>("held");
        QTest::newRow("a discount picked alone") << "1" << QStringList{"优惠[-10]"} << "" << "-10";
        QTest::newRow("two picks of nine digits")
            << "1" << QStringList{"贵宾[999999999]", "贵宾[999999999]"} << "" << "1999999998";
        QTest::newRow("a balance below 0 set back") << "2" << QStringList{} << "5" << "-58";
    }

    void the_total_after_a_text_its_check_refuses()
    {
        QFETCH(QString, card);
        QFETCH(QStringList, picks);
        QFETCH(QString, typed_first);
        QFETCH(QString, held);
        add_pay_row("1", "999999999", "");
        add_member_row("2", "李四", "13912345678");
        add_pay_row("2", "100", "");
        add_cost_row("2", "158");
        add_item_row("优惠", "-10");
        add_item_row("贵宾", "999999999");
        window_ = open_member_page();
        open_checkout_for(w(), w().超级列表框_会员管理_会员列表->first_row_with(0, card));
        for (const QString& pick : picks)
            pick_item(w(), pick);
        if (!typed_first.isEmpty())
            type("编辑框_快速消费_消费总金额", typed_first);
        EditBox* total = w().编辑框_快速消费_消费总金额;
        QCOMPARE(total->text(), held);

        for (const QString& pasted : {QStringLiteral("1e3"), QStringLiteral("5.5e9")}) {
            QGuiApplication::clipboard()->setText(pasted);
            total->setFocus();
            QTest::keyClick(total, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(total, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(total->text(), held);
        }
        total->setFocus();
        QTest::keyClick(total, Qt::Key_End);
        QTest::keyClicks(total, "1e3");
        QCOMPARE(total->text(), held);

        const QStringList figures = member_figures_on_server(card);
        BalloonRecorder balloons;
        click(window_.get(), "按钮_快速消费_确定结账");
        QCOMPARE(member_figures_on_server(card), figures);
        QVERIFY(balloons.balloons().isEmpty());
        QCOMPARE(total->text(), held);
    }

    void every_amount_box_takes_a_plain_whole_number_data()
    {
        QTest::addColumn<int>("box"); // in amount_boxes
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        for (int box = 0; box < int(std::size(amount_boxes)); ++box)
            for (const Typing& typing : typings)
                QTest::addRow("%s %s", amount_boxes[box].name, typing.typed)
                    << box << typing.typed
                    << (amount_boxes[box].minus_allowed ? typing.kept_with_minus : typing.kept_without_minus);
    }

    void every_amount_box_takes_a_plain_whole_number()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const AmountBox& amount_box = amount_boxes[box];
        open_box(amount_box.name);
        type(amount_box.name, typed);
        QCOMPARE(control_as<QLineEdit>(window_.get(), amount_box.name)->text(), kept);

        // A top-up and a checkout are booked as the numbers the program
        // reckoned with, a price as the operator typed it.
        store(amount_box.name);
        const bool booked = amount_box.column != std::string_view("xm_money");
        QCOMPARE(query_value(amount_box.newest_row(), amount_box.column),
                 booked ? QString::number(integer_value(kept)) : kept);
        QCOMPARE(query_value(amount_box.newest_row(), "read_by_server"), QString::number(integer_value(kept)));
        if (booked) {
            const ListView* members = w().超级列表框_会员管理_会员列表;
            QCOMPARE(members->row_texts(0).mid(3), member_figures_on_server("1"));
            QCOMPARE(w().超级列表框_会员管理_会员列表备用->row_texts(0), members->row_texts(0));
        }
    }
};

QTEST_MAIN(AmountEntryTest)
#include "amount_entry_test.moc"
