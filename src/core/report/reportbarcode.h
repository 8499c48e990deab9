#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// Draws `value` as a Code 128 barcode filling `rect` (device units): bars only, the full height of the rect,
// the modules stretched to its width. Draws nothing for a value that Code 128 cannot encode.
void drawBarcode(QPainter &painter, const QRectF &rect, const QString &value);

} // namespace report
