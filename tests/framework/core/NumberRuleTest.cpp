// SPDX-License-Identifier: MIT
// The pure number rules and the decimal form, independent of any field.
#include "core/NumberRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each text carries the expected result of both rules, where nullopt means the rule refuses it.
struct RuleCase {
    const char* name;
    std::string text;
    std::optional<std::int64_t> unsignedResult;  // nullopt: refused
    std::optional<std::int64_t> signedResult;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Each row goes through both rules; they differ only in the "-" sign and the range.
const RuleCase kRuleCases[] = {
    {"plain", "42", 42, 42},
    {"blanksAround", "  42 ", 42, 42},
    {"tabsAround", "\t7\t", 7, 7},
    {"plusSign", "+42", 42, 42},
    {"leadingZeros", "007", 7, 7},
    {"zero", "0", 0, 0},
    {"doubleZero", "00", 0, 0},
    {"blankThenZero", " 0", 0, 0},
    {"tabThenZeroThenTab", "\t0\t", 0, 0},
    {"plusZero", "+0", std::nullopt, std::nullopt},
    {"minusZero", "-0", std::nullopt, std::nullopt},
    {"minusZeros", "-000", std::nullopt, std::nullopt},
    {"minusFive", "-5", std::nullopt, -5},
    {"empty", "", std::nullopt, std::nullopt},
    {"blanksOnly", "   ", std::nullopt, std::nullopt},
    {"signOnly", "+", std::nullopt, std::nullopt},
    {"hex", "0x10", std::nullopt, std::nullopt},
    {"exponent", "1e3", std::nullopt, std::nullopt},
    {"comma", "1,000", std::nullopt, std::nullopt},
    {"blankBetweenDigits", "1 2", std::nullopt, std::nullopt},
    {"blankAfterSign", "- 5", std::nullopt, std::nullopt},
    {"blankAfterPlus", "+ 5", std::nullopt, std::nullopt},
    {"twoSigns", "+-5", std::nullopt, std::nullopt},
    {"trailingLetters", "12abc", std::nullopt, std::nullopt},
    {"lineFeedBefore", "\n5", 5, 5},
    {"crVtFfBefore", " \r\v\f5", 5, 5},
    {"lineFeedBeforeZero", "\n0", std::nullopt, std::nullopt},
    {"lineFeedBeforeMinus", "\n-5", std::nullopt, -5},
    {"lineFeedAfter", "5\n", std::nullopt, std::nullopt},
    {"nulInside", std::string("5\0", 2), std::nullopt, std::nullopt},
    {"unsignedMax", "4294967295", 4294967295, 2147483647},
    {"unsignedMaxPlusOne", "4294967296", 4294967295, 2147483647},
    {"elevenNines", "99999999999", 4294967295, 2147483647},
    {"hugeRun", std::string(200, '9'), 4294967295, 2147483647},
    {"signedMax", "2147483647", 2147483647, 2147483647},
    {"signedMaxPlusOne", "2147483648", 2147483648, 2147483647},
    {"signedMin", "-2147483648", std::nullopt, -2147483648LL},
    {"belowSignedMin", "-2147483649", std::nullopt, -2147483648LL},
    {"hugeNegative", "-" + std::string(40, '9'), std::nullopt, -2147483648LL},
    // The rules read the whole view; cutting to 31 characters is the field's business.
    {"zerosThenDigitsUncut", std::string(31, '0') + "42", 42, 42},
    {"digitAfterBlanksThenLetter", "5" + std::string(30, ' ') + "x", std::nullopt, std::nullopt},
};

class NumberRuleTest : public testing::TestWithParam<RuleCase> {};

// Blanks and tabs may surround the digits, and other whitespace may only come before. Zero is
// accepted only when the first character that is not a blank or tab is a digit, so "+0", "-0" and
// "\n0" are refused. Values beyond 4294967295 are clamped rather than refused.
TEST_P(NumberRuleTest, UnsignedRule) {
    const RuleCase& c = GetParam();
    const auto result = parseUnsignedNumber(c.text);
    ASSERT_EQ(result.has_value(), c.unsignedResult.has_value());
    if (result) {
        EXPECT_EQ(*result, *c.unsignedResult);
    }
}

// The signed rule differs only by accepting "-" and clamping to the range from -2147483648 to
// 2147483647. For example, "4294967295" gives 2147483647.
TEST_P(NumberRuleTest, SignedRule) {
    const RuleCase& c = GetParam();
    const auto result = parseSignedNumber(c.text);
    ASSERT_EQ(result.has_value(), c.signedResult.has_value());
    if (result) {
        EXPECT_EQ(*result, *c.signedResult);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, NumberRuleTest, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// Which readings the rules clamp: the text's number lies beyond the rule's range.
struct ClampCase {
    const char* name;
    std::string text;
    // True when the text's number lies beyond the rule's range. For example, 4294967295 is clamped
    // only by the signed rule.
    bool unsignedClamped;
    bool signedClamped;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

// Leading zeros do not count toward overflow: 40 zeros followed by 4294967295 is not clamped by
// the unsigned rule.
const ClampCase kClampCases[] = {
    {"plain", "42", false, false},
    {"unsignedMax", "4294967295", false, true},
    {"unsignedMaxPlusOne", "4294967296", true, true},
    {"signedMax", "2147483647", false, false},
    {"signedMaxPlusOne", "2147483648", false, true},
    {"zerosThenUnsignedMax", std::string(40, '0') + "4294967295", false, true},
    {"hugeRun", std::string(200, '9'), true, true},
};

class NumberClampTest : public testing::TestWithParam<ClampCase> {};

// The value must equal the parse result, so the read functions differ from the parse functions
// only by adding the clamped flag.
TEST_P(NumberClampTest, IsReportedWithTheClampedValue) {
    const ClampCase& c = GetParam();
    const auto u = readUnsignedNumber(c.text);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->clamped, c.unsignedClamped);
    EXPECT_EQ(u->value, *parseUnsignedNumber(c.text));
    const auto s = readSignedNumber(c.text);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->clamped, c.signedClamped);
    EXPECT_EQ(s->value, *parseSignedNumber(c.text));
}

INSTANTIATE_TEST_SUITE_P(Inputs, NumberClampTest, testing::ValuesIn(kClampCases),
                         [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

// Below the minimum, the value clamps to INT32_MIN. The unsigned reading refuses "-1" outright
// instead of clamping it.
TEST(NumberClamp, NegativeNumbersClampOnlyBelowTheSignedMinimum) {
    EXPECT_FALSE(readSignedNumber("-2147483648")->clamped);
    EXPECT_TRUE(readSignedNumber("-2147483649")->clamped);
    EXPECT_EQ(readSignedNumber("-2147483649")->value, -2147483647 - 1);
    EXPECT_FALSE(readUnsignedNumber("-1").has_value());
}

// An independent reading of both rules as a regular expression plus the zero rule, checked
// against every text of up to five characters from an alphabet that hits each branch.
std::optional<std::int64_t> modelRule(const std::string& text, bool isSigned) {
    // Leading blanks and tabs come first, then any mix of space, tab, LF, VT, FF and CR, an
    // optional sign, and digits. Only blanks and tabs may follow, so "5\n" does not match.
    static const std::regex shape("^[ \t]*[ \t\n\v\f\r]*([+-]?)([0-9]+)[ \t]*$");
    std::smatch m;
    if (!std::regex_match(text, m, shape)) return std::nullopt;
    const bool negative = m[1] == "-";
    // The unsigned rule refuses any "-", even on a digit string.
    if (negative && !isSigned) return std::nullopt;
    const std::string digits = m[2];
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    const std::string significant = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    // More than 12 significant digits is read as 999999999999. That already exceeds both maxima,
    // so clamping gives the same result while stoll cannot overflow. For example, 200 nines give
    // 4294967295.
    const std::int64_t magnitude = significant.size() > 12 ? 999999999999 : std::stoll(significant);
    const std::size_t first = text.find_first_not_of(" \t");
    // This is the zero rule. In " 0" the first character that is not a blank or tab is "0", so it
    // is accepted. In "\n0" that character is "\n", so it is refused. The regex match guarantees
    // such a character exists.
    if (magnitude == 0 && text[first] != '0') return std::nullopt;
    if (!isSigned) return std::min<std::int64_t>(magnitude, 4294967295);
    // For example, "-2147483649" gives -2147483649, which is raised to -2147483648.
    return negative ? std::max<std::int64_t>(-magnitude, -2147483648LL) : std::min<std::int64_t>(magnitude, 2147483647);
}

// All 177156 texts up to five characters long from the 11-character alphabet are checked: 1 + 11 +
// 121 + 1331 + 14641 + 161051.
TEST(NumberRuleModel, AgreesWithTheModelOnEveryShortText) {
    // The explicit length of 11 keeps all eleven characters.
    const std::string alphabet = std::string(" \t\n\r+-0159x", 11);
    std::vector<std::string> texts = {""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        // Only the texts of the previous length are extended, so each round adds exactly one new
        // layer.
        for (const std::string& t : texts)
            if (t.size() == static_cast<std::size_t>(length - 1))
                for (const char c : alphabet) longer.push_back(t + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
    }
    int accepted = 0;
    for (const std::string& t : texts) {
        const auto u = parseUnsignedNumber(t);
        const auto s = parseSignedNumber(t);
        const auto mu = modelRule(t, false);
        const auto ms = modelRule(t, true);
        // The rule's result is converted to std::optional<std::int64_t> so it compares directly
        // with the model's.
        ASSERT_EQ(u ? std::optional<std::int64_t>(*u) : std::nullopt, mu) << "unsigned [" << t << "]";
        ASSERT_EQ(s ? std::optional<std::int64_t>(*s) : std::nullopt, ms) << "signed [" << t << "]";
        accepted += s.has_value();
    }
    // This guards against an alphabet that only ever hits refusals, which would let the two sides
    // agree trivially.
    EXPECT_GT(accepted, 1000);  // the alphabet reaches the accepting paths often
}

// 0 is "0", and INT32_MIN keeps its full digits after the "-".
TEST(NumberFormat, DecimalWithoutSignPaddingOrGrouping) {
    EXPECT_EQ(formatUnsignedNumber(0), "0");
    EXPECT_EQ(formatUnsignedNumber(1000000), "1000000");
    EXPECT_EQ(formatUnsignedNumber(std::numeric_limits<std::uint32_t>::max()), "4294967295");
    EXPECT_EQ(formatSignedNumber(0), "0");
    EXPECT_EQ(formatSignedNumber(-1), "-1");
    EXPECT_EQ(formatSignedNumber(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(formatSignedNumber(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

// Every written number reads back as itself, at the ends of the ranges and around zero.
TEST(NumberFormat, FormattedNumbersParseBack) {
    // The values sit at the ends of both ranges and around zero. 2147483648u fits only the
    // unsigned range.
    for (const std::uint32_t v :
         {0u, 1u, 9u, 10u, 255u, 256u, 65535u, 2147483647u, 2147483648u, 4294967294u, 4294967295u})
        EXPECT_EQ(parseUnsignedNumber(formatUnsignedNumber(v)), v);
    for (const std::int32_t v : {std::numeric_limits<std::int32_t>::min(), -2147483647, -256, -1, 0, 1, 255,
                                 std::numeric_limits<std::int32_t>::max()})
        EXPECT_EQ(parseSignedNumber(formatSignedNumber(v)), v);
}

}  // namespace
