#include "reportbarcode.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace report {

void drawBarcode(QPainter &painter, const QRectF &rect, const QString &value) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol || value.isEmpty())
        return;
    symbol->symbology = BARCODE_CODE128;
    const QByteArray data = value.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                        int(data.size())) >= ZINT_ERROR)
        return;
    const int modules = symbol->width;
    if (modules <= 0)
        return;
    const double moduleWidth = rect.width() / modules;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Code 128 is one row; the modules are packed eight to a byte.
    int start = -1;
    for (int column = 0; column <= modules; ++column) {
        const bool set = column < modules && ((symbol->encoded_data[0][column >> 3] >> (column & 7)) & 1);
        if (set && start < 0)
            start = column;
        if (!set && start >= 0) {
            painter.drawRect(QRectF(rect.left() + start * moduleWidth, rect.top(),
                                    (column - start) * moduleWidth, rect.height()));
            start = -1;
        }
    }
    painter.restore();
}

} // namespace report
