// SPDX-License-Identifier: MIT
// One string of the table replaced for a scope, through the string table's seam: the
// other ids load as before, and the string in force before comes back afterwards.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/StringTable.h"

class ScopedStringOverride : public StringSource {
public:
    // nullopt: the string is missing; it loads empty, as a missing string of the table does.
    ScopedStringOverride(unsigned id, std::optional<std::string> text)
        : m_id(id),
          m_text(std::move(text).value_or(std::string())),
          m_below(stringTableSeam().get()),
          m_override(stringTableSeam(), *this) {}

    std::string load(unsigned id) const override { return id == m_id ? m_text : m_below.load(id); }

private:
    unsigned m_id;
    std::string m_text;
    const StringSource& m_below;
    Seam<StringSource>::Override m_override;
};
