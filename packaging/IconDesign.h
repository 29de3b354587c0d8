// SPDX-License-Identifier: MIT
// The program icon's design as shapes, for the sizes the 16-colour .ico does not hold: the
// picture of res/icon/make_program_icon.cpp (a dialog with three labelled fields and a pencil
// across it, with a shadow) on the same 32-unit grid, in the same colours. The straight parts
// lie on whole units, so they stay sharp at every size; outlines are as thick as a size needs.
#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QString>

class QImage;

// What the design is drawn on: filled rectangles and polygons, in units of the 32-unit grid.
class IconCanvas {
public:
    virtual ~IconCanvas() = default;
    virtual void rect(const QRectF& r, QRgb colour) = 0;
    virtual void polygon(const QPolygonF& p, QRgb colour) = 0;
};

// Draws the icon with outlines `outline` units thick.
void drawIconDesign(IconCanvas& canvas, double outline);

// The icon drawn for `size` pixels: rectangle edges on whole pixels, outlines a whole number
// of pixels, the pencil smoothed; transparent around the picture.
QImage iconImage(int size);

// The icon as an SVG document, with the outlines of the 256-pixel image.
QString iconSvg();
