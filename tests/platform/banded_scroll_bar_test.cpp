// A scroll bar painted in bands must look exactly as the application's style
// paints it in one go: every pixel, for tall and short bars, any slider
// position and the states a user can put it in.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include "platform/banded_scroll_bar.h"

namespace {

// Renders one scroll bar through the given style into a new image whose physical size is the
// option rect times the ratio, so a bar of width w and height 401 at ratio 2.0 gives an image 2w
// by 802 pixels while the painter still draws in logical coordinates.
QImage painted(QStyle *style, const QStyleOptionSlider &option, const QWidget *bar, qreal ratio)
{
    QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x33, 0x66, 0x99));   // anything left unpainted would show
    QPainter painter(&image);
    // The widget is passed along with the option; both calls in samePixels give the same option
    // and widget, so the style is the only thing that differs.
    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
    return image;
}

}  // namespace

class BandedScrollBarTest : public QObject {
    Q_OBJECT
private slots:
    // The page step is later set to the height, so the slider's length depends on height and
    // maximum together. The row names tie 90 and 91 to the height of one band, so a change of that
    // height means changing these rows.
    void samePixels_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("state");   // 0 normal, 1 slider hovered, 2 pressed, 3 disabled
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("tall, at the end") << 634 << 3000 << 3000 << 0 << 1.0;
        QTest::newRow("tall, at the top") << 634 << 0 << 3000 << 0 << 1.0;
        QTest::newRow("band edge inside the slider") << 500 << 140 << 400 << 1 << 1.0;
        QTest::newRow("pressed") << 300 << 150 << 600 << 2 << 1.0;
        // A maximum of 0 leaves the range 0..0, so the value stays 0 whatever is asked.
        QTest::newRow("disabled") << 300 << 0 << 0 << 3 << 1.0;
        QTest::newRow("one band exactly") << 90 << 10 << 100 << 0 << 1.0;
        QTest::newRow("one line more than a band") << 91 << 100 << 100 << 0 << 1.0;
        QTest::newRow("high density screen") << 401 << 77 << 500 << 0 << 2.0;
    }
    void samePixels()
    {
        QFETCH(int, height);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, state);
        QFETCH(qreal, ratio);
        QScrollBar bar(Qt::Vertical);
        bar.resize(bar.sizeHint().width(), height);
        bar.setRange(0, maximum);
        // The page step equal to the height makes the slider's length track how much of the range
        // one screen shows.
        bar.setPageStep(height);
        bar.setValue(value);
        // State 3 disables the bar; initFrom below copies that into the option's state, so both
        // paintings see it disabled.
        bar.setEnabled(state != 3);
        // After paintInBands the bar's own style must be the banded one; without this check the
        // second painting could go through the application style and the test would compare that
        // style with itself.
        qvn::paintInBands(&bar);
        QVERIFY(dynamic_cast<qvn::BandedScrollBarStyle *>(bar.style()));

        // The option is filled by hand from the bar's values, so hover and press can be forced
        // without any mouse events.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        // Position and value are the same, as when the slider is not being dragged.
        option.sliderPosition = option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        // Hover and press apply only to the slider, marked as the active sub-control.
        if (state == 1 || state == 2)
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
        if (state == 1)
            option.state |= QStyle::State_MouseOver;
        if (state == 2)
            option.state |= QStyle::State_Sunken;

        // The reference is the application's style painting the whole bar in one call.
        const QImage whole = painted(QApplication::style(), option, &bar, ratio);
        const QImage banded = painted(bar.style(), option, &bar, ratio);
        // The sizes must match first, so the pixel loop's coordinates are valid in both images.
        QCOMPARE(banded.size(), whole.size());
        // Stops at the first pixel that differs and reports its physical coordinates with both
        // ARGB values as eight hex digits.
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (banded.pixel(x, y) != whole.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                         .arg(x).arg(y)
                                         .arg(banded.pixel(x, y), 8, 16)
                                         .arg(whole.pixel(x, y), 8, 16)));
    }

    // The whole widget, as the screen shows it.
    void widgetLooksTheSame()
    {
        // Both bars get the same size, range, page step and value; only one of them is then
        // switched to banded painting.
        QScrollBar plain(Qt::Vertical), banded(Qt::Vertical);
        for (QScrollBar *bar : {&plain, &banded}) {
            bar->resize(bar->sizeHint().width(), 634);
            bar->setRange(0, 2500);
            bar->setPageStep(634);
            bar->setValue(2500);
        }
        qvn::paintInBands(&banded);
        // grab() paints each bar through its own style, so this covers the real paint path of the
        // widget rather than a hand-built option.
        QCOMPARE(banded.grab().toImage(), plain.grab().toImage());
    }
};

QTEST_MAIN(BandedScrollBarTest)
#include "banded_scroll_bar_test.moc"
