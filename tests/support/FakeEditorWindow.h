// SPDX-License-Identifier: MIT
// A stand-in for the editor window: logs every call in order, answers the file dialog
// from a script, and exchanges EditorState with its fields through the editor's own
// exchange over a table of texts (FieldTable): its order, number rules and messages.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/FieldTable.h"
#include "record/EditorState.h"
#include "record/EditorWindow.h"
#include "record/RecordFields.h"
#include "res/resource.h"

class FakeEditorWindow : public EditorWindow {
public:
    using Fields = std::map<std::string, std::string>;

    explicit FakeEditorWindow(EditorState& state) : m_state(state) {
        m_names = {{IDC_INPUT_FILE, "input"}, {IDC_OUTPUT_FILE, "output"}};
        for (const RecordField& field : kRecordFields) m_names[field.controlId] = std::string(field.jsonKey);
        showFields();
    }

    std::vector<std::string> calls;                  // "chooseFile(open)", "showState", "refused(keyAddr)", ...
    std::deque<std::optional<std::string>> answers;  // what each chooseFile returns
    Fields fields;                                   // "input", "output", then the values by JSON key
    std::vector<Fields> fieldsAtMessage;             // what the window showed under each message
    std::vector<std::string> validationMessages;     // what the exchange's refusals said

    std::optional<std::string> chooseFile(bool forSaving) override {
        calls.push_back(forSaving ? "chooseFile(save)" : "chooseFile(open)");
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void showMessage(const std::string& text) override {
        calls.push_back("showMessage(" + text + ")");
        fieldsAtMessage.push_back(fields);
    }

    bool showState() override {
        calls.push_back("showState");
        return showFields();
    }

    // The fields before a refusal are taken; it and those after are not.
    bool takeState() override {
        calls.push_back("takeState");
        FieldTable table(m_state);
        for (const auto& [id, name] : m_names) table.type(id, fields[name]);
        if (table.UpdateData(true)) return true;
        const std::optional<int> refused = table.refusedField();
        calls.push_back("refused(" + (refused ? m_names.at(*refused) : std::string()) + ")");
        validationMessages.push_back(table.message().value_or(""));
        return false;
    }

private:
    bool showFields() {
        FieldTable table(m_state);
        const bool shown = table.UpdateData(false);
        for (const auto& [id, name] : m_names) fields[name] = table.text(id);
        return shown;
    }

    EditorState& m_state;
    std::map<int, std::string> m_names;  // a field's name in `fields`, by control id
};
