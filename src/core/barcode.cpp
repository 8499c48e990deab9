/*
 * Encodes the text once through libzint's vector output and keeps the bars as fractions of the
 * symbol's width. draw scales those fractions to any rectangle, and toImage renders them at a
 * whole number of pixels per module. A library error is kept as text and leaves the bar list
 * empty, which is what isValid tests.
 */
#include "barcode.h"

#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>

Barcode::Barcode(const QString &text)
    : mText(text) {
    if (text.isEmpty())
        return;
    // ZBarcode_Delete frees the symbol on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        mError = QStringLiteral("The barcode library could not start");
        return;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0; // the text is drawn here, in the caller's font
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    // Warnings below ZINT_ERROR are accepted. A zero width is rejected because it would divide by
    // zero below.
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0) {
        mError = QString::fromLatin1(symbol->errtxt);
        return;
    }
    const double width = symbol->vector->width;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        mBars.append({rect->x / width, rect->width / width});
    std::sort(mBars.begin(), mBars.end(), [](const Bar &a, const Bar &b) { return a.left < b.left; });
    mModules = symbol->width;
}

void Barcode::draw(QPainter &painter, const QRectF &rect, bool showText, const QFont &font) const {
    if (!isValid() || rect.width() <= 0 || rect.height() <= 0)
        return;
    QRectF barsRect = rect;
    QRectF textRect;
    QFont textFont = font;
    if (showText) {
        // Shrink the font until the text fits a third of the height and the whole width.
        for (int i = 0; i < 20; ++i) {
            const QFontMetricsF metrics(textFont, painter.device());
            if ((metrics.height() <= rect.height() / 3 && metrics.horizontalAdvance(mText) <= rect.width()) ||
                textFont.pointSizeF() <= 1)
                break;
            textFont.setPointSizeF(std::max(1.0, textFont.pointSizeF() * 0.85));
        }
        // The loop can end at 1 pt or after 20 passes while the text is still too tall, so the
        // text's height is capped at a third of the rectangle.
        const double textHeight =
            std::min(QFontMetricsF(textFont, painter.device()).height(), rect.height() / 3);
        barsRect.setHeight(rect.height() - textHeight);
        textRect = QRectF(rect.left(), barsRect.bottom(), rect.width(), textHeight);
    }
    // The caller's pen, brush and font are restored afterwards.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const Bar &bar : mBars)
        painter.drawRect(QRectF(barsRect.left() + bar.left * barsRect.width(), barsRect.top(),
                                bar.width * barsRect.width(), barsRect.height()));
    if (showText) {
        painter.setPen(Qt::black);
        painter.setFont(textFont);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, mText);
    }
    painter.restore();
}

QImage Barcode::toImage(int moduleWidth, int height, bool showText, const QFont &font) const {
    if (!isValid() || moduleWidth <= 0 || height <= 0)
        return {};
    // E.g. 50 modules at 2 pixels each gives a quiet zone of 20 on each side, so the image is 140
    // pixels wide.
    const int quiet = 10 * moduleWidth;
    QImage image(mModules * moduleWidth + 2 * quiet, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter, QRectF(quiet, 0, mModules * moduleWidth, height), showText, font);
    return image;
}
