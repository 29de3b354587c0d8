// SPDX-License-Identifier: MIT
#include "tools/ValueOptions.h"

#include "core/CodePage.h"
#include "core/NumberRule.h"
#include "editor/FieldTable.h"
#include "record/EditorState.h"
#include "res/FieldLabels.h"
#include "tools/Diagnostic.h"
#include "tools/TerminalText.h"
#include "tools/TitleText.h"

namespace {

// Which of the rules read the field's text decides whether it clamped. A byte above 255
// is refused, never clamped; a text is never a number.
bool clamped(FieldKind kind, const std::string& text) {
    switch (kind) {
    case FieldKind::Unsigned32: {
        const auto reading = readUnsignedNumber(text);
        return reading && reading->clamped;
    }
    case FieldKind::Signed32: {
        const auto reading = readSignedNumber(text);
        return reading && reading->clamped;
    }
    case FieldKind::Text:
    case FieldKind::Unsigned8: return false;
    }
    return false;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool ValueTexts::empty() const {
    if (titleBytes) return false;
    for (const auto& text : given)
        if (text) return false;
    return true;
}

void ValueTexts::overlay(const ValueTexts& over) {
    // Either form of the title replaces both.
    const bool overTitle = over[kTitleField] || over.titleBytes;
    for (const RecordField& field : kRecordFields)
        if (over[field] || (&field == &kTitleField && overTitle)) (*this)[field] = over[field];
    if (overTitle) titleBytes = over.titleBytes;
}

TakenValues applyValueTexts(const ValueTexts& texts, ConfigValues& values) {
    EditorState state;
    state.m_values = values;
    FieldTable table(state);
    table.UpdateData(false);

    // Text typed in a terminal reaches its field as the code page's bytes, as typing does;
    // how many characters it could not hold, by field.
    std::array<int, kRecordFieldCount> replaced{};
    for (const RecordField& field : kRecordFields) {
        const std::optional<std::string>& given = texts[field];
        if (&field == &kTitleField && texts.titleBytes) {
            table.type(field.controlId, *texts.titleBytes);
        } else if (given && field.kind == FieldKind::Text) {
            const CodePageText typed = convertUtf8ToCp1252(*given);
            table.type(field.controlId, typed.bytes);
            replaced[fieldIndex(field)] = typed.replaced;
        } else if (given) {
            table.type(field.controlId, *given);
        }
    }

    TakenValues taken;
    if (!table.UpdateData(true)) {
        const std::optional<int> refused = table.refusedField();
        taken.refusal = ValueRefusal{refused ? std::string(fieldLabel(*refused)) : std::string(kProgramName),
                                     table.message().value_or("refused")};
        return taken;
    }
    const ConfigValues& took = state.m_values;
    // In the exchange's order, as a refusal would be.
    for (const RecordField& field : kRecordFields) {
        const std::optional<std::string>& given = texts[field];
        const std::string label(field.label);
        if (const int count = replaced[fieldIndex(field)]; count > 0) {
            taken.changes.push_back(
                {label, quoted(forTerminal(*given)), quoted(titleForTerminal(fieldText(field, took))),
                 std::to_string(count) + (count == 1 ? " character" : " characters") + " the code page cannot hold"});
        } else if (given && clamped(field.kind, table.numberText(field.controlId))) {
            taken.changes.push_back(
                {label, quoted(forTerminal(*given)), formatFieldNumber(field, took), "out of range"});
        }
    }
    values = took;
    return taken;
}
