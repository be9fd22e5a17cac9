/*
 * Paints picture-button painters onto a fake paint device whose engine records only text items,
 * then checks the words and the font they were drawn in. texts_painted builds a TextSurface of the
 * given size and runs the painter once in the Resting state through a QPainter. It returns the
 * runs that TextRecorder collected. The tests join those runs and compare each run's font
 * families, pixel size and weight with list_font and bold. A symbol-only picture must record no
 * text at all.
 */
#include "fonts.h"
#include "pictures.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

namespace {

// A paint engine that keeps the texts drawn with it, each with its font, and
// draws nothing else.
class TextRecorder : public QPaintEngine {
public:
    // Declaring every feature leaves QPainter nothing to emulate around this engine, so text calls
    // reach drawTextItem directly.
    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    struct Text {
        QString words;
        QFont font;
    };
    QList<Text> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Each call appends one run. A label drawn in several runs gives several entries, which the
    // test joins before comparing.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append({item.text(), item.font()}); }
    Type type() const override { return QPaintEngine::User; }
};

// A surface of the given size that records the texts painted on it.
class TextSurface : public QPaintDevice {
public:
    explicit TextSurface(const QSize& size)
        : size_(size)
    {
    }

    // paintEngine is const while QPainter needs a writable engine, hence the mutable recorder.
    // Every painter on this surface shares that one recorder.
    QPaintEngine* paintEngine() const override { return &recorder_; }
    const QList<TextRecorder::Text>& texts() const { return recorder_.texts; }

protected:
    // A fixed 96 dpi and a pixel ratio of 1 keep font pixel sizes equal to device pixels; any
    // other metric falls back to QPaintDevice.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
    mutable TextRecorder recorder_;
};

// Paints over the whole surface, from (0, 0) at the given size. Ending the painter before reading
// means every run has been delivered before the texts are copied out of the local surface.
QList<TextRecorder::Text> texts_painted(const PictureButton::Painter& picture, const QSize& size)
{
    TextSurface surface(size);
    QPainter painter(&surface);
    picture(painter, QRect(QPoint(0, 0), size), PictureButton::State::Resting);
    painter.end();
    return surface.texts();
}

} // namespace

// Registering the painter type lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PictureButton::Painter)

// The words of the picture buttons are text in the bold face of the lists'
// font, whose strokes stay apart at the buttons' sizes.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void words_are_text_in_the_bold_list_font_data()
    {
        QTest::addColumn<PictureButton::Painter>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("pixel_size");
        const QColor colour(0x2e, 0x7d, 0x6b);
        // The 100 by 100 tile must draw its words at 14 pixels, the 185 by 50 banner at 20.
        QTest::newRow("page button") << tile_picture(Symbol::Members, "会员管理", colour) << QSize(100, 100)
                                     << QStringLiteral("会员管理") << 14;
        QTest::newRow("wide button") << banner_picture(Symbol::Plus, "新增会员", colour) << QSize(185, 50)
                                     << QStringLiteral("新增会员") << 20;
    }

    void words_are_text_in_the_bold_list_font()
    {
        QFETCH(PictureButton::Painter, picture);
        QFETCH(QSize, size);
        QFETCH(QString, words);
        QFETCH(int, pixel_size);
        const QList<TextRecorder::Text> texts = texts_painted(picture, size);
        QString painted;
        for (const TextRecorder::Text& text : texts) {
            painted += text.words;
            // Only families, pixel size and weight are compared; other font attributes may differ
            // from list_font.
            QCOMPARE(text.font.families(), list_font(pixel_size).families());
            QCOMPARE(text.font.pixelSize(), pixel_size);
            QCOMPARE(text.font.weight(), QFont::Bold);
        }
        QCOMPARE(painted, words);
    }

    void symbol_picture_has_no_words()
    {
        // The search symbol, painted at the size of the search button, must record no text runs.
        QVERIFY(texts_painted(symbol_picture(Symbol::Search, Qt::blue), QSize(77, 50)).isEmpty());
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
