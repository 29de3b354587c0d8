// SPDX-License-Identifier: MIT
// The 52-byte configuration record: plain layout, editable values, and the
// operations between values and the stored (bitwise inverted) bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Plain layout of the record; multi-byte numbers are little-endian.
struct ConfigRecord {
    static constexpr int kSize = 52;
    static constexpr int kChecksummedBytes = 48;  // bytes 0..47 are summed
    static constexpr int kTitleOffset = 0;
    static constexpr int kTitleFieldSize = 32;  // 31 bytes of text and a zero
    static constexpr int kMaxTitleLength = 31;
    static constexpr int kCustomerIdOffset = 32;
    static constexpr int kKeyAddrOffset = 36;
    static constexpr int kHwTypeOffset = 40;
    static constexpr int kStyleOffset = 41;
    static constexpr int kReservedOffset = 42;  // two bytes, zero when we build a record
    static constexpr int kJpegAddrOffset = 44;
    static constexpr int kChecksumOffset = 48;
};

// The six values a user edits; record/RecordFields.h gives each its place in the record,
// its rule and its names. The title is bytes of the 8-bit code page and may be longer than
// 31 in memory.
struct ConfigValues {
    std::string titleName;
    std::uint8_t hwType = 0;
    std::uint32_t keyAddr = 0;
    std::uint8_t style = 0;
    std::uint32_t customerId = 0;
    std::int32_t jpegAddr = 0;

    bool operator==(const ConfigValues&) const = default;
};

// Replaces each of the first `count` bytes by its bitwise NOT; count <= 0 changes nothing.
void invertBytes(std::uint8_t* bytes, int count);

// Sum of the first `count` bytes as unsigned values; count <= 0 gives 0.
std::uint32_t computeChecksum(const std::uint8_t* bytes, int count);

// The bytes of one whole record, stored or plain.
using RecordBytes = std::span<std::uint8_t, ConfigRecord::kSize>;
using ConstRecordBytes = std::span<const std::uint8_t, ConfigRecord::kSize>;

// Fills `record` with the stored form of `values`. Cannot fail.
void encodeRecord(const ConfigValues& values, RecordBytes record);

// Turns the stored form in `record` into the plain form in place and compares
// checksums. On a match replaces all of `values` and returns true; on a mismatch
// leaves `values` untouched and returns false.
bool decodeRecord(RecordBytes record, ConfigValues& values);

// The values a plain record holds, whether or not its checksum vouches for them. The
// title runs to the first zero byte, past its field if need be.
ConfigValues plainRecordValues(ConstRecordBytes plain);

// The checksum a plain record stores in bytes 48..51.
std::uint32_t plainRecordChecksum(ConstRecordBytes plain);
