// The quick style must paint what the style under it paints, pixel for
// pixel: scroll bars in bands, text boxes and group boxes from copies,
// for the sizes, positions and states a user meets, on the window's own
// background; and a scaled painter (a print, a zoomed grab) must get the
// style's own painting.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/quick_paint_style.h"
#include "platform/solid_background.h"
#include "support/screen_pixels.h"

namespace {

using Paint = std::function<void(QStyle *, QPainter &)>;

// The same painting through the plain style and through the quick one, on
// the window's background colour, at a pixel ratio and a painter scale.
bool samePixels(const Paint &paint, QSize size, qreal ratio, qreal scale, QString &why)
{
    // One quick style, static, serves every call for the whole run, so its cache lasts from one
    // round to the next; the loops that paint twice rely on this for the second round to use the
    // cache.
    static std::unique_ptr<qvn::QuickPaintStyle> quick(new qvn::QuickPaintStyle);
    QImage images[2];
    // Index 0 is the plain reference and index 1 the quick style; the report below gives the quick
    // pixel first.
    QStyle *styles[2] = {QApplication::style(), quick.get()};
    for (int i = 0; i < 2; ++i) {
        // The image is scaled by both ratio and scale: a 125 by 22 box at scale 1.25 gives 156 by
        // 28 pixels, since QSize rounds 156.25 and 27.5.
        images[i] = QImage(size * ratio * scale, QImage::Format_ARGB32_Premultiplied);
        images[i].setDevicePixelRatio(ratio);
        // The window's background colour sits under the painting, so edges that are not fully
        // opaque blend as they would on a window.
        images[i].fill(QApplication::palette().window().color());
        QPainter painter(&images[i]);
        // Scaling the painter stands for a print or a zoomed grab, where the quick style must fall
        // back to the style's own painting.
        painter.scale(scale, scale);
        paint(styles[i], painter);
    }
    // Both images were built with the same size, so the indices hold for both.
    for (int y = 0; y < images[0].height(); ++y)
        for (int x = 0; x < images[0].width(); ++x)
            if (images[0].pixel(x, y) != images[1].pixel(x, y)) {
                why = QStringLiteral("pixel %1,%2: %3 instead of %4")
                          .arg(x).arg(y).arg(images[1].pixel(x, y), 8, 16).arg(images[0].pixel(x, y), 8, 16);
                return false;
            }
    return true;
}

}  // namespace

