// SPDX-License-Identifier: MIT
#include "editor/FieldTable.h"

#include "editor/EditorExchange.h"
#include "res/FieldLabels.h"

namespace {
const std::string kNoText;
}  // namespace

// operator[] creates an empty entry for each labelled field. hasField is then true for exactly
// those ids, and type and setFieldText throw std::out_of_range for any other id.
FieldTable::FieldTable(EditorState& state) : m_state(state) {
    for (const FieldLabel& field : kFieldLabels) m_texts[field.controlId];
}

// An unknown id gets a reference to the file-level empty string, so no entry is created.
const std::string& FieldTable::text(int id) const {
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? kNoText : it->second;
}

void FieldTable::type(int id, const std::string& text) { m_texts.at(id) = text; }

const std::string& FieldTable::numberText(int id) const {
    const auto it = m_numberTexts.find(id);
    return it == m_numberTexts.end() ? kNoText : it->second;
}

bool FieldTable::hasField(int id) const { return m_texts.count(id) != 0; }

// With a limit, the text is cut to its first `limit` bytes. The cut text is both returned and kept
// for numberText; the map is mutable because this method is const.
std::string FieldTable::getFieldText(int id, std::optional<int> limit) const {
    const std::string& text = m_texts.at(id);
    if (!limit) return text;
    return m_numberTexts[id] = text.substr(0, static_cast<std::size_t>(*limit));
}

void FieldTable::setFieldText(int id, const std::string& text) { m_texts.at(id) = text; }

void FieldTable::focusAndSelectField(int id) { m_refusedField = id; }

// Only the first message is kept. Later refusals leave it as it was.
void FieldTable::showValidationMessage(const std::string& text, std::optional<unsigned>) {
    if (!m_message) m_message = text;
}

void FieldTable::DoDataExchange(CDataExchange* pDX) { exchangeEditorState(pDX, m_state); }
