// SPDX-License-Identifier: MIT
// The entry of every test process with windows: a private home, the process's one
// QApplication on the offscreen platform, then the tests, checked for descriptors they
// leave open.
#include <QApplication>

#include <gtest/gtest.h>

#include "support/DescriptorHygiene.h"
#include "support/PrivateHome.h"

int main(int argc, char** argv) {
    const PrivateHome home;  // first: Qt takes its settings folders from these on first use
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    addDescriptorHygieneCheck();
    return RUN_ALL_TESTS();
}
