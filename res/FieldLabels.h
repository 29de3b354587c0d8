// SPDX-License-Identifier: MIT
// The labels of the editor's fields, by control id. The editor's template shows them; the
// command-line tool and the fields' accessible names use the same words.
#pragma once

#include <string_view>

#include "res/resource.h"

struct FieldLabel {
    int controlId;
    std::string_view text;
};

// In the order the record's values are exchanged: the two paths, then the six values.
inline constexpr FieldLabel kFieldLabels[] = {
    {IDC_INPUT_FILE, "Input File"},   {IDC_OUTPUT_FILE, "Output File"}, {IDC_TITLE_NAME, "Title Name"},
    {IDC_HW_TYPE, "HW Type"},         {IDC_KEY_ADDR, "Key Addr"},       {IDC_STYLE, "Style"},
    {IDC_CUSTOMER_ID, "Customer ID"}, {IDC_JPEG_ADDR, "JPEG Addr"},
};

// The label of a field; empty for an id that is not one of the editor's fields.
constexpr std::string_view fieldLabel(int controlId) {
    for (const FieldLabel& label : kFieldLabels)
        if (label.controlId == controlId) return label.text;
    return {};
}
