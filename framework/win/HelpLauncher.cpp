// SPDX-License-Identifier: MIT
#include "win/HelpLauncher.h"

#include <QByteArray>
#include <QFile>
#include <QUrl>

#include "core/HelpTopic.h"
#include "win/WatchedProcess.h"

bool DesktopHelpLauncher::launch(const std::string& manualPath, std::uint32_t topic,
                                 std::function<void()> failedLater) {
    // Paths are file-system bytes; the URL carries them percent-encoded.
    const std::string page = helpTopicPage(manualPath, topic);
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(page)));
    return startWatchedProcess(m_opener, {url.toString(QUrl::FullyEncoded)}, m_verdictWithin,
                               [failedLater = std::move(failedLater)](int status) {
                                   if (status != 0 && failedLater) failedLater();
                               });
}

Seam<HelpLauncher>& helpLauncherSeam() {
    static DesktopHelpLauncher desktopLauncher;
    static Seam<HelpLauncher> seam(desktopLauncher);
    return seam;
}
