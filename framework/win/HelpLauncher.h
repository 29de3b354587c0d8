// SPDX-License-Identifier: MIT
// Starting the help viewer. The program's launcher hands the manual's page of the topic to the
// desktop's opener, which shows it in the user's web browser; tests replace it to record what
// F1 asks for.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Seam.h"

class HelpLauncher {
public:
    virtual ~HelpLauncher() = default;
    // Starts the viewer on the manual `manualPath` at `topic`'s section; false when it could
    // not be started. A viewer that fails once started (its opener gives up) is reported later
    // through `failedLater`, once, from the event loop. Whether the file exists is the viewer's
    // business, not the launcher's.
    virtual bool launch(const std::string& manualPath, std::uint32_t topic, std::function<void()> failedLater) = 0;
};

// Runs the desktop's opener (xdg-open) on the file: URL of the topic's page beside the manual
// ("file:///usr/share/brevant/manual/topic-20066.html", HelpTopic.h). The opener ends with an
// error when nothing can show the page (xdg-open: 3 when no program handles it, 4 when the
// program failed); an opener that runs on (xdg-open outside a desktop session waits for the
// browser it started) has shown the page by `verdictWithin`, and what it does afterwards no
// longer counts.
class DesktopHelpLauncher : public HelpLauncher {
public:
    static constexpr std::chrono::milliseconds kVerdictWithin{30000};

    explicit DesktopHelpLauncher(QString opener = QStringLiteral("xdg-open"),
                                 std::chrono::milliseconds verdictWithin = kVerdictWithin)
        : m_opener(std::move(opener)), m_verdictWithin(verdictWithin) {}
    bool launch(const std::string& manualPath, std::uint32_t topic, std::function<void()> failedLater) override;

private:
    QString m_opener;
    std::chrono::milliseconds m_verdictWithin;
};

// The launcher F1 uses: a DesktopHelpLauncher unless a test holds an override.
Seam<HelpLauncher>& helpLauncherSeam();
