#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// Draws `value` as a Code 128 barcode filling `rect` (device units), with the code printed under the bars in
// `font` when `showText`. Draws nothing for a value that Code 128 cannot encode.
void drawBarcode(QPainter &painter, const QRectF &rect, const QString &value, bool showText = false,
                 const QFont &font = QFont());

} // namespace report
