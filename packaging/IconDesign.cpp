// SPDX-License-Identifier: MIT
#include "IconDesign.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The .ico's 16-colour palette, the colours it uses.
constexpr QRgb kBlack = 0xFF000000, kOlive = 0xFF808000, kNavy = 0xFF000080, kSilver = 0xFFC0C0C0, kGray = 0xFF808080,
               kRed = 0xFFFF0000, kYellow = 0xFFFFFF00, kWhite = 0xFFFFFFFF;

// The pencil lies from its point up to the right, across the fields, as in the .ico.
constexpr double kTipX = 17.25, kTipY = 26.25;
// The pencil runs kLength units from its point to the eraser's end and is kWidth across, half on
// each side of its axis.
constexpr double kLength = 19, kWidth = 3.6;
constexpr double kLead = 1.5, kWood = 4.5, kEraser = 16.5;  // where each part ends along it

// A point `along` the pencil from its tip and `across` it (positive: its lower right side).
QPointF onPencil(double along, double across) {
    // k is cos 45°: `along` steps up and to the right, `across` down and to the right;
    // onPencil(19, 0), the eraser's end, lies near (30.69, 12.82).
    const double k = std::sqrt(0.5);
    return {kTipX + (along + across) * k, kTipY + (across - along) * k};
}

// The corners go round the band in order, so the polygon never crosses itself.
QPolygonF pencilBand(double from, double to, double side0, double side1) {
    return QPolygonF({onPencil(from, side0), onPencil(to, side0), onPencil(to, side1), onPencil(from, side1)});
}

// Rectangles filled on whole pixels; the pencil's slanted edges smoothed.
class ImageCanvas : public IconCanvas {
public:
    ImageCanvas(QPainter& painter, double scale) : m_painter(painter), m_scale(scale) {}

    // Both corners are rounded to pixels, so rectangles sharing an edge neither leave a gap nor
    // overlap; QRect's corner is inclusive, hence the end less one. At scale 1.5 the dialog, units
    // 1–29 by 3–29, fills pixels 2–43 by 5–43.
    void rect(const QRectF& r, QRgb colour) override {
        const QPoint topLeft(qRound(r.left() * m_scale), qRound(r.top() * m_scale));
        const QPoint end(qRound(r.right() * m_scale), qRound(r.bottom() * m_scale));
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.fillRect(QRect(topLeft, end - QPoint(1, 1)), QColor::fromRgba(colour));
    }

    // Points are scaled without rounding and drawn smoothed with no pen, so no stroke widens the
    // fill.
    void polygon(const QPolygonF& p, QRgb colour) override {
        QPolygonF scaled;
        for (const QPointF& point : p) scaled << point * m_scale;
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(QColor::fromRgba(colour));
        m_painter.drawPolygon(scaled);
    }

private:
    QPainter& m_painter;
    double m_scale;
};

// Colours are written as #rrggbb without alpha, and numbers with up to six significant digits.
QString colourName(QRgb colour) { return QColor::fromRgba(colour).name(QColor::HexRgb); }
QString number(double v) { return QString::number(v, 'g', 6); }

class SvgCanvas : public IconCanvas {
public:
    explicit SvgCanvas(QString& out) : m_out(out) {}

    // Coordinates are written in grid units, and the document's 32-unit viewBox scales them.
    void rect(const QRectF& r, QRgb colour) override {
        m_out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                     .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()), colourName(colour));
    }

    void polygon(const QPolygonF& p, QRgb colour) override {
        QStringList points;
        for (const QPointF& point : p) points << number(point.x()) + u',' + number(point.y());
        m_out += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(points.join(u' '), colourName(colour));
    }

private:
    QString& m_out;
};

// Outlines a whole number of pixels thick, thicker as the picture grows.
int outlinePixels(int size) { return std::max(1, qRound(size / 40.0)); }

}  // namespace

// Later shapes cover earlier ones; `outlined` fills black and then the inside, leaving a border
// `t` units thick.
void drawIconDesign(IconCanvas& c, double t) {
    auto outlined = [&](const QRectF& r, QRgb fill) {
        c.rect(r, kBlack);
        c.rect(r.adjusted(t, t, -t, -t), fill);
    };
    // The dialog sits two units up and left of this, so the shadow shows only at its right and
    // bottom.
    c.rect(QRectF(3, 5, 28, 26), kGray);  // shadow
    outlined(QRectF(1, 3, 28, 26), kSilver);
    // The bar ends at y = 9 whatever the outline's thickness.
    c.rect(QRectF(1 + t, 3 + t, 28 - 2 * t, 6 - t), kNavy);  // title bar
    c.rect(QRectF(23, 5, 4, 3), kSilver);                    // close box
    for (const double y : {11, 16, 21}) {
        c.rect(QRectF(4, y + 1, 5, 2), kGray);  // label
        outlined(QRectF(11, y, 15, 4), kWhite);
    }
    c.rect(QRectF(13, 13, 3, 1), kBlack);  // text in the first field
    c.rect(QRectF(17, 13, 3, 1), kBlack);

    const double half = kWidth / 2;
    // The lead repeats the wood's cone scaled by kLead / kWood and covers its point.
    c.polygon(QPolygonF({onPencil(0, 0), onPencil(kWood, -half), onPencil(kWood, half)}), kOlive);
    c.polygon(
        QPolygonF({onPencil(0, 0), onPencil(kLead, -half * kLead / kWood), onPencil(kLead, half * kLead / kWood)}),
        kBlack);
    c.polygon(pencilBand(kWood, kEraser, -half, half), kYellow);
    c.polygon(pencilBand(kEraser, kLength, -half, half), kRed);
    // A strip `t` units wide along the body's lower right edge.
    c.polygon(pencilBand(kWood, kLength, half - t, half), kBlack);  // the shaded side
}

QImage iconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double scale = size / 32.0;
    ImageCanvas canvas(painter, scale);
    // The outline is a whole number of pixels turned back into units: size 48 gives 1 pixel, 2/3
    // unit; size 256 gives 6 pixels, 0.75 unit.
    drawIconDesign(canvas, outlinePixels(size) / scale);
    painter.end();
    return image;
}

QString iconSvg() {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n");
    SvgCanvas canvas(svg);
    // 6 pixels over scale 8 gives 0.75 units, the outline of the 256-pixel image.
    drawIconDesign(canvas, outlinePixels(256) / 8.0);
    svg += QStringLiteral("</svg>\n");
    return svg;
}
