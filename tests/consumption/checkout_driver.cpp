/*
 * Drives the member page and its quick-checkout panel the way an operator would, and reduces what
 * the panel and the balloon recorder hold to plain values that tests can compare with QCOMPARE.
 * Price-list rows go straight into the test database. Member rows and list entries are reached
 * with real mouse events, so the pointer ends up on the last thing clicked. The state helpers read
 * the panel's widgets afresh on each call, so a value captured before an action can be compared
 * with one taken after it.
 */
#include "checkout_driver.h"

#include "gui_test.h"
#include "test_database.h"
#include "window_fixture.h"

#include <QCursor>
#include <QtTest>

QString add_item_row(const QString& name, const QString& money, bool deleted)
{
    if (!run_sql(Statement("INSERT INTO xmlist(xm_name,xm_del,xm_money) VALUES (")
                     .values({name, deleted ? "1" : "0", money})
                     .sql(")")))
        qFatal("could not add a service item");
    // The new row's id is read back as the largest xm_id and returned as text. Tests keep it to
    // build the "{id}" note prefixes and to compare item numbers.
    return query_value(Statement("SELECT MAX(xm_id) AS id FROM xmlist"), "id");
}

void click_member_row(MainWindow& window, int row, Qt::KeyboardModifiers modifiers)
{
    click_row(window.超级列表框_会员管理_会员列表, row, modifiers);
}

void pick_item(MainWindow& window, const QString& entry_text)
{
    ListBox* items = window.列表框_快速消费_消费项目清单;
    const QList<QListWidgetItem*> found = items->findItems(entry_text, Qt::MatchExactly);
    // qFatal stops the whole test program, not just the current test, so a missing entry cannot
    // end in a click on the wrong row.
    if (found.isEmpty())
        qFatal("no item %s in the list", qPrintable(entry_text));
    // A double-click as the mouse makes it: press and release, then the
    // second press, which arrives as the double-click, and its release.
    QWidget* viewport = items->viewport();
    const QPoint place = items->visualItemRect(found.first()).center();
    // The pointer is moved onto the entry first, because the checkout places its balloons at
    // QCursor::pos and the tests compare against that point.
    QCursor::setPos(viewport->mapToGlobal(place));
    QTest::mousePress(viewport, Qt::LeftButton, {}, place);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, place);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place);
}

void open_checkout_for(MainWindow& window, int row)
{
    click_member_row(window, row);
    click(&window, QStringLiteral("按钮_消费"));
}

QStringList entry_texts(const ListBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QList<qint64> entry_numbers(const ListBox* list)
{
    QList<qint64> numbers;
    for (int i = 0; i < list->count(); ++i)
        numbers.append(list->item_number(i));
    return numbers;
}

CheckoutState checkout_state(const MainWindow& window)
{
    return {entry_texts(window.列表框_快速消费_结账清单), window.编辑框_快速消费_消费总金额->text(),
            window.编辑框_快速消费_消费项目数->text(), window.编辑框_快速消费_消费后余额->text()};
}

char* toString(const CheckoutState& state)
{
    const QString text = QStringLiteral("picks (%1), total \"%2\", count \"%3\", after \"%4\"")
                             .arg(state.picks.join(u'|'), state.total, state.count, state.balance_after);
    // QTest frees the string that toString returns, so it must be a heap copy made by qstrdup.
    return qstrdup(text.toUtf8().constData());
}

QString balloon_text(const QString& text, QPoint position, int style, bool flag)
{
    return QStringLiteral("\"%1\" at %2,%3, options %4 and %5")
        .arg(text)
        .arg(position.x())
        .arg(position.y())
        .arg(style)
        .arg(flag ? "true" : "false");
}

QString only_balloon(const BalloonRecorder& balloons)
{
    // Zero or several balloons give a text such as "2 balloons", which no balloon_text can equal,
    // so the comparison fails and shows the count.
    if (balloons.balloons().size() != 1)
        return QStringLiteral("%1 balloons").arg(balloons.balloons().size());
    const Balloon& shown = balloons.last();
    return balloon_text(shown.text, shown.position, shown.style, shown.flag);
}
