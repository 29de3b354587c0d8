// SPDX-License-Identifier: MIT
// Build-time tool: writes the program icon as hicolor icons, OUT_DIR/<n>x<n>/apps/NAME.png,
// and for the size "scalable" OUT_DIR/scalable/apps/NAME.svg.
// Usage: brevant_make_icons ICO_FILE OUT_DIR NAME SIZE...
// A size the .ico holds is copied pixel for pixel; any other is drawn for its size from the
// icon's design (IconDesign.h), never scaled from a smaller picture.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include "IconDesign.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

int fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "brevant_make_icons: %s: %s\n", what, qPrintable(detail));
    return EXIT_FAILURE;
}

bool write(const QString& dir, const QString& file, const std::function<bool(const QString&)>& save) {
    return QDir().mkpath(dir) && save(dir + QLatin1Char('/') + file);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // finds the image format plugins (the ico reader)
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: brevant_make_icons ICO_FILE OUT_DIR NAME SIZE...\n");
        return 64;
    }

    QImageReader reader(args[1], "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) return fail("cannot read", args[1] + ": " + reader.errorString());
        if (image.width() != image.height()) return fail("not square", args[1]);
        images.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    if (images.empty()) return fail("no images", args[1] + ": " + reader.errorString());

    for (int i = 4; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("scalable")) {
            const QString dir = args[2] + QStringLiteral("/scalable/apps");
            const bool saved = write(dir, args[3] + QStringLiteral(".svg"), [](const QString& path) {
                QSaveFile file(path);
                return file.open(QIODevice::WriteOnly) && file.write(iconSvg().toUtf8()) >= 0 && file.commit();
            });
            if (!saved) return fail("cannot write", dir);
            continue;
        }
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0 || size > 1024) return fail("bad size", args[i]);
        const auto held =
            std::find_if(images.begin(), images.end(), [&](const QImage& im) { return im.width() == size; });
        const QImage out = held != images.end() ? *held : iconImage(size);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!write(dir, args[3] + QStringLiteral(".png"), [&](const QString& path) { return out.save(path, "PNG"); }))
            return fail("cannot write", dir);
    }
    return EXIT_SUCCESS;
}
