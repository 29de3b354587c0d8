// SPDX-License-Identifier: MIT
#include "tools/ValueOptions.h"

#include "core/CodePage.h"
#include "core/NumberRule.h"
#include "editor/FieldTable.h"
#include "record/EditorState.h"
#include "res/FieldLabels.h"
#include "res/resource.h"
#include "tools/Commands.h"
#include "tools/TerminalText.h"
#include "tools/TitleText.h"

namespace {

// Which of the rules read the field's text decides whether it clamped; the field's type
// says which rule the exchange applies. A byte above 255 is refused, never clamped.
bool clamped(const std::uint32_t&, const std::string& text) {
    const auto reading = readUnsignedNumber(text);
    return reading && reading->clamped;
}
bool clamped(const std::int32_t&, const std::string& text) {
    const auto reading = readSignedNumber(text);
    return reading && reading->clamped;
}
bool clamped(const std::uint8_t&, const std::string&) { return false; }

std::string formatNumber(std::uint32_t v) { return formatUnsignedNumber(v); }
std::string formatNumber(std::int32_t v) { return formatSignedNumber(v); }
std::string formatNumber(std::uint8_t v) { return formatUnsignedNumber(v); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

void ValueTexts::overlay(const ValueTexts& over) {
    if (over.title || over.titleBytes) {
        title = over.title;
        titleBytes = over.titleBytes;
    }
    for (auto member : {&ValueTexts::customerId, &ValueTexts::keyAddr, &ValueTexts::hwType, &ValueTexts::style,
                        &ValueTexts::jpegAddr})
        if (over.*member) this->*member = over.*member;
}

TakenValues applyValueTexts(const ValueTexts& texts, ConfigValues& values) {
    EditorState state;
    state.m_values = values;
    FieldTable table(state);
    table.UpdateData(false);

    TakenValues taken;
    // Text typed in a terminal reaches the field as the code page's bytes, as typing does.
    int replaced = 0;
    if (texts.titleBytes) {
        table.type(IDC_TITLE_NAME, *texts.titleBytes);
    } else if (texts.title) {
        const CodePageText typed = convertUtf8ToCp1252(*texts.title);
        table.type(IDC_TITLE_NAME, typed.bytes);
        replaced = typed.replaced;
    }
    const std::pair<int, const std::optional<std::string>*> numberTexts[] = {
        {IDC_HW_TYPE, &texts.hwType},         {IDC_KEY_ADDR, &texts.keyAddr},   {IDC_STYLE, &texts.style},
        {IDC_CUSTOMER_ID, &texts.customerId}, {IDC_JPEG_ADDR, &texts.jpegAddr},
    };
    for (const auto& [id, text] : numberTexts)
        if (*text) table.type(id, **text);

    if (!table.UpdateData(true)) {
        taken.refusal = ValueRefusal{
            table.refusedField() ? std::string(fieldLabel(*table.refusedField())) : std::string(kProgramName),
            table.message().value_or("refused")};
        return taken;
    }
    const ConfigValues& took = state.m_values;
    if (replaced > 0)
        taken.changes.push_back(
            {std::string(fieldLabel(IDC_TITLE_NAME)), quoted(forTerminal(*texts.title)),
             quoted(titleForTerminal(took.titleName)),
             std::to_string(replaced) + (replaced == 1 ? " character" : " characters") + " the code page cannot hold"});
    auto noteClamp = [&](int id, const std::optional<std::string>& given, const auto& value) {
        if (given && clamped(value, table.numberText(id)))
            taken.changes.push_back(
                {std::string(fieldLabel(id)), quoted(forTerminal(*given)), formatNumber(value), "out of range"});
    };
    // In the exchange's order, as a refusal would be.
    noteClamp(IDC_HW_TYPE, texts.hwType, took.hwType);
    noteClamp(IDC_KEY_ADDR, texts.keyAddr, took.keyAddr);
    noteClamp(IDC_STYLE, texts.style, took.style);
    noteClamp(IDC_CUSTOMER_ID, texts.customerId, took.customerId);
    noteClamp(IDC_JPEG_ADDR, texts.jpegAddr, took.jpegAddr);
    values = took;
    return taken;
}
