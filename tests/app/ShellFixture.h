// SPDX-License-Identifier: MIT
// The program's application object with an editor dialog as its main window, the program
// named "Brevant", help starts recorded instead of run; helpers for the About box.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win/AppHelp.h"
#include "win/HelpKey.h"
#include "app/CConfigEditorApp.h"
#include "editor/CConfigEditorDlg.h"
#include "win/DialogWindow.h"
#include "win/HelpLauncher.h"
#include "support/qt/ModalTestSupport.h"
#include "core/ManualPath.h"
#include "win/ModalFocus.h"
#include "core/ModuleNames.h"
#include "support/qt/OpenMenu.h"
#include "win/SystemMenu.h"
#include "res/resource.h"

// Records what the help key asks for; answers `starts`.
class RecordingLauncher : public HelpLauncher {
public:
    bool starts = true;
    std::vector<std::uint32_t> topics;
    std::vector<std::string> files;
    bool launch(const std::string& manual, std::uint32_t topic, std::function<void()>) override {
        files.push_back(manual);
        topics.push_back(topic);
        return starts;
    }
};

// The framework dialog window with this template in front, or nullptr.
inline DialogWindow* modalDialog(int templateId) {
    auto* w = dynamic_cast<DialogWindow*>(QApplication::activeModalWidget());
    return w && w->isVisible() && w->dialog().GetTemplateId() == templateId ? w : nullptr;
}

// Arms a poll for the next About box; `handle` gets its window and must end it. Deleting
// the returned poll disarms it.
inline QPointer<QTimer> handleNextAboutBox(std::function<void(DialogWindow&)> handle) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, handle] {
        DialogWindow* about = modalDialog(IDD_ABOUT);
        if (!about) return;
        poll->stop();
        poll->deleteLater();
        handle(*about);
    });
    poll->start();
    return poll;
}

// The texts of a menu's items, "-" for a separator.
inline QStringList menuTexts(const CMenu& menu) {
    QStringList texts;
    for (const CMenu::Item& item : menu.items())
        texts << (item.flags & MF_SEPARATOR ? QStringLiteral("-") : QString::fromStdString(item.text));
    return texts;
}

class ShellFixture : public ::testing::Test {
protected:
    static constexpr const char* kManual = "/opt/brevant/share/brevant/manual/index.html";

    void SetUp() override {
        AfxSetAppName("Brevant");
        AfxSetManualPath(kManual);
        // As the framework's entry does.
        installMessageBoxHelpKey();
        installModalFocusKeeper();
        app.m_pMainWnd = &dlg;
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        closeAllTopLevels();
    }
    QWidget* window() const { return dlg.GetSafeHwnd(); }

    RecordingLauncher launcher;
    Seam<HelpLauncher>::Override launcherInForce{helpLauncherSeam(), launcher};
    CConfigEditorApp app;
    CConfigEditorDlg dlg;
};
