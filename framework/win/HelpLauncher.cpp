// SPDX-License-Identifier: MIT
#include "win/HelpLauncher.h"

#include <QByteArray>
#include <QString>

#include "core/HelpTopic.h"
#include "win/WatchedProcess.h"

bool DesktopHelpLauncher::launch(const std::string& manualPath, std::uint32_t topic,
                                 std::function<void()> failedLater) {
    // Paths are file-system bytes, not always UTF-8; the URL carries each of them exactly,
    // percent-encoded.
    const QByteArray page = QByteArray::fromStdString(helpTopicPage(manualPath, topic));
    // Percent-encoding with "/" excluded leaves slashes as they are and escapes every other
    // reserved or non-ASCII byte, so the text is pure ASCII.
    const QString url = QStringLiteral("file://") + QString::fromLatin1(page.toPercentEncoding("/"));
    // Only a nonzero status seen within the verdict time calls failedLater; a clean exit or an
    // opener still running after that time reports nothing.
    return startWatchedProcess(m_opener, {url}, m_verdictWithin, [failedLater = std::move(failedLater)](int status) {
        if (status != 0 && failedLater) failedLater();
    });
}

Seam<HelpLauncher>& helpLauncherSeam() {
    static DesktopHelpLauncher desktopLauncher;
    static Seam<HelpLauncher> seam(desktopLauncher);
    return seam;
}
