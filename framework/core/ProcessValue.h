// SPDX-License-Identifier: MIT
// A value the whole process shares, set at start-up or for a while and read anywhere: the
// program's name, the manual's path, the help contexts. One thread runs the user interface,
// so a plain value suffices.
#pragma once

#include <utility>

template <class T>
class ProcessValue {
public:
    const T& get() const { return m_value; }
    void set(T value) { m_value = std::move(value); }

    // Sets the value while it lives and puts the earlier one back afterwards, also when the
    // scope is left by an exception.
    class Scoped {
    public:
        Scoped(ProcessValue& value, T during)
            : m_value(value), m_previous(std::exchange(value.m_value, std::move(during))) {}
        ~Scoped() { m_value.m_value = std::move(m_previous); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        ProcessValue& m_value;
        T m_previous;
    };

private:
    T m_value{};
};
