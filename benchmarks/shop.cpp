#include "shop.h"

#include "test_database.h"
#include "window_fixture.h"

#include <QtGlobal>

#include <array>
#include <random>
#include <vector>

namespace {

void run(const Statement& statement)
{
    if (!run_sql(statement))
        qFatal("could not fill the shop");
}

// Common surnames, the commonest first.
const QStringList surnames = QStringLiteral(
    "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
    "姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤")
                                 .split(QString(), Qt::SkipEmptyParts);

// Characters of given names.
const QStringList given_name_characters = QStringLiteral(
    "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红梅鹏飞辉鑫波宇浩凯健俊帆帅旭宁龙林欢佳阳婷雪琳晨"
    "晶颖倩慧莉燕兰凤洁琴云莲真环荣爱妹香月莺媛瑞凡嘉琼勤珍贞娣璐娅琦妍茜秋珊莎锦黛青姣婉娴瑾露瑶怡婵雁蓓仪"
    "荷丹蓉眉君蕊薇菁梦岚苑婕馨琰韵融园艺咏卿聪澜纯毓悦昭冰爽琬茗羽希欣飘育滢馥筠柔竹霭凝晓霄枫芸菲寒伊亚宜"
    "可舒影荔枝妮宝贝初程梵恒鸿桦剑娇纪宽灵媚琪晴容睿烁堂唯威雯萱彦雨忠宗曼紫逸贤蝶菡翠轩志国建文斌春海峰")
                                              .split(QString(), Qt::SkipEmptyParts);

// The mobile prefixes that phones begin with.
const std::array<int, 50> phone_prefixes{130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 145, 147, 149,
                                         150, 151, 152, 153, 155, 156, 157, 158, 159, 162, 165, 166, 167,
                                         170, 171, 172, 173, 175, 176, 177, 178, 180, 181, 182, 183, 184,
                                         185, 186, 187, 188, 189, 191, 193, 195, 197, 198, 199};

// The area codes of the landlines some members give instead.
const std::array<const char*, 12> area_codes{"010", "020", "021", "022", "023", "024",
                                             "025", "027", "028", "029", "0571", "0755"};

// A member's phone: a mobile number (a prefix and eight digits) for most, a
// landline (an area code and eight digits, the first of them 2 to 8) for 4 %
// and none for 1 %. So a search for "1" keeps almost every member, not all.
QString draw_phone(std::mt19937& random)
{
    // Each number is drawn in a statement of its own, so that the draws
    // come in one order whatever the compiler.
    std::uniform_int_distribution<int> percent(0, 99);
    const int kind = percent(random);
    if (kind < 1)
        return QString();
    if (kind < 5) {
        std::uniform_int_distribution<std::size_t> area_code(0, area_codes.size() - 1);
        std::uniform_int_distribution<int> first_digit(2, 8);
        std::uniform_int_distribution<int> digits(0, 9999999);
        const char* area = area_codes[area_code(random)];
        const int first = first_digit(random);
        const int rest = digits(random);
        return QLatin1String(area) + QString::number(first) + QStringLiteral("%1").arg(rest, 7, 10, QLatin1Char('0'));
    }
    std::uniform_int_distribution<std::size_t> prefix(0, phone_prefixes.size() - 1);
    std::uniform_int_distribution<int> digits(0, 99999999);
    const int mobile_prefix = phone_prefixes[prefix(random)];
    const int rest = digits(random);
    return QString::number(mobile_prefix) + QStringLiteral("%1").arg(rest, 8, 10, QLatin1Char('0'));
}

// The operators who record top-ups and checkouts: the benchmark's first.
struct ShopOperator {
    QString login_name, name;
};
const std::array<ShopOperator, 4> shop_operators{{{benchmark_operator, benchmark_operator_name},
                                                  {"13900000002", "李娜"},
                                                  {"13900000003", "陈静"},
                                                  {"13900000004", "赵强"}}};

// The service items of the price list, as a checkout notes them.
struct ServiceItem {
    const char* id;
    const char* name;
    const char* price;
};
const std::array<ServiceItem, 10> service_items{{{"1", "足浴", "38"},
                                                 {"2", "修脚", "30"},
                                                 {"3", "中药泡脚", "58"},
                                                 {"4", "按摩", "88"},
                                                 {"5", "采耳", "25"},
                                                 {"6", "刮痧", "45"},
                                                 {"7", "拔罐", "40"},
                                                 {"8", "艾灸", "68"},
                                                 {"9", "推拿", "98"},
                                                 {"10", "精油开背", "128"}}};

// Top-up amounts and bonuses, in the proportions a shop sees them.
const QStringList pay_amounts{"100", "200", "200", "300", "500", "500", "500", "1000", "1000", "2000", "50", "88",
                              "168", "388", "888", "3000"};
const QStringList pay_bonuses{"0", "0", "0", "10", "20", "20", "50", "50", "100", "200", "300", "500"};

// "ELT(1 + <pick> % n, v1, ..., vn)": one of the texts, by a whole number
// the statement worked out before.
template <std::size_t N>
Statement& one_of(Statement& statement, const char (&pick)[N], const QStringList& texts)
{
    statement.sql("ELT(1 + ").sql(pick).sql(" % ").value(QString::number(texts.size()));
    for (const QString& text : texts)
        statement.sql(", ").value(text);
    return statement.sql(")");
}

template <std::size_t N, typename Field>
Statement& one_item_field(Statement& statement, const char (&pick)[N], Field field)
{
    QStringList texts;
    for (const ServiceItem& item : service_items)
        texts.append(QString::fromUtf8(item.*field));
    return one_of(statement, pick, texts);
}

// The records of the shop, each with k (1, 2, ...), its member m, its time,
// its operator's number o (0 to 3) and whether it is deleted: record k
// belongs to member 1 + (k - 1) % members and was made k minutes after eight
// on New Year's Day. Each record also takes its own random numbers r1 to r4
// for the choices of its amounts or items.
// The table's name keeps the choices of the two tables apart.
Statement& from_records(Statement& statement, const QString& table, int members)
{
    return statement
        .sql(" FROM (SELECT seq AS k, 1 + (seq - 1) % ")
        .value(QString::number(members))
        .sql(" AS m, DATE_FORMAT('2026-01-01 08:00:00' + INTERVAL seq MINUTE, '%Y-%m-%d %H:%i:%s') AS stamp, "
             "CRC32(CONCAT(")
        .value(table)
        .sql(", 'operator', seq)) % 7 % 4 AS o, CRC32(CONCAT(")
        .value(table)
        .sql(", 'deleted', seq)) % 100 < 3 AS deleted, CRC32(CONCAT(")
        .value(table)
        .sql(", 'r1', seq)) AS r1, CRC32(CONCAT(")
        .value(table)
        .sql(", 'r2', seq)) AS r2, CRC32(CONCAT(")
        .value(table)
        .sql(", 'r3', seq)) AS r3, CRC32(CONCAT(")
        .value(table)
        .sql(", 'r4', seq)) AS r4 FROM seq_1_to_1000000 WHERE seq <= ")
        .value(QString::number(members * records_per_member))
        .sql(") AS records JOIN ")
        .table("userlist")
        .sql(" AS members ON members.user_id = records.m");
}

// The operator columns of a record: its operator's id and name.
Statement& operator_columns(Statement& statement, const QStringList& operator_ids)
{
    QStringList names;
    for (const ShopOperator& each : shop_operators)
        names.append(each.name);
    one_of(statement, "o", operator_ids).sql(", ");
    return one_of(statement, "o", names);
}

void add_members(int members)
{
    std::mt19937 random(20260101u + static_cast<unsigned>(members));
    // Surnames are chosen the commoner the nearer the front of the list.
    std::vector<double> weights;
    for (qsizetype i = 0; i < surnames.size(); ++i)
        weights.push_back(1.0 / (10.0 + static_cast<double>(i)));
    std::discrete_distribution<qsizetype> surname(weights.cbegin(), weights.cend());
    std::uniform_int_distribution<qsizetype> given(0, given_name_characters.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);

    constexpr int per_statement = 2000;
    for (int first = 1; first <= members; first += per_statement) {
        Statement insert("INSERT INTO userlist(user_id,user_del,user_name,user_tel,user_notes) VALUES ");
        for (int m = first; m < first + per_statement && m <= members; ++m) {
            QString name = surnames[surname(random)] + given_name_characters[given(random)];
            if (percent(random) < 65)
                name += given_name_characters[given(random)];
            const QString phone = draw_phone(random);
            const bool deleted = percent(random) < 3;
            if (m > first)
                insert.sql(",");
            insert.sql("(")
                .values({QString::number(m), deleted ? "1" : "0", name, phone,
                         deleted ? QStringLiteral("[1]王五 2026-03-01 10:00:00 删除了本用户") : QString()})
                .sql(")");
        }
        run(insert);
    }
}

void add_top_ups(int members, const QStringList& operator_ids)
{
    Statement pays("INSERT INTO paylist(pay_time,pay_money,pay_give,pay_total,pay_method,pay_notes,pay_del,user_id,"
                   "user_name,boss_id,boss_name) SELECT stamp, money, give, money + give, '', "
                   "IF(deleted, '[1]王五 2026-03-01 10:00:00 删除了本条充值记录', ''), deleted, m, user_name, ");
    operator_columns(pays, operator_ids).sql(" FROM (SELECT k, m, stamp, o, deleted, user_name, ");
    one_of(pays, "r1", pay_amounts).sql(" AS money, ");
    one_of(pays, "r2", pay_bonuses).sql(" AS give");
    run(from_records(pays, QStringLiteral("paylist"), members).sql(") AS top_ups"));
}

// A checkout of one item (half of them), two or three: its notes hold one
// line per item, "{id}name[price]", the lines joined by CR LF; its amount
// is the sum of the prices; the item's id and name stand in their columns
// when it is one item, else the id is empty and the name tells the number
// of items. A deleted record's notes say who deleted it, as a deletion
// writes them.
void add_checkouts(int members, const QStringList& operator_ids)
{
    Statement costs("INSERT INTO costlist(cost_notes,cost_money,cost_del,cost_date,xm_id,xm_name,xm_money,user_id,"
                    "user_name,boss_id,boss_name) SELECT IF(deleted, '[1]王五 2026-03-01 10:00:00 删除了本条消费记录', notes), "
                    "money, deleted, stamp, "
                    "IF(items = 1, id1, ''), IF(items = 1, name1, CONCAT(items, '个项目')), money, m, user_name, ");
    operator_columns(costs, operator_ids)
        .sql(" FROM (SELECT *, CONCAT_WS('\\r\\n', CONCAT('{', id1, '}', name1, '[', price1, ']'), "
             "IF(items >= 2, CONCAT('{', id2, '}', name2, '[', price2, ']'), NULL), "
             "IF(items >= 3, CONCAT('{', id3, '}', name3, '[', price3, ']'), NULL)) AS notes, "
             "price1 + IF(items >= 2, price2, 0) + IF(items >= 3, price3, 0) AS money FROM (SELECT k, m, stamp, o, "
             "deleted, user_name, 1 + (r4 % 100 >= 50) + (r4 % 100 >= 85) AS items, ");
    one_item_field(costs, "r1", &ServiceItem::id).sql(" AS id1, ");
    one_item_field(costs, "r1", &ServiceItem::name).sql(" AS name1, ");
    one_item_field(costs, "r1", &ServiceItem::price).sql(" AS price1, ");
    one_item_field(costs, "r2", &ServiceItem::id).sql(" AS id2, ");
    one_item_field(costs, "r2", &ServiceItem::name).sql(" AS name2, ");
    one_item_field(costs, "r2", &ServiceItem::price).sql(" AS price2, ");
    one_item_field(costs, "r3", &ServiceItem::id).sql(" AS id3, ");
    one_item_field(costs, "r3", &ServiceItem::name).sql(" AS name3, ");
    one_item_field(costs, "r3", &ServiceItem::price).sql(" AS price3");
    run(from_records(costs, QStringLiteral("costlist"), members).sql(") AS picks) AS checkouts"));
}

int count_of(const Statement& statement)
{
    return query_value(statement, "n").toInt();
}

} // namespace

