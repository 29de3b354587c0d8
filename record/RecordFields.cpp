// SPDX-License-Identifier: MIT
#include "record/RecordFields.h"

#include "core/NumberRule.h"

namespace {

// There is one overload per FieldMember alternative; a text field formats as an empty string.
std::string formatNumber(std::uint8_t v) { return formatUnsignedNumber(v); }
std::string formatNumber(std::uint32_t v) { return formatUnsignedNumber(v); }
std::string formatNumber(std::int32_t v) { return formatSignedNumber(v); }
std::string formatNumber(const std::string&) { return {}; }  // a text is no number

}  // namespace

// visitFieldValue passes the member's value, so overload resolution picks the formatter.
std::string formatFieldNumber(const RecordField& field, const ConfigValues& values) {
    return visitFieldValue(field, values, [](const auto& value) { return formatNumber(value); });
}

// The title's limit comes from its width: 32 gives 31.
std::string valueOptionHelp(const RecordField& field) {
    const std::string label(field.label);
    switch (field.kind) {
    case FieldKind::Text:
        return label + " (UTF-8; at most " + std::to_string(field.maxLength()) + " bytes in the code page)";
    case FieldKind::Unsigned8: return label + ", 0 to 255";
    case FieldKind::Unsigned32: return label + ", 0 to 4294967295";
    case FieldKind::Signed32: return label + ", -2147483648 to 2147483647";
    }
    // Reached only for a kind outside the four enumerators.
    return label;
}

// The array is indexed by the count itself: six rows give kWords[6], "six"; the assertion keeps
// the index within the list.
std::string_view recordFieldCountInWords() {
    static constexpr std::string_view kWords[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                                  "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    static_assert(kRecordFieldCount < std::size(kWords), "name the count of values in words");
    return kWords[kRecordFieldCount];
}
