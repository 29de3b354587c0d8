// SPDX-License-Identifier: MIT
#include "record/ConfigRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// Byte order is written out so the host's order never matters.
void putU32(std::uint8_t* p, std::uint32_t v) {
    // Least significant byte first: 0x12345678 is written 78 56 34 12.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// The inverse of putU32.
std::uint32_t getU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

// Applying it twice restores the bytes, so encoding and decoding share it.
void invertBytes(std::uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
}

// For the 48 checksummed bytes the sum is at most 48 × 255 = 12240, so the stored sum's two high
// bytes are zero.
std::uint32_t computeChecksum(const std::uint8_t* bytes, int count) {
    std::uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += bytes[i];
    return sum;
}

void encodeRecord(const ConfigValues& values, RecordBytes record) {
    std::uint8_t* const p = record.data();
    // The zero fill gives the title its ending zero and reserved bytes 42 and 43 their zeros.
    std::fill(record.begin(), record.end(), 0);
    // Longer titles are cut at 31 bytes, without regard to character boundaries.
    const std::size_t n = std::min<std::size_t>(values.titleName.size(), ConfigRecord::kMaxTitleLength);
    std::memcpy(p + ConfigRecord::kTitleOffset, values.titleName.data(), n);
    putU32(p + ConfigRecord::kCustomerIdOffset, values.customerId);
    putU32(p + ConfigRecord::kKeyAddrOffset, values.keyAddr);
    p[ConfigRecord::kHwTypeOffset] = values.hwType;
    p[ConfigRecord::kStyleOffset] = values.style;
    putU32(p + ConfigRecord::kJpegAddrOffset, static_cast<std::uint32_t>(values.jpegAddr));
    // The sum covers the plain bytes; then all 52 bytes, checksum included, are inverted.
    putU32(p + ConfigRecord::kChecksumOffset, computeChecksum(p, ConfigRecord::kChecksummedBytes));
    invertBytes(p, ConfigRecord::kSize);
}

bool decodeRecord(RecordBytes record, ConfigValues& values) {
    // The record is left in plain form whether or not the checksum matches.
    invertBytes(record.data(), ConfigRecord::kSize);
    if (computeChecksum(record.data(), ConfigRecord::kChecksummedBytes) != plainRecordChecksum(record)) return false;
    // A matching checksum guarantees bytes 50 and 51 are zero, so the title ends by byte 50.
    values = plainRecordValues(record);
    return true;
}

ConfigValues plainRecordValues(ConstRecordBytes plain) {
    const std::uint8_t* const p = plain.data();
    ConfigValues values;
    const auto* title = reinterpret_cast<const char*>(p + ConfigRecord::kTitleOffset);
    // strnlen is bounded by the whole record, so without a zero in bytes 0..31 the title takes in
    // bytes of later fields.
    values.titleName.assign(title, ::strnlen(title, ConfigRecord::kSize));
    values.customerId = getU32(p + ConfigRecord::kCustomerIdOffset);
    values.keyAddr = getU32(p + ConfigRecord::kKeyAddrOffset);
    values.hwType = p[ConfigRecord::kHwTypeOffset];
    values.style = p[ConfigRecord::kStyleOffset];
    // Bytes FB FF FF FF give -5.
    values.jpegAddr = static_cast<std::int32_t>(getU32(p + ConfigRecord::kJpegAddrOffset));
    return values;
}

std::uint32_t plainRecordChecksum(ConstRecordBytes plain) {
    return getU32(plain.data() + ConfigRecord::kChecksumOffset);
}
