// SPDX-License-Identifier: MIT
#include "core/HelpTopic.h"

#include "res/resource.h"

#include <filesystem>
#include <system_error>

// A nonzero prompt context takes precedence, so an open message box's topic wins over the dialog
// behind it; only a zero context falls back to HID_BASE_RESOURCE plus the front dialog's id.
std::uint32_t helpTopicFor(std::uint32_t promptContext, int frontDialogId) {
    if (promptContext != 0) return promptContext;
    return HID_BASE_RESOURCE + static_cast<std::uint32_t>(frontDialogId);
}

std::string helpTopicAnchor(std::uint32_t topic) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // A do-while, so topic 0 still yields one digit ("topic-0"). Nibbles are taken lowest first
    // and prepended, e.g. 0x3f110 gives 0, 1, 1, f, 3, which reads back as "3f110".
    do {
        hex.insert(hex.begin(), kDigits[topic & 0xF]);
        topic >>= 4;
    } while (topic != 0);
    return "topic-" + hex;
}

std::string helpTopicPage(const std::string& manualPath, std::uint32_t topic) {
    const std::filesystem::path page =
        std::filesystem::path(manualPath).replace_filename(helpTopicAnchor(topic) + ".html");
    // replace_filename swaps index.html for the page in the same folder. The error_code overload
    // turns a missing or unreadable page into false instead of an exception, and the manual itself
    // is then returned.
    std::error_code ec;
    return std::filesystem::is_regular_file(page, ec) ? page.string() : manualPath;
}
