// SPDX-License-Identifier: MIT
// Paths in fields: names that are not UTF-8 shown with escapes, and every path given back exactly.
#include "core/PathText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One row of the table: the raw path bytes and the text a field shows for them. Each row is
// checked in both directions, so every text must also decode back to exactly its bytes.
struct PathCase {
    const char* label;
    std::string bytes;
    std::string text;
};

// Valid UTF-8 passes through unchanged. A byte that is not part of a valid sequence becomes a
// four-character escape with upper-case hex, as do controls, the C1 control and the bidi override
// rows even though they are validly encoded. A literal backslash becomes \x5C only when x and two
// hex digits follow it, because the decoder would otherwise read it as an escape; any other
// backslash stays as it is.
TEST(PathText, ShowsWhatAFieldCanShowAndEscapesTheRest) {
    const PathCase cases[] = {
        {"UTF-8 as it is", "/home/j\xC3\xBCrgen/Gate 1.cfg", "/home/j\xC3\xBCrgen/Gate 1.cfg"},
        {"a Latin-1 byte", "/tmp/caf\xE9.cfg", "/tmp/caf\\xE9.cfg"},
        {"a folder that is not UTF-8", "/tmp/dir\xFF/a.cfg", "/tmp/dir\\xFF/a.cfg"},
        {"a sequence cut short",
         "a\xE2\x82"
         "b",
         "a\\xE2\\x82b"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "a\\xC0\\xAFb"},
        {"a surrogate", "a\xED\xA0\x80", "a\\xED\\xA0\\x80"},
        {"control characters", std::string("a\nb\tc\x7F", 6) + std::string(1, '\0'), "a\\x0Ab\\x09c\\x7F\\x00"},
        {"a C1 control, encoded",
         "a\xC2\x9B"
         "1",
         "a\\xC2\\x9B1"},
        {"a bidi override", "evil\xE2\x80\xAEgfc.exe", "evil\\xE2\\x80\\xAEgfc.exe"},
        {"a backslash that reads as an escape", "a\\xE9", "a\\x5CxE9"},
        {"a lower-case one too", "a\\xff", "a\\x5Cxff"},
        {"a backslash that does not", "a\\b\\x\\xG1\\", "a\\b\\x\\xG1\\"},
        {"empty", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(pathToText(c.bytes), c.text);
        EXPECT_EQ(pathFromText(c.text), c.bytes);
    }
}

// Decoding accepts hex digits in either case. A backslash-x not followed by two hex digits stays
// literal text, so a path like C:\x keeps its characters.
TEST(PathText, TypedEscapesAreBytesInEitherCase) {
    EXPECT_EQ(pathFromText("caf\\xe9.cfg"), "caf\xE9.cfg");
    EXPECT_EQ(pathFromText("caf\\xE9.cfg"), "caf\xE9.cfg");
    EXPECT_EQ(pathFromText("C:\\x"), "C:\\x");
}

// Checks the round trip over 20000 random short paths. The fixed seed makes any failure repeat,
// and the round number in the message points at the failing input.
TEST(PathText, EveryPathComesBackExactly) {
    std::mt19937 random(20);
    // Bytes drawn mostly from the ones that matter: backslash, x, hex digits, UTF-8 leads and
    // continuations, controls.
    const std::string interesting = "\\xX0aF/\x80\xBF\xC2\xC3\xE2\xED\xF0\xF4\xFF\x1B\x7F\x9B\xAE";
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // Lengths run from 0 to 11, so the empty path is drawn too. About a quarter of the bytes
        // are fully random and the rest come from the pool.
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            bytes += random() % 4 == 0 ? static_cast<char>(random() % 256) : interesting[random() % interesting.size()];
        ASSERT_EQ(pathFromText(pathToText(bytes)), bytes) << round;
    }
}

}  // namespace
