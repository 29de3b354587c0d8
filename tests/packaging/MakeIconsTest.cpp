// SPDX-License-Identifier: MIT
// brevant_make_icons: the hicolor icons keep the program icon's pixels where the .ico has the
// size, and draw its picture sharply for every larger size and as an SVG.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

namespace {

const QString kName = QStringLiteral("org.brevant.Brevant");

// Runs the tool; returns its exit code (-1 when it did not run to the end).
int makeIcons(const QStringList& args) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(BREVANT_MAKE_ICONS), args);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit) return -1;
    return tool.exitCode();
}

QString pngPath(const QTemporaryDir& dir, int size) {
    return dir.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(kName));
}

// The .ico's pictures by side length.
std::map<int, QImage> icoImages() {
    QImageReader reader(QStringLiteral(BREVANT_PROGRAM_ICON), "ico");
    std::map<int, QImage> images;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        images[image.width()] = image;
    }
    return images;
}

TEST(MakeIcons, SizesTheIcoHoldsArePixelForPixel) {
    const auto ico = icoImages();
    ASSERT_EQ(ico.size(), 2u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(makeIcons({QStringLiteral(BREVANT_PROGRAM_ICON), dir.path(), kName, "16", "32"}), 0);
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage png = QImage(pngPath(dir, size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png, ico.at(size));
    }
}

// The colours of the .ico's palette that the picture uses, and clear.
bool isPaletteColour(QRgb pixel) {
    static const QRgb kColours[] = {0xFF000000, 0xFF808000, 0xFF000080, 0xFFC0C0C0,
                                    0xFF808080, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF};
    return qAlpha(pixel) == 0 || std::find(std::begin(kColours), std::end(kColours), pixel) != std::end(kColours);
}

struct Likeness {
    double sameCells;  // the share of the 32 grid's cells whose colour the picture has there
    double blended;    // the share of pixels in no colour of the palette (smoothed or blurred)
};

// How like the .ico's 32-pixel picture `image` is. Each cell of the 32 grid covers a block of
// the larger picture; the cell counts as the same where that block holds the cell's colour
// (an outline drawn thinner than a cell still has its colour there).
Likeness likeness(const QImage& image, const QImage& ico32) {
    const int size = image.width();
    int same = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb cell = ico32.pixel(x, y);
            bool found = false;
            // Every pixel the cell touches.
            for (int by = y * size / 32; by < ((y + 1) * size + 31) / 32 && !found; ++by)
                for (int bx = x * size / 32; bx < ((x + 1) * size + 31) / 32 && !found; ++bx) {
                    const QRgb pixel = image.pixel(bx, by);
                    found = (qAlpha(pixel) == 0 && qAlpha(cell) == 0) || pixel == cell;
                }
            same += found;
        }
    int blended = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) blended += !isPaletteColour(image.pixel(x, y));
    return {same / 1024.0, static_cast<double>(blended) / (size * size)};
}

TEST(MakeIcons, LargerSizesAreDrawnForTheirSizeFromTheIcosPicture) {
    const QImage ico32 = icoImages().at(32);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(makeIcons({QStringLiteral(BREVANT_PROGRAM_ICON), dir.path(), kName, "48", "64", "128", "256"}), 0);
    for (const int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage png = QImage(pngPath(dir, size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), QSize(size, size));
        EXPECT_TRUE(png.hasAlphaChannel());
        EXPECT_EQ(qAlpha(png.pixel(0, size - 1)), 0) << "the corner outside the shadow is clear";
        const Likeness drawn = likeness(png, ico32);
        // The same picture: only the pencil's slant lies differently on the grid.
        EXPECT_GE(drawn.sameCells, 0.95);
        // Sharp: only the pencil's slanted edges are smoothed; a picture scaled up from 32 pixels
        // blurs every edge (half of its pixels).
        EXPECT_LE(drawn.blended, 0.06);
        const QImage scaled = ico32.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(likeness(scaled, ico32).blended, 2 * drawn.blended) << "the blur measure sees a scaled picture";
    }
}

TEST(MakeIcons, TheScalableIconIsTheSamePictureAsTheLargestImage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(makeIcons({QStringLiteral(BREVANT_PROGRAM_ICON), dir.path(), kName, "scalable", "256"}), 0);
    const QString svg = dir.filePath(QStringLiteral("scalable/apps/%1.svg").arg(kName));
    ASSERT_TRUE(QFile::exists(svg));
    // Drawn as GNOME draws an SVG icon, with librsvg.
    const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {"-w", "256", "-h", "256", "-o", rendered, svg});
    ASSERT_TRUE(rsvg.waitForFinished(30000)) << "rsvg-convert (librsvg2-bin) did not run";
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    const QImage fromSvg = QImage(rendered).convertToFormat(QImage::Format_ARGB32);
    const QImage png = QImage(pngPath(dir, 256)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(fromSvg.size(), png.size());
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = fromSvg.pixel(x, y), b = png.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            differing += d > 64;
        }
    EXPECT_LE(differing, 256 * 256 / 200) << "pixels that differ clearly between the SVG and the PNG";
}

TEST(MakeIcons, RefusesWhatItCannotMake) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ico = QStringLiteral(BREVANT_PROGRAM_ICON);
    const QString missing = dir.filePath(QStringLiteral("missing.ico"));
    QFile notIco(dir.filePath(QStringLiteral("not.ico")));
    ASSERT_TRUE(notIco.open(QIODevice::WriteOnly));
    notIco.write("not an icon");
    notIco.close();
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"missing icon", {missing, dir.path(), kName, "16"}},
        {"not an icon", {notIco.fileName(), dir.path(), kName, "16"}},
        {"size zero", {ico, dir.path(), kName, "0"}},
        {"size not a number", {ico, dir.path(), kName, "big"}},
        {"no size", {ico, dir.path(), kName}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(makeIcons(c.args), 0);
        EXPECT_FALSE(QFile::exists(pngPath(dir, 16)));
    }
}

}  // namespace
