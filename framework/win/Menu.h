// SPDX-License-Identifier: MIT
// A menu as the framework sees it: its items, in order.
#pragma once

#include <string>
#include <vector>

enum : unsigned {
    MF_STRING = 0x0000,
    MF_SEPARATOR = 0x0800,
};

class CMenu {
public:
    struct Item {
        unsigned flags;
        unsigned id;
        std::string text;  // "&" marks the access key; "\t" starts the shortcut text
    };

    // Appends a separator (MF_SEPARATOR) or a text item (MF_STRING) with a command number.
    bool AppendMenu(unsigned flags, unsigned id = 0, const std::string& text = {});
    const std::vector<Item>& items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