class QuickPaintStyleTest : public QObject {
    Q_OBJECT
private slots:
    void scrollBar_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("state");   // 0 normal, 1 slider hovered, 2 pressed, 3 disabled
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("tall, at the end") << 634 << 3000 << 3000 << 0 << 1.0 << 1.0;
        QTest::newRow("tall, at the top") << 634 << 0 << 3000 << 0 << 1.0 << 1.0;
        QTest::newRow("band edge inside the slider") << 500 << 140 << 400 << 1 << 1.0 << 1.0;
        QTest::newRow("pressed") << 300 << 150 << 600 << 2 << 1.0 << 1.0;
        QTest::newRow("disabled") << 300 << 0 << 0 << 3 << 1.0 << 1.0;
        // These rows use 95 and 96, not the 90 and 91 of the banded style's own test.
        QTest::newRow("one band exactly") << 95 << 10 << 100 << 0 << 1.0 << 1.0;
        QTest::newRow("one line more than a band") << 96 << 100 << 100 << 0 << 1.0 << 1.0;
        QTest::newRow("high density screen") << 401 << 77 << 500 << 0 << 2.0 << 1.0;
        // At 1.5 device pixels per point the logical pixels do not land on whole device pixels;
        // 333 logical rows become 500 device rows (499.5 rounded).
        QTest::newRow("one and a half pixels a point") << 333 << 20 << 500 << 0 << 1.5 << 1.0;
        QTest::newRow("scaled painter") << 300 << 50 << 500 << 0 << 1.0 << 1.5;
    }
    void scrollBar()
    {
        QFETCH(int, height);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, state);
        QFETCH(qreal, ratio);
        QFETCH(qreal, scale);
        QScrollBar bar(Qt::Vertical);
        bar.resize(bar.sizeHint().width(), height);
        bar.setRange(0, maximum);
        bar.setPageStep(height);
        bar.setValue(value);
        bar.setEnabled(state != 3);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.subControls = QStyle::SC_All;
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        if (state == 1 || state == 2)
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
        if (state == 1)
            option.state |= QStyle::State_MouseOver;
        if (state == 2)
            option.state |= QStyle::State_Sunken;
        // The style takes a scroll bar for opaque: it paints every pixel.
        QImage alone(bar.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        alone.setDevicePixelRatio(ratio);
        // A transparent fill, then dropping alpha via RGB32 and converting back, gives the same
        // image only if every pixel the style painted was fully opaque.
        alone.fill(Qt::transparent);
        {
            QPainter p(&alone);
            QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar);
        }
        QCOMPARE(alone.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 alone);
        // Twice: the second time the copy is taken from the cache.
        for (int round = 0; round < 2; ++round) {
            QString why;
            // The lambda takes the option and bar by reference, so both rounds and both styles
            // paint the same thing.
            QVERIFY2(samePixels([&](QStyle *style, QPainter &p) {
                         style->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar);
                     }, bar.size(), ratio, scale, why),
                     qPrintable(why));
        }
    }

    void groupBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("titled") << QStringLiteral("Informacion del Producto") << false << true;
        QTest::newRow("no title") << QString() << false << true;
        QTest::newRow("checkable") << QStringLiteral("Ordenado por") << true << true;
        // A title with non-ASCII letters and the box disabled.
        QTest::newRow("disabled") << QStringLiteral("Ñandú") << false << false;
    }
    void groupBox()
    {
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QFETCH(bool, enabled);
        // The local subclass exposes the protected initStyleOption, so the option is filled just
        // as QGroupBox would fill it for itself.
        struct Box : QGroupBox {
            using QGroupBox::QGroupBox;
            using QGroupBox::initStyleOption;
        } box(title);
        box.setCheckable(checkable);
        box.setEnabled(enabled);
        box.resize(600, 90);
        QStyleOptionGroupBox option;
        box.initStyleOption(&option);
        for (int round = 0; round < 2; ++round) {
            QString why;
            QVERIFY2(samePixels([&](QStyle *style, QPainter &p) {
                         // Both styles get the box's own font on the painter, so the title is
                         // measured and drawn alike.
                         p.setFont(box.font());
                         style->drawComplexControl(QStyle::CC_GroupBox, &option, &p, &box);
                     }, box.size(), 1.0, 1.0, why),
                     qPrintable(why));
        }
    }

    void frames_data()
    {
        QTest::addColumn<bool>("groupBox");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("state");   // 0 normal, 1 focused, 2 disabled, 3 read-only
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("total box") << false << QSize(309, 32) << 3 << 1.0 << 1.0;
        QTest::newRow("code box, focused") << false << QSize(248, 22) << 1 << 1.0 << 1.0;
        QTest::newRow("disabled box") << false << QSize(125, 22) << 2 << 1.0 << 1.0;
        QTest::newRow("box, high density") << false << QSize(125, 22) << 0 << 2.0 << 1.0;
        QTest::newRow("box, scaled painter") << false << QSize(125, 22) << 0 << 1.0 << 1.25;
        QTest::newRow("group box") << true << QSize(1230, 70) << 0 << 1.0 << 1.0;
        QTest::newRow("group box, disabled") << true << QSize(400, 90) << 2 << 1.0 << 1.0;
    }
    void frames()
    {
        QFETCH(bool, groupBox);
        QFETCH(QSize, size);
        QFETCH(int, state);
        QFETCH(qreal, ratio);
        QFETCH(qreal, scale);
        QLineEdit box;
        QGroupBox group;
        // Both widgets are built, but only the chosen one is sized, enabled or disabled and
        // painted.
        QWidget *widget = groupBox ? static_cast<QWidget *>(&group) : &box;
        widget->resize(size);
        widget->setEnabled(state != 2);
        QStyleOptionFrame option;
        option.initFrom(widget);
        option.rect = widget->rect();
        // The line width comes from the widget's own style metric, as a widget drawing its frame
        // would set it.
        option.lineWidth = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
        if (state == 1)
            option.state |= QStyle::State_HasFocus;
        if (state == 3)
            option.state |= QStyle::State_ReadOnly;
        // A line edit panel for text boxes and a group box frame for group boxes.
        const auto element = groupBox ? QStyle::PE_FrameGroupBox : QStyle::PE_PanelLineEdit;
        // Twice: the second time the copy is taken from the cache.
        for (int round = 0; round < 2; ++round) {
            QString why;
            QVERIFY2(samePixels([&](QStyle *style, QPainter &p) { style->drawPrimitive(element, &option, &p, widget); },
                                size, ratio, scale, why),
                     qPrintable(why));
        }
    }

    // A whole sale-like window through the quick style looks the same.
    void widgetsLookTheSame()
    {
        // build makes the same widget tree in each window, so only the style differs.
        auto build = [](QWidget &window) {
            window.resize(400, 300);
            auto *group = new QGroupBox(QStringLiteral("Informacion del Producto"), &window);
            group->setGeometry(5, 5, 390, 60);
            auto *box = new QLineEdit(QStringLiteral("7790001"), group);
            box->setGeometry(10, 20, 200, 24);
            auto *bar = new QScrollBar(Qt::Vertical, &window);
            bar->setGeometry(380, 70, 14, 220);
            bar->setRange(0, 900);
            bar->setValue(900);
        };
        qvn::QuickPaintStyle style;   // outlives the widgets that use it
        QWidget plain, quick;
        build(plain);
        build(quick);
        // setStyle on the window does not reach children that already exist, so each child is set
        // as well.
        quick.setStyle(&style);
        for (QWidget *child : quick.findChildren<QWidget *>())
            child->setStyle(&style);
        // grab() paints both windows in full through their widgets' styles, so whole images
        // compare equal.
        QCOMPARE(quick.grab().toImage(), plain.grab().toImage());
    }

    // Text boxes on a plain background and scroll bars are repainted alone;
    // what shows after their own repaints is what the plain style shows
    // after a full one. A box moved off the plain background is painted
    // with what is behind it again, and the plain style takes it all back.
    void paintedAlone()
    {
        auto build = [](QWidget &window, QStyle *style) {
            window.resize(420, 300);
            // The boxes and the bar sit on a SolidBackground, apart from one box inside the group
            // box.
            auto *content = new qvn::SolidBackground(&window);
            content->setObjectName(QStringLiteral("content"));
            content->setGeometry(window.rect());
            auto *group = new QGroupBox(QStringLiteral("Codigo"), content);
            group->setObjectName(QStringLiteral("group"));
            group->setGeometry(5, 5, 390, 60);
            auto *inGroup = new QLineEdit(QStringLiteral("7790001"), group);
            inGroup->setObjectName(QStringLiteral("inGroup"));
            inGroup->setGeometry(10, 25, 200, 24);
            const char *names[] = {"total", "disabled", "readOnly"};
            for (int i = 0; i < 3; ++i) {
                auto *box = new QLineEdit(QStringLiteral("1.234,50"), content);
                box->setObjectName(QString::fromLatin1(names[i]));
                // The first box is 32 high and the others 24, stacked from y 80 at 40-pixel steps.
                box->setGeometry(10, 80 + 40 * i, 250, i == 0 ? 32 : 24);
                box->setAlignment(Qt::AlignRight);
            }
            content->findChild<QLineEdit *>(QStringLiteral("disabled"))->setEnabled(false);
            content->findChild<QLineEdit *>(QStringLiteral("readOnly"))->setReadOnly(true);
            auto *bar = new QScrollBar(Qt::Vertical, content);
            bar->setObjectName(QStringLiteral("bar"));
            bar->setGeometry(390, 70, 14, 220);
            bar->setRange(0, 900);
            // Neither window's boxes take the focus: both look alike.
            for (QLineEdit *box : window.findChildren<QLineEdit *>())
                box->setFocusPolicy(Qt::NoFocus);
            // A null style leaves the window on the application's style.
            if (style) {
                window.setStyle(style);
                for (QWidget *child : window.findChildren<QWidget *>())
                    child->setStyle(style);
            }
            window.show();
        };
        // Each step changes three texts and the bar's value: step 3 gives "3703.50" in the total
        // box, and step 10 puts the bar at 900, the top of its range.
        auto change = [](QWidget &window, int step) {
            window.findChild<QLineEdit *>(QStringLiteral("total"))->setText(QString::number(step * 1234.5, 'f', 2));
            window.findChild<QLineEdit *>(QStringLiteral("readOnly"))->setText(QString::number(step));
            window.findChild<QLineEdit *>(QStringLiteral("inGroup"))->setText(QString::number(7790000 + step));
            window.findChild<QScrollBar *>(QStringLiteral("bar"))->setValue(step * 90);
        };
        qvn::QuickPaintStyle style;   // outlives the widgets that use it
        QWidget plain, quick;
        build(plain, nullptr);
        build(quick, &style);
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(QTest::qWaitForWindowExposed(&quick));
        // The quick style marks the boxes on the plain background and the bar as painting
        // opaquely, but not the box inside the group box.
        for (const char *name : {"total", "disabled", "readOnly", "bar"})
            QVERIFY2(quick.findChild<QWidget *>(QString::fromLatin1(name))->testAttribute(Qt::WA_OpaquePaintEvent), name);
        QVERIFY(!quick.findChild<QWidget *>(QStringLiteral("inGroup"))->testAttribute(Qt::WA_OpaquePaintEvent));
        for (int step = 1; step <= 10; ++step) {
            change(plain, step);
            change(quick, step);
            // After the partial repaints the quick window must match a full repaint of itself and
            // a full repaint of the plain window.
            const QImage shown = qvn::test::shownOnScreen(quick);
            QCOMPARE(shown, qvn::test::paintedFromScratch(quick));
            QCOMPARE(shown, qvn::test::paintedFromScratch(plain));
        }

        // Moving the box into the group box clears its opaque flag, moving it back sets it again,
        // and giving it the application's style clears it for good.
        auto *total = quick.findChild<QLineEdit *>(QStringLiteral("total"));
        total->setParent(quick.findChild<QGroupBox *>(QStringLiteral("group")));
        QVERIFY(!total->testAttribute(Qt::WA_OpaquePaintEvent));
        total->setParent(quick.findChild<QWidget *>(QStringLiteral("content")));
        QVERIFY(total->testAttribute(Qt::WA_OpaquePaintEvent));
        total->setStyle(QApplication::style());
        QVERIFY(!total->testAttribute(Qt::WA_OpaquePaintEvent));
    }
};

QTEST_MAIN(QuickPaintStyleTest)
#include "quick_paint_style_test.moc"
