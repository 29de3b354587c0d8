// SPDX-License-Identifier: MIT
// The record format: the worked example, edge values and the checksum verdict.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "record/ConfigRecord.h"
#include "support/WorkedExample.h"

namespace {

using Bytes = std::array<std::uint8_t, ConfigRecord::kSize>;

// Flips every byte with ~, converting between the stored form and the plain form in either
// direction.
Bytes inverted(Bytes bytes) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(~b);
    return bytes;
}

// A stored record from plain bytes 0..47, with the checksum written as given.
Bytes storedWithChecksum(Bytes plain, std::uint32_t checksum) {
    // Little-endian: byte 48 takes the low 8 bits. For 0x610, bytes 48 to 51 become 0x10, 0x06,
    // 0x00, 0x00.
    for (int i = 0; i < 4; ++i) plain[48 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    return inverted(plain);
}

// The largest possible sum is 48 × 255 = 12240 (0x2FD0), so in a correct checksum bytes 50 and 51
// are always zero.
std::uint32_t plainSum(const Bytes& plain) {
    std::uint32_t sum = 0;
    for (int i = 0; i < 48; ++i) sum += plain[i];
    return sum;
}

Bytes storedWithCorrectChecksum(const Bytes& plain) { return storedWithChecksum(plain, plainSum(plain)); }

ConfigValues someValues() {
    ConfigValues v;
    v.titleName = "before";
    v.hwType = 7;
    v.keyAddr = 0x11223344;
    v.style = 9;
    v.customerId = 123456;
    v.jpegAddr = -77;
    return v;
}

const Bytes kExampleStored = {
    0x9E, 0x9D, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // title field
    0x17, 0xFC, 0xFF, 0xFF,                                                                          // customerId 1000
    0xFF, 0xFF, 0xFE, 0xFF,                                                                          // keyAddr 65536
    0xFD, 0xFE, 0xFF, 0xFF,  // hwType, style, reserved
    0x01, 0x00, 0x00, 0x00,  // jpegAddr -2
    0xEF, 0xF9, 0xFF, 0xFF,  // checksum 0x610
};

TEST(ConfigRecord, WorkedExampleEncodesByteForByte) {
    Bytes record;
    // Filling with 0x5A first means any byte that encodeRecord did not write would differ from the
    // expected bytes.
    record.fill(0x5A);  // encoding must overwrite every byte
    encodeRecord(exampleValues(), record);
    EXPECT_EQ(record, kExampleStored);
}

TEST(ConfigRecord, WorkedExampleDecodesToItsValuesAndLeavesPlainBytes) {
    Bytes record = kExampleStored;
    ConfigValues values = someValues();
    // Decoding inverts the buffer in place, so afterwards record holds the plain bytes; bytes 48
    // and 49 are the low and high bytes of the checksum 0x610.
    ASSERT_TRUE(decodeRecord(record, values));
    EXPECT_EQ(values, exampleValues());
    EXPECT_EQ(record, inverted(kExampleStored));
    EXPECT_EQ(record[48], 0x10);
    EXPECT_EQ(record[49], 0x06);
}

TEST(ConfigRecord, EmptyValuesAreAllFFAndAllFFDecodesToEmptyValues) {
    Bytes record{};
    // Empty values give 52 plain zero bytes, which invert to 0xFF. Their sum is 0, which matches
    // the zero checksum, so the decode below succeeds.
    encodeRecord(ConfigValues{}, record);
    Bytes allFF;
    allFF.fill(0xFF);
    EXPECT_EQ(record, allFF);

    ConfigValues values = someValues();
    ASSERT_TRUE(decodeRecord(record, values));
    EXPECT_EQ(values, ConfigValues{});
    EXPECT_EQ(record, Bytes{});
}

TEST(ConfigRecord, AllZeroStoredBytesAreAMismatch) {
    // Stored zeros become plain 0xFF: the 48 data bytes sum to 12240, but the checksum field reads
    // 0xFFFFFFFF, so the two do not match.
    Bytes record{};
    ConfigValues values = someValues();
    EXPECT_FALSE(decodeRecord(record, values));
    EXPECT_EQ(values, someValues());
    Bytes allFF;
    allFF.fill(0xFF);
    EXPECT_EQ(record, allFF);  // plain form even on a mismatch
}

TEST(ConfigRecord, AllOnesNumbersAreStoredAsZeroBytes) {
    ConfigValues v;
    v.customerId = 4294967295u;
    v.jpegAddr = -1;
    Bytes record;
    encodeRecord(v, record);
    // The all-ones customerId and jpegAddr are plain 0xFF in bytes 32 to 35 and 44 to 47, so those
    // bytes are stored as 0x00.
    for (int i : {32, 33, 34, 35, 44, 45, 46, 47}) EXPECT_EQ(record[i], 0x00) << "byte " << i;
    ConfigValues back;
    ASSERT_TRUE(decodeRecord(record, back));
    EXPECT_EQ(back, v);
}

struct TitleCase {
    const char* name;
    std::string title;
    std::string kept;  // what the record holds and decodes back to
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleLength : public ::testing::TestWithParam<TitleCase> {};

// The 32-byte title field holds at most 31 title bytes followed by zeros, so plain byte 31 is
// always zero.
TEST_P(TitleLength, IsCutAt31BytesAndZeroFilled) {
    const TitleCase& c = GetParam();
    ConfigValues v;
    v.titleName = c.title;
    // A non-zero style shows that a long title does not overwrite the fields that come after it.
    v.style = 3;
    Bytes record;
    encodeRecord(v, record);
    const Bytes plain = inverted(record);
    for (int i = 0; i < 32; ++i) {
        const std::uint8_t expected = i < static_cast<int>(c.kept.size()) ? c.kept[i] : 0;
        EXPECT_EQ(plain[i], expected) << "byte " << i;
    }
    ConfigValues back;
    ASSERT_TRUE(decodeRecord(record, back));
    EXPECT_EQ(back.titleName, c.kept);
    EXPECT_EQ(back.style, 3);
}

// The index (i * 7) % 255 is at most 254, so every byte is between 1 and 255 and none of them ends
// the title early.
std::string bytesUpTo(int n) {  // every non-zero byte value occurs somewhere in the set
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(255 - i * 7 % 255);
    return s;
}

INSTANTIATE_TEST_SUITE_P(ConfigRecord, TitleLength,
                         ::testing::Values(TitleCase{"Empty", "", ""}, TitleCase{"One", "x", "x"},
                                           TitleCase{"Exactly31", std::string(31, 'Q'), std::string(31, 'Q')},
                                           TitleCase{"Of32", std::string(32, 'R'), std::string(31, 'R')},
                                           TitleCase{"Of40", bytesUpTo(40), bytesUpTo(31)},
                                           TitleCase{"HighBytes", "\xE9t\xE9\x80\xFF", "\xE9t\xE9\x80\xFF"}),
                         [](const auto& info) { return info.param.name; });

// With no zero byte in the title field, decoding reads on into customerId's plain bytes 66, 0, 0,
// 0 and stops at the first zero, giving 32 'A's plus "B".
TEST(ConfigRecord, TitleWithoutZeroRunsIntoCustomerIdAndIsCutAgainOnEncoding) {
    Bytes plain{};
    for (int i = 0; i < 32; ++i) plain[i] = 'A';
    plain[32] = 66;  // customerId 66 = "B"
    Bytes record = storedWithCorrectChecksum(plain);
    ConfigValues values;
    ASSERT_TRUE(decodeRecord(record, values));
    EXPECT_EQ(values.titleName, std::string(32, 'A') + "B");
    EXPECT_EQ(values.customerId, 66u);

    encodeRecord(values, record);
    const Bytes again = inverted(record);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(again[i], 'A') << "byte " << i;
    EXPECT_EQ(again[31], 0);
    EXPECT_EQ(again[32], 66);
}

// 47 × 0x0A + 0x2D = 515 = 0x203, so checksum bytes 48 and 49 hold 0x03 and 0x02. Byte 50 is zero
// in any matching record, so the title stops there.
TEST(ConfigRecord, TitleEndsAtByte50AtTheLatest) {
    Bytes plain{};
    for (int i = 0; i < 47; ++i) plain[i] = 0x0A;
    plain[47] = 0x2D;  // sum 0x0203: checksum bytes 48 and 49 are non-zero too
    Bytes record = storedWithCorrectChecksum(plain);
    ConfigValues values;
    ASSERT_TRUE(decodeRecord(record, values));
    EXPECT_EQ(values.titleName.size(), 50u);
    EXPECT_EQ(values.titleName.substr(48), "\x03\x02");
}

// Bytes 42 and 43 count in the sum, so 0x610 no longer matches. Decoding with the correct sum
// gives the example's values, and re-encoding writes zeros in their place.
TEST(ConfigRecord, ReservedBytesCountInTheChecksumAndAreDroppedOnEncoding) {
    Bytes plain = inverted(kExampleStored);
    plain[42] = 0x12;
    plain[43] = 0x34;
    ConfigValues values = someValues();
    Bytes withoutThem = storedWithChecksum(plain, 0x610);  // sum as if they were zero
    EXPECT_FALSE(decodeRecord(withoutThem, values));
    EXPECT_EQ(values, someValues());

    Bytes record = storedWithCorrectChecksum(plain);
    ASSERT_TRUE(decodeRecord(record, values));
    EXPECT_EQ(values, exampleValues());
    encodeRecord(values, record);
    EXPECT_EQ(record, kExampleStored);
}

TEST(ConfigRecord, NonZeroByte50Or51NeverMatches) {
    const Bytes plain = inverted(kExampleStored);
    for (int index : {50, 51}) {
        for (int value : {0x01, 0x80, 0xFF}) {
            // For index 50 the value is shifted by 16 bits. Any non-zero byte there puts the
            // checksum above 12240, so no sum of 48 bytes can equal it.
            const std::uint32_t checksum = plainSum(plain) | static_cast<std::uint32_t>(value) << (8 * (index - 48));
            Bytes record = storedWithChecksum(plain, checksum);
            ConfigValues values = someValues();
            EXPECT_FALSE(decodeRecord(record, values)) << "byte " << index << " = " << value;
            EXPECT_EQ(values, someValues());
        }
    }
}

TEST(ConfigRecord, MismatchLeavesEveryValueUntouched) {
    // Off by one in each checksum byte in turn: every field, title included, would change.
    for (int index = 48; index < 52; ++index) {
        Bytes record = kExampleStored;
        // Flipping the low bit of any checksum byte breaks the match. The buffer is still left in
        // plain form, with the flipped bit inverted along with the rest.
        record[index] ^= 0x01;
        ConfigValues values = someValues();
        EXPECT_FALSE(decodeRecord(record, values)) << "byte " << index;
        EXPECT_EQ(values, someValues());
        Bytes expectedPlain = inverted(kExampleStored);
        expectedPlain[index] ^= 0x01;
        EXPECT_EQ(record, expectedPlain);
    }
}

TEST(ConfigRecord, InversionCoversEveryByteValueAndUndoesItself) {
    std::array<std::uint8_t, 256> bytes;
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    invertBytes(bytes.data(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[i], 255 - i) << "value " << i;
    invertBytes(bytes.data(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[i], i) << "value " << i;
}

// The sum of 0 to 255 is 255 × 256 / 2 = 32640; reading bytes 0x80 and above as signed would make
// it smaller. 48 × 0xFF = 12240 is the largest checksum a plain record can have.
TEST(ConfigRecord, ChecksumReadsEveryByteAsUnsigned) {
    std::array<std::uint8_t, 256> bytes;
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(computeChecksum(bytes.data(), 256), 32640u);
    EXPECT_EQ(computeChecksum(bytes.data() + 255, 1), 255u);
    std::array<std::uint8_t, 48> full;
    full.fill(0xFF);
    EXPECT_EQ(computeChecksum(full.data(), 48), 12240u);
}

TEST(ConfigRecord, CountOfZeroOrLessDoesNothing) {
    for (int count : {0, -1, -52}) {
        std::array<std::uint8_t, 4> bytes = {1, 2, 0x80, 0xFF};
        // A count of zero or less leaves the bytes alone, and the checksum over them is 0.
        invertBytes(bytes.data(), count);
        EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{1, 2, 0x80, 0xFF})) << count;
        EXPECT_EQ(computeChecksum(bytes.data(), count), 0u) << count;
    }
    std::array<std::uint8_t, 4> bytes = {1, 2, 3, 4};
    invertBytes(bytes.data(), 2);  // only the first `count`
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0xFE, 0xFD, 3, 4}));
}

TEST(ConfigRecord, PlainValuesAreReadWhetherOrNotTheChecksumHolds) {
    Bytes plain = inverted(kExampleStored);
    plain[48] ^= 0x01;  // the checksum no longer holds
    // plainRecordValues reads the fields without checking the checksum; the flipped bit turns the
    // stored checksum 0x610 into 0x611.
    EXPECT_EQ(plainRecordValues(plain), exampleValues());
    EXPECT_EQ(plainRecordChecksum(plain), 0x611u);

    // With no zero byte anywhere, the title runs through all 52 bytes and the checksum field reads
    // 0xFFFFFFFF.
    plain.fill(0xFF);  // what 52 stored zero bytes hold: a title that runs through every byte
    const ConfigValues v = plainRecordValues(plain);
    EXPECT_EQ(v.titleName, std::string(52, '\xFF'));
    EXPECT_EQ(v.customerId, 4294967295u);
    EXPECT_EQ(v.jpegAddr, -1);
    EXPECT_EQ(plainRecordChecksum(plain), 0xFFFFFFFFu);
}

}  // namespace
