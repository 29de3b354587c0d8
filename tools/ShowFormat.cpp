// SPDX-License-Identifier: MIT
#include "tools/ShowFormat.h"

#include <string>

#include "res/FieldLabels.h"
#include "core/NumberRule.h"
#include "tools/TitleText.h"

void writeValueLines(std::ostream& out, const ConfigValues& v) {
    auto line = [&out](int controlId, const std::string& text) {
        out << fieldLabel(controlId) << ": " << text << '\n';
    };
    line(IDC_TITLE_NAME, titleForTerminal(v.titleName));
    line(IDC_CUSTOMER_ID, formatUnsignedNumber(v.customerId));
    line(IDC_KEY_ADDR, formatUnsignedNumber(v.keyAddr));
    line(IDC_HW_TYPE, formatUnsignedNumber(v.hwType));
    line(IDC_STYLE, formatUnsignedNumber(v.style));
    line(IDC_JPEG_ADDR, formatSignedNumber(v.jpegAddr));
}
