/*
 * Draws a report barcode element by passing value, rectangle, text flag and font to Barcode.
 */
#include "reportbarcode.h"

#include "core/barcode.h"

namespace report {

void drawBarcode(QPainter &painter, const QRectF &rect, const QString &value, bool showText,
                 const QFont &font) {
    Barcode(value).draw(painter, rect, showText, font);
}

} // namespace report
