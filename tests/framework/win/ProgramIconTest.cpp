// SPDX-License-Identifier: MIT
// The program icon: the .ico file's exact layout, its generator, and Qt reading both images.
#include "win/ProgramIcon.h"
#include "res/ProgramIconData.h"
#include "res/resource.h"

#include <QGuiApplication>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields an empty vector, and the size
// checks then fail.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian value: the bytes 02 00 give 2. `at` throws on a short buffer instead of
// reading past its end.
unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// Combines two 16-bit halves with the low half first.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

struct Image {
    unsigned size;
    std::uint32_t bytes;
};
const Image kImages[] = {{32, 744}, {16, 296}};

// The standard 16-colour palette in file order (blue, green, red, 0).
const std::uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(ProgramIcon, FileHoldsExactlyTwoSixteenColourImages) {
    const auto ico = readFile(BREVANT_PROGRAM_ICON);
    // The total is a 6-byte header, two 16-byte directory entries and both images: 6 + 32 + 744 +
    // 296 = 1078.
    ASSERT_EQ(ico.size(), 6u + 2 * 16 + 744 + 296);
    EXPECT_EQ(u16(ico, 0), 0u);
    EXPECT_EQ(u16(ico, 2), 1u);  // icon, not cursor
    ASSERT_EQ(u16(ico, 4), 2u);

    // The first image starts right after the directory, at byte 38.
    std::uint32_t expectedOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kImages[i].size);
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const unsigned n = kImages[i].size;
        // Each directory entry holds width, height, 16 colours, a reserved zero, 1 plane, 4 bits
        // per pixel, the image's byte count and its offset.
        EXPECT_EQ(ico[entry], n);
        EXPECT_EQ(ico[entry + 1], n);
        EXPECT_EQ(ico[entry + 2], 16u);
        EXPECT_EQ(ico[entry + 3], 0u);
        EXPECT_EQ(u16(ico, entry + 4), 1u);
        EXPECT_EQ(u16(ico, entry + 6), 4u);
        EXPECT_EQ(u32(ico, entry + 8), kImages[i].bytes);
        ASSERT_EQ(u32(ico, entry + 12), expectedOffset);

        const std::size_t bmp = expectedOffset;
        // The 40-byte bitmap header gives twice the width as height, because the colour rows and
        // the mask rows are stacked.
        EXPECT_EQ(u32(ico, bmp), 40u);
        EXPECT_EQ(u32(ico, bmp + 4), n);
        EXPECT_EQ(u32(ico, bmp + 8), 2 * n);  // colour bits and mask
        EXPECT_EQ(u16(ico, bmp + 12), 1u);
        EXPECT_EQ(u16(ico, bmp + 14), 4u);
        EXPECT_EQ(u32(ico, bmp + 16), 0u);  // uncompressed
        for (int c = 0; c < 16; ++c) {
            const std::size_t q = bmp + 40 + 4 * static_cast<std::size_t>(c);
            // Byte 2 of each entry becomes the high byte of the value and byte 0 the low byte, and
            // byte 3 must be zero.
            EXPECT_EQ(static_cast<std::uint32_t>(ico[q + 2] << 16 | ico[q + 1] << 8 | ico[q]), kPalette[c]) << c;
            EXPECT_EQ(ico[q + 3], 0u);
        }
        // Rows are padded to 32 bits. For n = 32, the colour row is (128 + 31) / 32 * 4 = 16 bytes
        // and the mask row is 4 bytes. For n = 16, they are 8 and 4 bytes.
        const std::uint32_t xorRow = (n * 4 + 31) / 32 * 4, andRow = (n + 31) / 32 * 4;
        // The image size is 40 header bytes, 64 palette bytes and the rows. For n = 32 that is 104
        // + 512 + 128 = 744, and for n = 16 it is 104 + 128 + 64 = 296.
        EXPECT_EQ(40 + 64 + n * xorRow + n * andRow, kImages[i].bytes);
        expectedOffset += kImages[i].bytes;
    }
    // The last image ends exactly at the end of the file, so no bytes trail it.
    EXPECT_EQ(expectedOffset, ico.size());
}

TEST(ProgramIcon, GeneratorReproducesTheCommittedFile) {
    // The process id in the directory name keeps runs started at the same time from sharing
    // output.
    const auto dir = std::filesystem::temp_directory_path() / ("brevant-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto out = (dir / "program.ico").string();
    const std::string command = std::string("'") + BREVANT_ICON_GENERATOR + "' '" + out + "'";
    // The paths are quoted for the shell, and a zero status means the generator succeeded.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(out), readFile(BREVANT_PROGRAM_ICON)) << "run the generator and commit res/program.ico";
    std::filesystem::remove_all(dir);
}

TEST(ProgramIcon, CompiledInBytesAreTheFile) {
    const auto data = programIconData();
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), readFile(BREVANT_PROGRAM_ICON));
}

TEST(ProgramIcon, QtReadsBothImagesWithTransparency) {
    QImageReader reader(QString::fromLocal8Bit(BREVANT_PROGRAM_ICON));
    ASSERT_EQ(reader.imageCount(), 2) << reader.errorString().toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        const int n = static_cast<int>(kImages[i].size);
        EXPECT_EQ(image.size(), QSize(n, n));
        // The corner pixel comes out fully transparent because the mask covers it.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is masked out";
        // The title bar lies a quarter down from the top edge's second row: navy, opaque.
        const QRgb title = image.pixel(n / 4, n / 8 + 2);
        EXPECT_EQ(qAlpha(title), 255);
        // The alpha is masked off, leaving only the colour to compare.
        EXPECT_EQ(title & 0xFFFFFF, 0x000080u);
    }
}

TEST(ProgramIcon, LoadedIconServesBothSizes) {
    const QIcon icon = AfxLoadIcon(IDI_PROGRAM);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
    // An id with no icon gives a null QIcon.
    EXPECT_TRUE(AfxLoadIcon(IDI_PROGRAM + 1).isNull());
}

}  // namespace
