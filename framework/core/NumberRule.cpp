// SPDX-License-Identifier: MIT
#include "core/NumberRule.h"

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Result of reading the text: sign and magnitude, the magnitude saturated just
// above the largest value either rule can hold so long digit runs cannot overflow.
struct ReadNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

constexpr std::uint64_t kSaturation = 0x1'0000'0000ULL;  // 2^32, above every range end

// Reads sign and magnitude only; range checks are left to the two rules. nullopt means the text
// does not fit the shared syntax.
std::optional<ReadNumber> readNumber(std::string_view text, bool allowMinus) {
    std::size_t i = 0;
    while (i < text.size() && isBlankOrTab(text[i])) ++i;
    // Recorded after blanks and tabs only, before newlines and other white space are skipped.
    // "\n0" therefore has '\n' first and its zero is refused.
    const bool firstIsZeroDigit = i < text.size() && text[i] == '0';
    while (i < text.size() && isWhiteSpace(text[i])) ++i;

    ReadNumber number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        // Under the unsigned rule a minus refuses the text at once, even "-0".
        if (number.negative && !allowMinus) return std::nullopt;
        ++i;
    }

    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number.magnitude = number.magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        // Saturating at every digit keeps the magnitude at most 2^32, so magnitude * 10 + 9 never
        // overflows 64 bits. "99999999999" stops at 2^32, and the rule then clamps it.
        if (number.magnitude > kSaturation) number.magnitude = kSaturation;
        ++i;
    }
    // No digit after the optional sign, as in "", "+" or "-", is refused.
    if (i == digitsStart) return std::nullopt;

    // Clamping never produces zero, so a zero magnitude is a zero number.
    if (number.magnitude == 0 && !firstIsZeroDigit) return std::nullopt;

    while (i < text.size() && isBlankOrTab(text[i])) ++i;
    // Only blanks and tabs may follow the digits, so "5\n" and "5x" are refused.
    if (i != text.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<NumberReading<std::uint32_t>> readUnsignedNumber(std::string_view text) {
    const auto number = readNumber(text, false);
    if (!number) return std::nullopt;
    constexpr std::uint64_t kMax = 0xFFFF'FFFFULL;
    // A saturated 2^32 or anything above 4294967295 reads as 4294967295 with clamped set.
    if (number->magnitude > kMax) return NumberReading<std::uint32_t>{static_cast<std::uint32_t>(kMax), true};
    return NumberReading<std::uint32_t>{static_cast<std::uint32_t>(number->magnitude), false};
}

std::optional<NumberReading<std::int32_t>> readSignedNumber(std::string_view text) {
    const auto number = readNumber(text, true);
    if (!number) return std::nullopt;
    // The magnitude is at most 2^32, so negating it in 64 bits cannot overflow. "-2147483648"
    // gives exactly kMin, not clamped; "-2147483649" falls below kMin and is clamped to it.
    const std::int64_t value =
        number->negative ? -static_cast<std::int64_t>(number->magnitude) : static_cast<std::int64_t>(number->magnitude);
    constexpr std::int64_t kMin = -2147483648LL;
    constexpr std::int64_t kMax = 2147483647LL;
    if (value < kMin) return NumberReading<std::int32_t>{static_cast<std::int32_t>(kMin), true};
    if (value > kMax) return NumberReading<std::int32_t>{static_cast<std::int32_t>(kMax), true};
    return NumberReading<std::int32_t>{static_cast<std::int32_t>(value), false};
}

std::optional<std::uint32_t> parseUnsignedNumber(std::string_view text) {
    const auto reading = readUnsignedNumber(text);
    // The clamped flag is dropped: out-of-range text still parses, as the nearest end of the
    // range.
    return reading ? std::optional(reading->value) : std::nullopt;
}

std::optional<std::int32_t> parseSignedNumber(std::string_view text) {
    const auto reading = readSignedNumber(text);
    return reading ? std::optional(reading->value) : std::nullopt;
}

std::string formatUnsignedNumber(std::uint32_t value) { return std::to_string(value); }

std::string formatSignedNumber(std::int32_t value) { return std::to_string(value); }
