// SPDX-License-Identifier: MIT
#include "core/DataExchange.h"

#include "core/Exception.h"
#include "core/ExceptionMessage.h"
#include "core/HelpContext.h"
#include "core/NumberRule.h"
#include "core/StringTable.h"
#include "res/resource.h"

namespace {

// Thrown by Fail() to unwind the exchange list; only UpdateData catches it.
struct ExchangeStopped {};

}  // namespace

CDataExchange::CDataExchange(DialogFields& dialog, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlg(&dialog) {}

// The field is checked before it is recorded. A missing field therefore leaves the last control
// unchanged, and its exception reaches UpdateData's catch-all rather than the refusal path.
int CDataExchange::PrepareEditCtrl(int controlId) {
    if (!m_pDlg->hasField(controlId)) throw CNotSupportedException(controlId);
    m_idLastControl = controlId;
    m_bEditLastControl = true;
    return controlId;
}

// Focus moves only when taking and only when some step has already prepared a field; showing never
// moves focus.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) m_pDlg->focusAndSelectField(*m_idLastControl);
    throw ExchangeStopped{};
}

// The inner braces end the help context's scope when the box returns, before Fail throws.
void CDataExchange::FailWithMessage(const std::string& text, unsigned stringId) {
    {
        // The help key asks for this message's topic only while its box is open.
        ScopedHelpPromptContext context(helpPromptContextFor(stringId));
        m_pDlg->showValidationMessage(text, stringId);
    }
    Fail();
}

// Steps that finished before a refusal or failure have already written into the state. The message
// is shown after the catch block ends, because AfxCurrentExceptionMessage must be called while the
// exception is still being handled.
bool CDataExchangeHost::UpdateData(bool bSaveAndValidate) {
    std::string failure;
    try {
        CDataExchange dx(*this, bSaveAndValidate);
        DoDataExchange(&dx);
        return true;
    } catch (const ExchangeStopped&) {
        return false;  // the refusal has been shown already
    } catch (...) {
        failure = AfxCurrentExceptionMessage().text;
    }
    // These reports carry no string id, so the help-prompt context stays as it is.
    showValidationMessage(failure, std::nullopt);
    return false;
}

void DDX_Text(CDataExchange* pDX, int controlId, std::string& value) {
    pDX->PrepareEditCtrl(controlId);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlg->getFieldText(controlId, std::nullopt);
    else
        pDX->m_pDlg->setFieldText(controlId, value);
}

namespace {

// Take direction of the number kinds: the first 31 characters through the rule.
std::string numberFieldText(CDataExchange* pDX, int controlId) {
    return pDX->m_pDlg->getFieldText(controlId, kNumberTextLimit);
}

// FailWithMessage always throws, so no assignment after a refuse call runs and the value keeps its
// old number.
[[noreturn]] void refuse(CDataExchange* pDX, unsigned stringId) {
    pDX->FailWithMessage(AfxLoadString(stringId), stringId);
}

}  // namespace

// For example, "300" parses but is above 255, so it gets the byte message. An empty or non-numeric
// text gets the same message.
void DDX_Text(CDataExchange* pDX, int controlId, std::uint8_t& value) {
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlg->setFieldText(controlId, formatUnsignedNumber(value));
        return;
    }
    const auto number = parseUnsignedNumber(numberFieldText(pDX, controlId));
    if (!number || *number > 255) refuse(pDX, AFX_IDP_PARSE_BYTE);
    value = static_cast<std::uint8_t>(*number);
}

void DDX_Text(CDataExchange* pDX, int controlId, std::uint32_t& value) {
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlg->setFieldText(controlId, formatUnsignedNumber(value));
        return;
    }
    const auto number = parseUnsignedNumber(numberFieldText(pDX, controlId));
    if (!number) refuse(pDX, AFX_IDP_PARSE_UINT);
    value = *number;
}

void DDX_Text(CDataExchange* pDX, int controlId, std::int32_t& value) {
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlg->setFieldText(controlId, formatSignedNumber(value));
        return;
    }
    const auto number = parseSignedNumber(numberFieldText(pDX, controlId));
    if (!number) refuse(pDX, AFX_IDP_PARSE_INT);
    value = *number;
}

// Counts bytes and compares them signed. A 41-byte value against maxChars 40 is refused, and the
// throw then skips setting the input limit. In the show direction, the limit is applied whenever
// the last prepared field is a text field.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
    if (pDX->m_bSaveAndValidate && static_cast<long long>(value.size()) > maxChars) {
        const std::string text = AfxFormatString1(AFX_IDP_PARSE_STRING_SIZE, formatSignedNumber(maxChars));
        pDX->FailWithMessage(text, AFX_IDP_PARSE_STRING_SIZE);
    }
    if (pDX->m_bEditLastControl && pDX->m_idLastControl) pDX->m_pDlg->limitFieldText(*pDX->m_idLastControl, maxChars);
}
