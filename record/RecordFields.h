// SPDX-License-Identifier: MIT
// The record's values in one table: where each lies in the record, which number rule reads
// it, and what the editor, brevant-cfg and its JSON call it. Whatever lists the values (the
// editor's exchange, its labels, show, dump, JSON, the value options and their help, the
// shell completions) walks this table, so a new value is a new row here.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "record/ConfigRecord.h"
#include "res/resource.h"

// How a value is held, and so which of the editor's rules reads and writes it.
enum class FieldKind {
    Text,        // the code page's bytes; at most width - 1 of them (the field ends with a zero)
    Unsigned8,   // 0 to 255; a greater number is refused
    Unsigned32,  // 0 to 4294967295; a greater number is taken as 4294967295
    Signed32,    // -2147483648 to 2147483647; beyond, the nearest end is taken
};

// The member of ConfigValues that holds a value; the alternatives follow FieldKind.
using FieldMember = std::variant<std::string ConfigValues::*, std::uint8_t ConfigValues::*,
                                 std::uint32_t ConfigValues::*, std::int32_t ConfigValues::*>;

struct RecordField {
    std::string_view label;    // the editor's label; brevant-cfg names the value so too
    int controlId;             // the editor's field
    std::string_view jsonKey;  // in the JSON objects brevant-cfg reads and writes
    std::string_view option;   // brevant-cfg's value option
    int offset;                // first byte in the plain record
    int width;                 // bytes in the record
    FieldKind kind;
    FieldMember member;

    // A text's limit: its field holds the text and a zero.
    constexpr int maxLength() const { return width - 1; }
};

// In the order the editor exchanges them, which decides the refusal reported first. It is
// not the record's order (kFieldsInRecordOrder) nor the tab order.
inline constexpr RecordField kRecordFields[] = {
    {"Title Name", IDC_TITLE_NAME, "titleName", "--title", ConfigRecord::kTitleOffset, ConfigRecord::kTitleFieldSize,
     FieldKind::Text, &ConfigValues::titleName},
    {"HW Type", IDC_HW_TYPE, "hwType", "--hw-type", ConfigRecord::kHwTypeOffset, 1, FieldKind::Unsigned8,
     &ConfigValues::hwType},
    {"Key Addr", IDC_KEY_ADDR, "keyAddr", "--key-addr", ConfigRecord::kKeyAddrOffset, 4, FieldKind::Unsigned32,
     &ConfigValues::keyAddr},
    {"Style", IDC_STYLE, "style", "--style", ConfigRecord::kStyleOffset, 1, FieldKind::Unsigned8, &ConfigValues::style},
    {"Customer ID", IDC_CUSTOMER_ID, "customerId", "--customer-id", ConfigRecord::kCustomerIdOffset, 4,
     FieldKind::Unsigned32, &ConfigValues::customerId},
    {"JPEG Addr", IDC_JPEG_ADDR, "jpegAddr", "--jpeg-addr", ConfigRecord::kJpegAddrOffset, 4, FieldKind::Signed32,
     &ConfigValues::jpegAddr},
};

inline constexpr std::size_t kRecordFieldCount = std::size(kRecordFields);

// A field's place in kRecordFields.
constexpr std::size_t fieldIndex(const RecordField& field) { return static_cast<std::size_t>(&field - kRecordFields); }

// The field with this control id; none for an id that is not a value's.
constexpr const RecordField* recordFieldById(int controlId) {
    for (const RecordField& field : kRecordFields)
        if (field.controlId == controlId) return &field;
    return nullptr;
}

// The title: the one value brevant-cfg also takes as the code page's bytes (titleHex).
inline constexpr const RecordField& kTitleField = *recordFieldById(IDC_TITLE_NAME);

// By offset: how show, dump and JSON list the values.
inline constexpr std::array<const RecordField*, kRecordFieldCount> kFieldsInRecordOrder = [] {
    std::array<const RecordField*, kRecordFieldCount> order{};
    for (std::size_t i = 0; i < kRecordFieldCount; ++i) order[i] = &kRecordFields[i];
    std::sort(order.begin(), order.end(),
              [](const RecordField* a, const RecordField* b) { return a->offset < b->offset; });
    return order;
}();

// The value a field holds, as its member's type: fn(values.*member).
template <class Values, class Fn>
constexpr decltype(auto) visitFieldValue(const RecordField& field, Values& values, Fn&& fn) {
    return std::visit([&](auto member) -> decltype(auto) { return fn(values.*member); }, field.member);
}

// A text field's bytes.
inline const std::string& fieldText(const RecordField& field, const ConfigValues& values) {
    return values.*std::get<std::string ConfigValues::*>(field.member);
}

// A number field's value as the editor shows it: decimal, "-" before a negative number.
std::string formatFieldNumber(const RecordField& field, const ConfigValues& values);

// How many values a record holds, in words, as help texts say it: "six".
std::string_view recordFieldCountInWords();

// What a value option takes, for brevant-cfg's help and the shell completions:
// "Customer ID, 0 to 4294967295", "Title Name (UTF-8; at most 31 bytes in the code page)".
std::string valueOptionHelp(const RecordField& field);

// The table keeps to the record: each row's kind is its member's, the values lie apart
// within the checksummed bytes, and no two share an id, a key or an option.
namespace record_fields_check {

constexpr bool kindsMatchMembers() {
    for (const RecordField& f : kRecordFields)
        if (static_cast<std::size_t>(f.kind) != f.member.index()) return false;
    return true;
}

constexpr bool valuesLieApart() {
    for (const RecordField* f : kFieldsInRecordOrder)
        if (f->offset < 0 || f->width <= 0 || f->offset + f->width > ConfigRecord::kChecksumOffset) return false;
    for (std::size_t i = 1; i < kRecordFieldCount; ++i)
        if (kFieldsInRecordOrder[i - 1]->offset + kFieldsInRecordOrder[i - 1]->width > kFieldsInRecordOrder[i]->offset)
            return false;
    return true;
}

constexpr bool namesAreUnique() {
    for (std::size_t i = 0; i < kRecordFieldCount; ++i)
        for (std::size_t j = i + 1; j < kRecordFieldCount; ++j) {
            const RecordField &a = kRecordFields[i], &b = kRecordFields[j];
            if (a.controlId == b.controlId || a.label == b.label || a.jsonKey == b.jsonKey || a.option == b.option)
                return false;
        }
    return true;
}

static_assert(kindsMatchMembers(), "a field's kind is not its member's type");
static_assert(valuesLieApart(), "fields overlap or leave the checksummed bytes");
static_assert(namesAreUnique(), "two fields share a control id, label, JSON key or option");

}  // namespace record_fields_check
