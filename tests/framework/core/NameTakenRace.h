// SPDX-License-Identifier: MIT
// A new file (modeCreateNew) whose name another program takes while it is written: Close
// refuses with EEXIST, the other writer's file stays, and no temporary file is left.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/File.h"
#include "support/TempFolder.h"

inline void expectANameTakenWhileWritingStaysTheOtherWriters(const TempFolder& folder) {
    const std::string path = folder.path("race.cfg");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeCreateNew));
    file.Write("abc", 3);
    writeBytes(path, std::vector<std::uint8_t>(9, 0x33));  // another program creates the name meanwhile
    try {
        file.Close();
        ADD_FAILURE() << "Close replaced a file that appeared meanwhile";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetOsError(), EEXIST);
    }
    EXPECT_EQ(readBytes(path), std::vector<std::uint8_t>(9, 0x33));
    std::vector<std::string> names = folder.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>{"race.cfg"}) << "a temporary file stayed";
}
