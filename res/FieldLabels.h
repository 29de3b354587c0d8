// SPDX-License-Identifier: MIT
// The labels of the editor's fields, by control id: the two paths', then the values' from
// the record's field table (record/RecordFields.h, header only). The editor's template
// shows them; the command-line tool and the fields' accessible names use the same words.
#pragma once

#include <array>
#include <string_view>

#include "record/RecordFields.h"
#include "res/resource.h"

struct FieldLabel {
    int controlId;
    std::string_view text;
};

// In the order the editor exchanges its fields: the two paths, then the values.
inline constexpr auto kFieldLabels = [] {
    std::array<FieldLabel, 2 + kRecordFieldCount> labels{
        {{IDC_INPUT_FILE, "Input File"}, {IDC_OUTPUT_FILE, "Output File"}}};
    for (std::size_t i = 0; i < kRecordFieldCount; ++i)
        labels[2 + i] = {kRecordFields[i].controlId, kRecordFields[i].label};
    return labels;
}();

// The label of a field; empty for an id that is not one of the editor's fields.
constexpr std::string_view fieldLabel(int controlId) {
    for (const FieldLabel& label : kFieldLabels)
        if (label.controlId == controlId) return label.text;
    return {};
}
