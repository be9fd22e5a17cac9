#include "controls.h"
#include "window_fixture.h"

#include <QtTest>

// An edit box whose cursor shows the font its text is laid out in: the
// cursor is as high as a line of that font.
class FontProbeBox : public EditBox {
public:
    using EditBox::EditBox;
    int cursor_height() const { return cursorRect().height(); }
};

// The fonts of the edit boxes: a box out of sight takes its font into its
// text when it comes on screen, when it is drawn, or (the compact box) when
// its text is set; a box on screen at once.
class ControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;

    static QFont font_of_pixels(int pixels)
    {
        QFont font;
        font.setPixelSize(pixels);
        return font;
    }

    static int cursor_height(const FontProbeBox* box) { return box->cursor_height(); }

private slots:
    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
    }

    void cleanup() { window_.reset(); }

    void edit_box_takes_its_font_when_it_comes_on_screen()
    {
        auto* shown_first = new FontProbeBox(window_.get());
        shown_first->setGeometry(0, 0, 200, 60);
        auto* out_of_sight = new FontProbeBox(window_.get());
        out_of_sight->setGeometry(0, 100, 200, 60);
        out_of_sight->hide();
        window_->show();
        shown_first->setFont(font_of_pixels(30));
        out_of_sight->setFont(font_of_pixels(30));
        out_of_sight->setText(QStringLiteral("8"));
        QVERIFY(cursor_height(shown_first) > QFontMetrics(font_of_pixels(12)).height());
        out_of_sight->show();
        QCOMPARE(cursor_height(out_of_sight), cursor_height(shown_first));
        out_of_sight->setFont(font_of_pixels(12));
        QVERIFY(cursor_height(out_of_sight) < cursor_height(shown_first));
    }

    void edit_box_drawn_out_of_sight_takes_its_font()
    {
        auto* shown = new FontProbeBox(window_.get());
        auto* drawn = new FontProbeBox(window_.get());
        drawn->hide();
        window_->show();
        shown->setFont(font_of_pixels(30));
        drawn->setFont(font_of_pixels(30));
        const QPixmap picture = drawn->grab();
        QVERIFY(!picture.isNull());
        QCOMPARE(cursor_height(drawn), cursor_height(shown));
    }

    void compact_box_lays_its_lines_out_in_its_font()
    {
        auto* set_out_of_sight = new CompactEditBox(font_of_pixels(9), 10, window_.get());
        set_out_of_sight->hide();
        auto* shown_later = new CompactEditBox(font_of_pixels(9), 10, window_.get());
        shown_later->hide();
        window_->show();
        set_out_of_sight->set_text(QStringLiteral("a\r\nb"));
        QCOMPARE(set_out_of_sight->document()->defaultFont().pixelSize(), 9);
        QCOMPARE(set_out_of_sight->text(), QStringLiteral("a\r\nb"));
        shown_later->show();
        QCOMPARE(shown_later->document()->defaultFont().pixelSize(), 9);
        shown_later->setFont(font_of_pixels(14));
        QCOMPARE(shown_later->document()->defaultFont().pixelSize(), 14);
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
