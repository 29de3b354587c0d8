// SPDX-License-Identifier: MIT
// The table of the record's fields against the record itself: each row's bytes are where
// the encoder puts its value, and the orders the editor and show depend on.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "record/RecordFields.h"
#include "res/resource.h"

// Test output names a field by its label.
void PrintTo(const RecordField& field, std::ostream* os) { *os << field.label; }

namespace {

using Bytes = std::array<std::uint8_t, ConfigRecord::kSize>;

Bytes plainOf(const ConfigValues& values) {
    Bytes record{};
    encodeRecord(values, record);
    invertBytes(record.data(), ConfigRecord::kSize);
    return record;
}

// The greatest value of the member's type, or a text that fills its field.
void setToMost(const RecordField& field, ConfigValues& values) {
    visitFieldValue(field, values, [&](auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>)
            value = std::string(static_cast<std::size_t>(field.maxLength()), '\xFF');
        else
            value = static_cast<T>(~T{});  // every bit set, -1 for a signed value
    });
}

class RecordFieldRow : public testing::TestWithParam<RecordField> {};

// Setting only this value changes exactly the row's bytes (a text keeps its closing zero),
// and decoding gives the value back.
TEST_P(RecordFieldRow, HoldsItsValueInItsBytesAndNowhereElse) {
    const RecordField& field = *recordFieldById(GetParam().controlId);
    ConfigValues values;
    const Bytes empty = plainOf(values);
    setToMost(field, values);
    const Bytes plain = plainOf(values);
    const int valueBytes = field.kind == FieldKind::Text ? field.maxLength() : field.width;
    for (int i = 0; i < ConfigRecord::kChecksumOffset; ++i) {
        const bool inValue = i >= field.offset && i < field.offset + valueBytes;
        EXPECT_EQ(plain[i], inValue ? 0xFF : empty[i]) << field.label << ", byte " << i;
    }
    ConfigValues decoded;
    Bytes stored = plain;
    invertBytes(stored.data(), ConfigRecord::kSize);
    ASSERT_TRUE(decodeRecord(stored, decoded));
    EXPECT_TRUE(decoded == values) << field.label;
}

INSTANTIATE_TEST_SUITE_P(Fields, RecordFieldRow, testing::ValuesIn(kRecordFields),
                         [](const auto& info) { return std::string(info.param.jsonKey); });

std::vector<std::string> keys(const auto& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(f)>>)
            out.emplace_back(f->jsonKey);
        else
            out.emplace_back(f.jsonKey);
    }
    return out;
}

// The exchange's order picks the refusal reported first; show lists the record's order.
TEST(RecordFields, ExchangeOrderAndRecordOrder) {
    EXPECT_EQ(keys(kRecordFields),
              (std::vector<std::string>{"titleName", "hwType", "keyAddr", "style", "customerId", "jpegAddr"}));
    EXPECT_EQ(keys(kFieldsInRecordOrder),
              (std::vector<std::string>{"titleName", "customerId", "keyAddr", "hwType", "style", "jpegAddr"}));
    EXPECT_EQ(kTitleField.controlId, IDC_TITLE_NAME);
    EXPECT_EQ(recordFieldById(IDC_INPUT_FILE), nullptr);
    EXPECT_EQ(kTitleField.maxLength(), ConfigRecord::kMaxTitleLength);
}

}  // namespace
