// SPDX-License-Identifier: MIT
// The titles' code page: every byte 1..255 survives the trip through UTF-8.
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

// Every byte and its code point, copied from the Windows-1252 chart (the five bytes it
// leaves undefined, 0x81 0x8D 0x8F 0x90 0x9D, keep their C1 code point), not from the code:
// two entries swapped there (the quotes at 0x91 and 0x92, say) fail here.
// clang-format off
constexpr char32_t kCodePoints[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 0x00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 0x08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 0x10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 0x78
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};
// clang-format on

// UTF-8 of a code point of the Basic Multilingual Plane.
std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

TEST(CodePage, EveryByteIsTheCharacterTheChartGivesIt) {
    for (int b = 0; b <= 255; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(cp1252ToCodePoint(byte), kCodePoints[b]) << "byte 0x" << std::hex << b;
        EXPECT_EQ(codePointToCp1252(kCodePoints[b]), std::optional<unsigned char>(byte)) << "byte 0x" << std::hex << b;
        EXPECT_EQ(cp1252ToUtf8(text), utf8Of(kCodePoints[b])) << "byte 0x" << std::hex << b;
        EXPECT_EQ(utf8ToCp1252(utf8Of(kCodePoints[b])), text) << "byte 0x" << std::hex << b;
    }
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    std::set<char32_t> seen;
    for (int b = 1; b <= 255; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1252ToUtf8(byte);
        EXPECT_EQ(utf8ToCp1252(utf8), byte) << "byte " << b;
        const char32_t cp = cp1252ToCodePoint(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "two bytes share U+" << std::hex << static_cast<unsigned>(cp);
        EXPECT_EQ(codePointToCp1252(cp), static_cast<unsigned char>(b));
    }
    std::string all;
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(CodePage, KnownCharacters) {
    EXPECT_EQ(cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");  // euro sign
    EXPECT_EQ(cp1252ToUtf8("\x9F"), "\u0178");  // Y with diaeresis
    EXPECT_EQ(cp1252ToUtf8("\xE9"), "\u00E9");  // e acute
    EXPECT_EQ(cp1252ToUtf8("\xA0"), "\u00A0");
    EXPECT_EQ(utf8ToCp1252("\u2122"), "\x99");  // trade mark
    for (const unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(cp1252ToCodePoint(undefined), static_cast<char32_t>(undefined));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("a\u0101b"), "a?b");      // a with macron
    EXPECT_EQ(utf8ToCp1252("\u4E2D\u6587"), "??");   // one "?" per character
    EXPECT_EQ(utf8ToCp1252("x\U0001F600y"), "x?y");  // outside the BMP
    // C1 code points that Windows-1252 fills with other characters have no byte.
    EXPECT_EQ(utf8ToCp1252("\xC2\x80\xC2\x99"), "??");
}

TEST(CodePage, MalformedUtf8BecomesQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");  // never a lead byte
    EXPECT_EQ(utf8ToCp1252("a\x80"
                           "b"),
              "a?b");                        // stray continuation
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");  // cut short at the end
    EXPECT_EQ(utf8ToCp1252("\xC3"
                           "A"),
              "?A");                               // lead without continuation
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");     // overlong "/"
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "?");  // surrogate
}

TEST(CodePage, ZeroByteAndEmptyText) {
    EXPECT_EQ(cp1252ToUtf8(""), "");
    EXPECT_EQ(utf8ToCp1252(""), "");
    EXPECT_EQ(cp1252ToUtf8(std::string(1, '\0')), std::string(1, '\0'));
}

struct ConversionCase {
    const char* name;
    std::string utf8;
    std::string bytes;
    int replaced;
    bool validUtf8;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

const ConversionCase kConversionCases[] = {
    {"ascii", "abc", "abc", 0, true},
    {"typedQuestionMark", "a?b", "a?b", 0, true},
    {"inTheCodePage", "Caf\u00e9 \u20ac", "Caf\xe9 \x80", 0, true},
    {"twoHanCharacters", "\u6771\u4EAC", "??", 2, true},
    {"outsideTheBmp", "x\U0001F600y", "x?y", 1, true},
    {"malformedByte",
     "a\xFF"
     "b",
     "a?b", 1, false},
    {"cutShort", "a\xC3", "a?", 1, false},
    {"surrogate", "\xED\xA0\x80", "?", 1, false},
    {"empty", "", "", 0, true},
};

class CodePageConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageConversion, CountsWhatTheCodePageCannotHold) {
    const ConversionCase& c = GetParam();
    const CodePageText text = convertUtf8ToCp1252(c.utf8);
    EXPECT_EQ(text.bytes, c.bytes);
    EXPECT_EQ(text.replaced, c.replaced);
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
    EXPECT_EQ(isValidUtf8(c.utf8), c.validUtf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, CodePageConversion, testing::ValuesIn(kConversionCases),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

}  // namespace
