// SPDX-License-Identifier: MIT
// The editor's eight fields as a table of texts, exchanged with an EditorState by the
// editor's own exchange list: its order, number rules and messages, and the first refusal
// stops the take. No window: a refusal's message and the field it would focus are kept
// instead of shown; so is the text each number field was read from.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/DataExchange.h"
#include "record/EditorState.h"

class FieldTable : public CDataExchangeHost {
public:
    // Every field empty until a show fills it from `state`.
    explicit FieldTable(EditorState& state);

    // What the field shows; empty for an id that is not a field.
    const std::string& text(int id) const;
    // As if typed: the field now shows `text`.
    void type(int id, const std::string& text);

    // The first message since the table was made, and the field the refusal focused.
    const std::optional<std::string>& message() const { return m_message; }
    std::optional<int> refusedField() const { return m_refusedField; }
    // The text the last take read from a number field: what its rule saw.
    const std::string& numberText(int id) const;

    bool hasField(int id) const override;
    std::string getFieldText(int id, std::optional<int> limit) const override;
    void setFieldText(int id, const std::string& text) override;
    void focusAndSelectField(int id) override;
    void limitFieldText(int, int) override {}  // limits typing only; nothing is typed here
    void showValidationMessage(const std::string& text, std::optional<unsigned>) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    EditorState& m_state;
    std::map<int, std::string> m_texts;
    mutable std::map<int, std::string> m_numberTexts;
    std::optional<std::string> m_message;
    std::optional<int> m_refusedField;
};
