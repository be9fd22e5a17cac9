/*
 * Tests the modal boxes the operator sees: message boxes whose standard buttons read in Chinese
 * and return the answer of the button clicked, and a masked text entry that shows asterisks and
 * yields no value on cancel. show_message_box and ask_masked_text block in their own modal loop,
 * so each test first calls when_shown. Its polling timer finds the box once it is up and runs an
 * action that records the button texts, types where needed and clicks a button, which closes the
 * box and lets the call return.
 */
#include "dialogs.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

// Registers the optional text so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)

// The modal boxes as the operator sees them: their standard buttons in
// Chinese, masked entry as asterisks, and the answer of the button clicked.
class DialogsTest : public QObject {
    Q_OBJECT

    // Once a modal box is up: runs `act` on it, which closes it.
    static void when_shown(std::function<void(QDialog*)> act)
    {
        // The timer has no parent and polls every 10 ms; once it finds a visible modal dialog it
        // stops and deletes itself, so the action runs at most once.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(box);
        });
        poll->start(10);
    }

    static QStringList button_texts(const QDialog* box)
    {
        QStringList texts;
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            texts.append(button->text());
        // Sorting makes the comparison independent of button layout; 取消 sorts before 确定 by code
        // point.
        texts.sort();
        return texts;
    }

    static void click_button(QDialog* box, const QString& text)
    {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                return;
            }
        }
        // With no matching button, rejecting closes the box so the blocked call returns and the
        // failure is reported instead of the test hanging.
        box->reject();
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    }

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init() { dialog_seam::clear(); }

    void message_box_buttons_read_in_chinese_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK") << MessageButtons::Ok << QStringList{"确定"} << "确定" << Answer::Ok;
        QTest::newRow("OK/Cancel, OK") << MessageButtons::OkCancel << QStringList{"取消", "确定"} << "确定" << Answer::Ok;
        QTest::newRow("OK/Cancel, Cancel") << MessageButtons::OkCancel << QStringList{"取消", "确定"} << "取消"
                                           << Answer::Cancel;
    }

    void message_box_buttons_read_in_chinese()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(QStringList, shown);
        QFETCH(QString, clicked);
        QFETCH(Answer, answer);
        QStringList seen;
        when_shown([&](QDialog* box) {
            seen = button_texts(box);
            click_button(box, clicked);
        });
        // The returned answer must match the button clicked, for example Answer::Cancel for 取消.
        QCOMPARE(show_message_box(QStringLiteral("操作成功，是否继续新增会员"), QStringLiteral("温馨提示"), buttons), answer);
        QCOMPARE(seen, shown);
    }

    void masked_input_shows_asterisks_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<std::optional<QString>>("answer");
        // The typed text holds a quote character, and OK returns it unchanged.
        QTest::newRow("OK") << "确定" << std::optional<QString>(QStringLiteral("s3cr'et"));
        // Cancel yields an empty optional, which differs from an empty string.
        QTest::newRow("Cancel") << "取消" << std::optional<QString>();
    }

    void masked_input_shows_asterisks()
    {
        QFETCH(QString, clicked);
        QFETCH(std::optional<QString>, answer);
        QStringList seen;
        QString display;
        when_shown([&](QDialog* box) {
            seen = button_texts(box);
            auto* entry = box->findChild<QLineEdit*>();
            QTest::keyClicks(entry, QStringLiteral("s3cr'et"));
            display = entry->displayText();
            click_button(box, clicked);
        });
        QCOMPARE(ask_masked_text(QStringLiteral("请输入登录密码"), QStringLiteral("温馨提示")), answer);
        QCOMPARE(seen, QStringList({"取消", "确定"}));
        // The seven typed characters show as seven asterisks.
        QCOMPARE(display, QStringLiteral("*******"));
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
