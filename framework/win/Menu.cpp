// SPDX-License-Identifier: MIT
#include "win/Menu.h"

bool CMenu::AppendMenu(unsigned flags, unsigned id, const std::string& text) {
    // A separator keeps id 0 and no text, whatever was passed.
    m_items.push_back({flags, flags & MF_SEPARATOR ? 0u : id, flags & MF_SEPARATOR ? std::string() : text});
    return true;
}
