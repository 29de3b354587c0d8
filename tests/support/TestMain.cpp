// SPDX-License-Identifier: MIT
// The entry of every test process without windows: a private home, then the tests,
// checked for descriptors they leave open.
#include <gtest/gtest.h>

#include "support/DescriptorHygiene.h"
#include "support/PrivateHome.h"

int main(int argc, char** argv) {
    const PrivateHome home;  // first, before anything reads HOME or the XDG folders
    ::testing::InitGoogleTest(&argc, argv);
    addDescriptorHygieneCheck();
    return RUN_ALL_TESTS();
}
