// SPDX-License-Identifier: MIT
// The window tests' main: Qt runs offscreen, and what Qt writes for the user (the file
// dialog's settings) lands in the process's private home.
#include <QFileDialog>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(QtTestMain, TheApplicationRunsOffscreen) { EXPECT_EQ(QGuiApplication::platformName(), "offscreen"); }

TEST(QtTestMain, FileDialogSettingsLandInThePrivateHome) {
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString(), config);
    {
        QFileDialog dialog(nullptr, "Open", QString::fromStdString(config));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }  // saves its settings as it goes
    EXPECT_TRUE(std::filesystem::exists(config + "/QtProject.conf"));
    EXPECT_EQ(QSettings(QSettings::UserScope, "QtProject").fileName().toStdString(), config + "/QtProject.conf");
}

}  // namespace
