// SPDX-License-Identifier: MIT
// brevant-cfg standing in a folder deeper than PATH_MAX: relative names work for every
// command; a name of PATH_MAX bytes or more works for none, each saying why.
#include <limits.h>

#include "CfgRun.h"
#include "support/TempFolder.h"

namespace {

const std::string kLongFolder(200, 'd');
constexpr int kDepth = 25;

class CfgDeepFolder : public CfgTest {
protected:
    void SetUp() override {
        CfgTest::SetUp();
        m_deep = makeDeepFolder(dir_.string(), kLongFolder, kDepth);
        ASSERT_GE(m_deep, 0);
        m_deepName = dir_.string();
        for (int i = 0; i < kDepth; ++i) m_deepName += "/" + kLongFolder;
        ASSERT_GE(m_deepName.size(), std::size_t{PATH_MAX});
    }
    void TearDown() override {
        if (m_deep >= 0) ::close(m_deep);
        const int top = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeBelow(top);  // before the fixture walks the folder by full names
        ::close(top);
        CfgTest::TearDown();
    }
    CfgResult runThere(const std::vector<std::string>& args, const std::string& input = "") {
        ProcessSetup setup;
        setup.folderFd = m_deep;
        setup.input = input;
        return runProcess(args, setup);
    }

    int m_deep = -1;
    std::string m_deepName;  // the deep folder's absolute name
};

TEST_F(CfgDeepFolder, RelativeNamesWorkForEveryCommand) {
    EXPECT_EQ(runThere({"new", "y.cfg", "--title", "deep"}).status, 0);
    EXPECT_EQ(runThere({"set", "y.cfg", "--style", "3"}).status, 0);
    const CfgResult applied = runThere({"apply", "-"}, "{\"file\":\"y.cfg\",\"hwType\":4}\n");
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, "y.cfg: updated\n");
    const CfgResult verified = runThere({"verify", "y.cfg"});
    EXPECT_EQ(verified.status, 0) << verified.err;
    EXPECT_EQ(verified.out, "y.cfg: ok\n");
    const CfgResult shown = runThere({"show", "y.cfg"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("Title Name: deep\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("HW Type: 4\nStyle: 3\n"), std::string::npos) << shown.out;
}

// The kernel opens no such name for reading; writing one by walking it a name at a time
// would make a file that no other command can read.
TEST_F(CfgDeepFolder, NameOfPathMaxBytesWorksForNoCommand) {
    const std::string name = m_deepName + "/z.cfg";
    const std::string why = ": name too long: at most 4095 bytes; name it from a folder nearer to it\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // on standard output (verify) and standard error
    };
    const std::vector<Case> cases = {
        {{"new", name}, 73, "brevant-cfg: " + name + ": cannot be created" + why},
        {{"new", "--force", name}, 73, "brevant-cfg: " + name + ": cannot be created" + why},
        {{"verify", name}, 66, name + ": cannot be opened" + why},
        {{"set", name, "--style", "1"}, 66, "brevant-cfg: " + name + ": cannot be opened" + why},
        {{"show", name}, 66, "brevant-cfg: " + name + ": cannot be opened" + why},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CfgResult r = runThere(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out + r.err, c.said);
    }
    const CfgResult applied = runThere({"apply", "-"}, "{\"file\":\"" + name + "\",\"style\":1}\n");
    EXPECT_EQ(applied.status, 66);
    EXPECT_EQ(applied.err, "brevant-cfg: line 1: " + name + ": cannot be opened" + why);
    EXPECT_NE(::faccessat(m_deep, "z.cfg", F_OK, 0), 0) << "a file was made that no command reads";
}

}  // namespace
