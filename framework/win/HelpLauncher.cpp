#include "HelpLauncher.h"

#include <QProcess>
#include <QStringList>

bool DesktopHelpLauncher::launch(const std::string& helpFile, std::uint32_t /*topic*/) {
    // Paths are file-system bytes; Qt hands them back to the system unchanged.
    return QProcess::startDetached(m_opener, {QString::fromLocal8Bit(helpFile)});
}

Seam<HelpLauncher>& helpLauncherSeam() {
    static DesktopHelpLauncher desktopLauncher;
    static Seam<HelpLauncher> seam(desktopLauncher);
    return seam;
}
