// SPDX-License-Identifier: MIT
// The private home every test process runs in, and the object that makes it.
#include "support/PrivateHome.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// nullopt for an unset variable, so a comparison can tell unset from set to an empty string.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// lstat, so a symlink to a folder fails; all of 07777 must equal 0700, so extra set-id or sticky
// bits fail too; the owner must be the real uid.
bool isPrivateFolder(const std::string& path) {
    struct ::stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 07777) == 0700 &&
           info.st_uid == ::getuid();
}

// Every variable names a private folder below `root`.
void expectEveryFolderBelow(const std::string& root) {
    for (const char* name : PrivateHome::kVariables) {
        const std::optional<std::string> value = variable(name);
        ASSERT_TRUE(value) << name;
        // The prefix test includes the slash, so a sibling such as "brevant-home-abc2" does not
        // pass for the root "brevant-home-abc".
        EXPECT_EQ(value->rfind(root + "/", 0), 0u) << name << "=" << *value;
        EXPECT_TRUE(isPrivateFolder(*value)) << name << "=" << *value;
    }
}

TEST(PrivateHome, TheTestProcessRunsInOneOutsideTheUsersHome) {
    const std::optional<std::string> home = variable("HOME");
    ASSERT_TRUE(home);
    // HOME is root + "/home", so its parent is the root, whose name comes from the
    // "brevant-home-XXXXXX" pattern.
    const std::string root = std::filesystem::path(*home).parent_path().string();
    EXPECT_EQ(std::filesystem::path(root).filename().string().rfind("brevant-home-", 0), 0u) << root;
    expectEveryFolderBelow(root);
    if (const passwd* user = ::getpwuid(::getuid())) {
        EXPECT_NE(*home, user->pw_dir);
    }
}

TEST(PrivateHome, RestoresTheVariablesAndRemovesEverythingInIt) {
    const std::optional<std::string> stateWas = variable("XDG_STATE_HOME");
    ::unsetenv("XDG_STATE_HOME");  // one that was not set must be unset again afterwards
    const std::optional<std::string> homeWas = variable("HOME");
    std::string root;
    {
        // A nested home saves the outer home's values, so HOME must come back to the outer value,
        // not to the user's.
        const PrivateHome inner;
        root = inner.root();
        expectEveryFolderBelow(root);
        // A file written inside means the removal has to take a non-empty tree.
        std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/written.conf") << "x\n";
    }
    EXPECT_FALSE(std::filesystem::exists(root)) << root;
    EXPECT_EQ(variable("HOME"), homeWas);
    EXPECT_EQ(variable("XDG_STATE_HOME"), std::nullopt);
    // Puts back the outer value so the tests that follow still run in the outer home.
    if (stateWas) ::setenv("XDG_STATE_HOME", stateWas->c_str(), 1);
}

}  // namespace
