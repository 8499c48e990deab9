#include "core/barcode.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The modules of one pixel row of an image: '1' for black, '0' for white, one character per module.
QString modulesOfRow(const QImage &image, int y, int moduleWidth) {
    QString out;
    for (int x = 0; x < image.width(); x += moduleWidth) {
        const QRgb pixel = image.pixel(x + moduleWidth / 2, y);
        out += qGray(pixel) < 128 ? u'1' : u'0';
    }
    return out;
}

int darkPixels(const QImage &image, const QRect &area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return n;
}

TEST(Barcode, EncodesCode128) {
    const struct {
        const char *text;
        int characters; // symbol characters: start, data, check (0: as the encoder chooses)
        const char *startPattern;
    } cases[] = {
        {"7920300001", 7, "11010011100"}, // start C: the digits go in pairs
        {"ABC", 5, "11010010000"},        // start B
        {"79203-00001", 0, nullptr},
        {"22.14602", 0, nullptr},
    };
    for (const auto &c : cases) {
        const Barcode barcode(c.text);
        ASSERT_TRUE(barcode.isValid()) << c.text << barcode.errorString().toStdString();
        // 11 modules and 3 bars per symbol character, 13 modules and 4 bars for the stop.
        const int characters = (barcode.modules() - 13) / 11;
        EXPECT_EQ(barcode.modules(), 11 * characters + 13) << c.text;
        EXPECT_EQ(barcode.bars().size(), 3 * characters + 4) << c.text;
        if (c.characters) {
            EXPECT_EQ(characters, c.characters) << c.text;
        }
        const int modules = barcode.modules();

        const int moduleWidth = 3;
        const QImage image = barcode.toImage(moduleWidth, 40);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), (modules + 20) * moduleWidth);
        const QString row = modulesOfRow(image, 20, moduleWidth);
        EXPECT_EQ(row.left(10), QString(10, u'0')) << "quiet zone";
        EXPECT_EQ(row.right(10), QString(10, u'0')) << "quiet zone";
        const QString symbol = row.mid(10, modules);
        EXPECT_TRUE(symbol.endsWith("1100011101011")) << c.text << " stop: " << symbol.toStdString();
        if (c.startPattern) {
            EXPECT_TRUE(symbol.startsWith(c.startPattern)) << c.text << " start: " << symbol.toStdString();
        }
        // Every bar lands on whole modules: each pixel is black or white.
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(image.pixel(x, 20));
            EXPECT_TRUE(gray == 0 || gray == 255) << c.text << " at " << x;
        }
    }
}

TEST(Barcode, DrawsAtAnyScale) {
    const Barcode barcode("7920300001");
    for (const double width : {45.0, 90.0, 333.3, 900.0}) {
        QImage image(int(width) + 20, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        barcode.draw(painter, QRectF(10, 5, width, 20));
        painter.end();
        // Count bars along a row: at half a pixel per module some merge, from one pixel per module all show.
        int runs = 0;
        bool inBar = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = qGray(image.pixel(x, 15)) < 128;
            runs += dark && !inBar ? 1 : 0;
            inBar = dark;
        }
        if (width >= 90) {
            EXPECT_EQ(runs, 25) << width;
        }
        EXPECT_GT(runs, 0);
        EXPECT_EQ(darkPixels(image, QRect(0, 0, image.width(), 5)), 0) << "nothing above the rectangle";
        EXPECT_EQ(darkPixels(image, QRect(0, 25, image.width(), 5)), 0) << "nothing below the rectangle";
    }
}

TEST(Barcode, TextUnderTheBarsIsOptional) {
    const Barcode barcode("7920300001");
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    const QImage plain = barcode.toImage(2, 60, false, font);
    const QImage withText = barcode.toImage(2, 60, true, font);
    const QRect bottom(20, 50, plain.width() - 40, 10);
    // Without text the bars run to the bottom; with text the bottom band holds the characters (some dark
    // pixels, far fewer than bars would give) and the bars stop above it.
    const int barsAtBottom = darkPixels(plain, bottom);
    const int textAtBottom = darkPixels(withText, bottom);
    EXPECT_GT(barsAtBottom, 0);
    EXPECT_GT(textAtBottom, 0);
    EXPECT_LT(textAtBottom, barsAtBottom);
    EXPECT_EQ(modulesOfRow(withText, 10, 2), modulesOfRow(plain, 10, 2)); // same bars above the text
}

TEST(Barcode, NothingToDrawForAnEmptyOrUnencodableCode) {
    for (const QString &text : {QString(), QStringLiteral("\u65e5\u672c")}) {
        const Barcode barcode(text);
        EXPECT_FALSE(barcode.isValid());
        EXPECT_EQ(barcode.modules(), 0);
        EXPECT_TRUE(barcode.toImage(2, 40).isNull());
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        barcode.draw(painter, QRectF(0, 0, 100, 40), true);
        painter.end();
        EXPECT_EQ(darkPixels(image, image.rect()), 0);
    }
    EXPECT_TRUE(Barcode().errorString().isEmpty());
    EXPECT_FALSE(Barcode(QStringLiteral("\u65e5\u672c")).errorString().isEmpty());
    // Latin-1 letters are within Code 128.
    EXPECT_TRUE(Barcode(QStringLiteral("Caf\u00e9")).isValid());
}

} // namespace
