#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// A Code 128 barcode of a document, item or place code, as bars that draw at any scale: on screen, in a
// printed list or into an image. The code is encoded once (libzint); an empty code, or one with characters
// Code 128 cannot carry (beyond Latin-1), gives an invalid barcode that draws nothing.
class Barcode {
public:
    // One bar: its left edge and width as fractions of the symbol's width.
    struct Bar {
        double left;
        double width;
    };

    explicit Barcode(const QString &text = QString());

    bool isValid() const { return !mBars.isEmpty(); }
    const QString &text() const { return mText; }
    // Why the code could not be encoded; empty when valid or empty.
    const QString &errorString() const { return mError; }
    // The symbol's width in modules (narrowest bar widths), without quiet zones; 0 when invalid.
    int modules() const { return mModules; }
    const QVector<Bar> &bars() const { return mBars; }

    // Draws the bars filling `rect` (no quiet zone added; leave room around it for scanning). With
    // `showText`, the code is printed centred under the bars in `font` (shrunk when it does not fit a third
    // of the height or the width), and the bars take the rest. Nothing is drawn when invalid.
    void draw(QPainter &painter, const QRectF &rect, bool showText = false,
              const QFont &font = QFont()) const;

    // An image of the barcode: black on white, each module `moduleWidth` pixels wide, `height` pixels high,
    // with the quiet zone of ten modules on either side. A null image when invalid.
    QImage toImage(int moduleWidth, int height, bool showText = false, const QFont &font = QFont()) const;

private:
    QString mText;
    QString mError;
    int mModules = 0;
    QVector<Bar> mBars;
};
