// SPDX-License-Identifier: MIT
#include "win/HelpLauncher.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "core/HelpTopic.h"

bool DesktopHelpLauncher::launch(const std::string& manualPath, std::uint32_t topic) {
    // Paths are file-system bytes; the URL carries them percent-encoded.
    QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(manualPath)));
    url.setFragment(QString::fromStdString(helpTopicAnchor(topic)));
    return QProcess::startDetached(m_opener, {url.toString(QUrl::FullyEncoded)});
}

Seam<HelpLauncher>& helpLauncherSeam() {
    static DesktopHelpLauncher desktopLauncher;
    static Seam<HelpLauncher> seam(desktopLauncher);
    return seam;
}
