// SPDX-License-Identifier: MIT
// Fault injection through the file layer's seam: each system call that Open and Save as
// make fails in turn, with every errno the file-error mapping knows (and one it does not).
// Whatever the command then shows, EditorState and every file on disk must be as the
// commands promise, and no descriptor, lock or temporary file may be left behind.
#include <cerrno>
#include <memory>

#include "OpenFaultScenario.h"
#include "SaveAsFaultScenario.h"

namespace {

// Every errno the mapping gives a cause of its own, and one it leaves to the generic cause.
std::vector<int> mappedErrnos() {
    std::vector<int> result;
    for (int e = 1; e < 134; ++e)
        if (CFileException::ErrnoToCause(e) != CFileException::genericException) result.push_back(e);
    result.push_back(EFAULT);
    return result;
}

struct Bench {
    EditorState state;
    FakeEditorWindow window{state};
    TempFolder folder;

    explicit Bench(Scenario& scenario) : folder(scenario.medium()) {
        state.m_record.fill(0x3C);
        state.m_fileLength = 9;
        state.m_inputPath = "/earlier/input.cfg";
        state.m_outputPath = "/earlier/output.cfg";
        state.m_values = valuesBefore();
        window.showState();
        window.calls.clear();
        scenario.prepare(folder, window);
    }
};

Ending runUnder(Scenario& scenario, Bench& setup, FaultySystemCalls& calls) {
    ScopedSystemCalls scoped(calls);
    Ending run;
    try {
        scenario.run(setup.state, setup.window);
        const auto& c = setup.window.calls;
        if (std::find(c.begin(), c.end(), "showMessage(abort!)") != c.end()) run.outcome = Outcome::abort;
    } catch (const CFileException& e) {
        run.outcome = Outcome::fileError;
        run.error = e;
    }
    return run;
}

class FileCommandFault : public ::testing::TestWithParam<std::shared_ptr<Scenario>> {};

TEST_P(FileCommandFault, EveryFailingCallKeepsThePromises) {
    Scenario& scenario = *GetParam();
    FaultySystemCalls dryRun;
    scenario.configure(dryRun);
    {
        Bench setup(scenario);
        const Ending clean = runUnder(scenario, setup, dryRun);
        ASSERT_EQ(clean.outcome, Outcome::success) << "the scenario fails without a fault";
    }
    const std::vector<int> errnos = mappedErrnos();
    int faults = 0;
    for (Call call : kEveryCall) {
        for (int nth = 1; nth <= dryRun.count(call); ++nth) {
            for (int osError : errnos) {
                const Fault fault{call, nth, osError};
                SCOPED_TRACE(describe(fault));
                const int descriptors = openDescriptorCount();
                {
                    Bench setup(scenario);
                    const EditorState before = setup.state;
                    const FakeEditorWindow::Fields fieldsBefore = setup.window.fields;
                    FaultySystemCalls faulty;
                    scenario.configure(faulty);
                    faulty.failOn(call, osError, nth);
                    const Ending run = runUnder(scenario, setup, faulty);
                    ASSERT_TRUE(faulty.fired());
                    if (scenario.mustRaise(fault, dryRun)) {
                        EXPECT_EQ(run.outcome, Outcome::fileError);
                    }
                    scenario.check(run, fault, dryRun, before, setup.state, fieldsBefore, setup.window, setup.folder);
                    ++faults;
                }
                ASSERT_EQ(openDescriptorCount(), descriptors) << "a descriptor stayed open";
            }
        }
    }
    // Open and Save as each make several calls; the loop must have reached them all.
    EXPECT_GT(dryRun.count(Call::open) + dryRun.count(Call::openat), 0);
    EXPECT_GT(dryRun.count(Call::close), 0);
    // Open makes at least open, fstat, flock and close; Save as many more.
    EXPECT_GE(faults, 4 * static_cast<int>(errnos.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FileCommandFault,
    ::testing::Values(std::make_shared<OpenScenario>(storedBytes(valuesInFile()), "OpenRecord"),
                      std::make_shared<OpenScenario>(Bytes(53, 0xFF), "OpenWrongLength"),
                      std::make_shared<SaveAsScenario>(SavePath::newFile, "SaveAsNewFile"),
                      std::make_shared<SaveAsScenario>(SavePath::danglingLink, "SaveAsThroughDanglingLink"),
                      std::make_shared<SaveAsScenario>(SavePath::replace, "SaveAsReplacingFile"),
                      std::make_shared<SaveAsScenario>(SavePath::link, "SaveAsThroughLink"),
                      std::make_shared<SaveAsScenario>(SavePath::named, "SaveAsWithoutUnnamedFiles"),
                      std::make_shared<SaveAsScenario>(SavePath::noHardLinks, "SaveAsWithoutHardLinks"),
                      std::make_shared<SaveAsScenario>(SavePath::metadata, "SaveAsKeepingAclAndAttributes"),
                      std::make_shared<SaveAsScenario>(SavePath::hardLinks, "SaveAsInPlaceForHardLinks"),
                      std::make_shared<SaveAsScenario>(SavePath::refusedFolder, "SaveAsInPlaceInRefusingFolder"),
                      std::make_shared<SaveAsScenario>(SavePath::refusedRename, "SaveAsInPlaceAfterRefusedRename"),
                      std::make_shared<SaveAsScenario>(SavePath::bindMounted, "SaveAsInPlaceForBindMountedFile")),
    [](const auto& info) { return std::string(info.param->name()); });

}  // namespace
