// SPDX-License-Identifier: MIT
#include "editor/EditorExchange.h"

#include <type_traits>

#include "core/DataExchange.h"
#include "record/EditorState.h"
#include "record/RecordFields.h"
#include "res/resource.h"

// Step order decides which bad field is reported first; it is not the tab order.
void exchangeEditorState(CDataExchange* pDX, EditorState& state) {
    DDX_Text(pDX, IDC_INPUT_FILE, state.m_inputPath);
    DDX_Text(pDX, IDC_OUTPUT_FILE, state.m_outputPath);
    for (const RecordField& field : kRecordFields) {
        visitFieldValue(field, state.m_values, [&](auto& value) {
            DDX_Text(pDX, field.controlId, value);
            // Measured after it is stored: a refused text stays in the state.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
                DDV_MaxChars(pDX, value, field.maxLength());
        });
    }
}
