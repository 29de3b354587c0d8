// SPDX-License-Identifier: MIT
// Starting the help viewer. The program's launcher hands the manual, at the topic's section,
// to the desktop's opener, which shows it in the user's web browser; tests replace it to
// record what F1 asks for.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "core/Seam.h"

class HelpLauncher {
public:
    virtual ~HelpLauncher() = default;
    // Starts the viewer on the manual `manualPath` at `topic`'s section; false when it could
    // not be started. Whether the file exists is the viewer's business, not the launcher's.
    virtual bool launch(const std::string& manualPath, std::uint32_t topic) = 0;
};

// Runs the desktop's opener (xdg-open) as a detached process on the manual's file: URL with
// the topic's section as its fragment ("file:///usr/share/brevant/manual/index.html#topic-20066").
class DesktopHelpLauncher : public HelpLauncher {
public:
    explicit DesktopHelpLauncher(QString opener = QStringLiteral("xdg-open")) : m_opener(std::move(opener)) {}
    bool launch(const std::string& manualPath, std::uint32_t topic) override;

private:
    QString m_opener;
};

// The launcher F1 uses: a DesktopHelpLauncher unless a test holds an override.
Seam<HelpLauncher>& helpLauncherSeam();
