// SPDX-License-Identifier: MIT
// A seam: a service the program reaches through one slot, so that a test can put its own
// implementation in force for a scope. The program calls get(); a test holds an Override.
#pragma once

template <class Interface>
class Seam {
public:
    explicit Seam(Interface& production) : m_production(production) {}
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    Interface& get() const { return m_current ? *m_current : m_production; }

    // Puts `replacement` in force while it lives, then restores what was in force before.
    class Override {
    public:
        Override(Seam& seam, Interface& replacement) : m_seam(seam), m_previous(seam.m_current) {
            seam.m_current = &replacement;
        }
        ~Override() { m_seam.m_current = m_previous; }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Seam& m_seam;
        Interface* m_previous;
    };

private:
    Interface& m_production;
    Interface* m_current = nullptr;
};