void fill_shop(int members)
{
    if (members > 100000)
        qFatal("the shop holds at most 100,000 members");
    empty_tables();
    QStringList operator_ids;
    for (const ShopOperator& each : shop_operators)
        operator_ids.append(add_operator(each.login_name, each.name, benchmark_password));
    add_members(members);
    add_top_ups(members, operator_ids);
    add_checkouts(members, operator_ids);
    // Fresh statistics, as a shop's tables have them after a day's work.
    run(Statement("ANALYZE TABLE userlist, paylist, costlist"));
}

int live_member_count()
{
    return count_of(Statement("SELECT COUNT(*) AS n FROM userlist WHERE user_del <> 1"));
}

int live_pay_count()
{
    return count_of(Statement("SELECT COUNT(*) AS n FROM paylist WHERE pay_del <> 1"));
}

int live_cost_count()
{
    return count_of(Statement("SELECT COUNT(*) AS n FROM costlist WHERE cost_del <> 1"));
}

QString pay_summary_on_server()
{
    const Statement sums("SELECT CONCAT('当前统计：总计充值', COUNT(*), '次，实际付款', SUM(CAST(pay_money AS SIGNED)), "
                         "'元，赠送', SUM(CAST(pay_give AS SIGNED)), '元，合计总额', SUM(pay_total), '元') AS summary "
                         "FROM paylist WHERE pay_del <> 1");
    return query_value(sums, "summary");
}

QString cost_summary_on_server()
{
    const Statement sums("SELECT CONCAT('当前统计：总计消费', COUNT(*), '次，合计总额', SUM(CAST(cost_money AS SIGNED)), "
                         "'元') AS summary FROM costlist WHERE cost_del <> 1");
    return query_value(sums, "summary");
}
