// SPDX-License-Identifier: MIT
// Open under the fault sweep: the file is never changed; the state and window end as
// the command's table says for abort, a file error after the file is open, or success.
#pragma once

#include "FaultSweep.h"

// Fault-sweep scenario for Open: prepare writes the given bytes to record.cfg and queues that path
// as the dialog's answer, run calls OnOpen, and check judges the result by its outcome.
class OpenScenario : public Scenario {
public:
    explicit OpenScenario(Bytes contents, const char* name) : m_contents(std::move(contents)), m_name(name) {}
    const char* name() const override { return m_name; }

    void prepare(const TempFolder& folder, FakeEditorWindow& window) override {
        m_path = folder.path("record.cfg");
        writeBytes(m_path, m_contents);
        window.answers = {m_path};
    }
    void run(EditorState& state, FakeEditorWindow& window) override { OnOpen(state, window); }

    // The length is measured when the file is opened; reading and closing come after.
    bool mustRaise(const Fault& f, const FaultySystemCalls& dryRun) const override {
        // Only reads and the last close counted in the dry run must raise. For example, with two
        // closes counted, a fault on close nth 2 must throw, while one on nth 1 need not.
        return f.call == Call::read || (f.call == Call::close && f.nth == dryRun.count(Call::close));
    }

    void check(const Ending& run, const Fault& f, const FaultySystemCalls&, const EditorState& before,
               const EditorState& state, const FakeEditorWindow::Fields& fieldsBefore, const FakeEditorWindow& window,
               const TempFolder& folder) const override {
        EXPECT_EQ(readBytes(m_path), m_contents) << "Open changed the file";
        // After any fault the folder must hold only the prepared file, with nothing else left
        // beside it.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"record.cfg"});
        // Only a file of exactly kSize bytes is decoded; the 53-byte case takes the length-error
        // path even without a fault.
        const bool isRecord = m_contents.size() == ConfigRecord::kSize;
        switch (run.outcome) {
        case Outcome::abort:
            EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showMessage(abort!)"}));
            expectSameState(state, before);
            EXPECT_EQ(window.fields, fieldsBefore);
            break;
        case Outcome::fileError: {
            // The cause is the mapping's cause for the injected errno, so an unlisted errno
            // expects the generic cause.
            EXPECT_EQ(run.error->GetCause(), CFileException::ErrnoToCause(f.osError));
            EXPECT_EQ(run.error->GetOsError(), f.osError);
            // Length, read and close errors name no file.
            EXPECT_EQ(run.error->what(), CFileException::CauseText(CFileException::ErrnoToCause(f.osError), ""));
            EXPECT_EQ(state.m_inputPath, m_path);
            EXPECT_EQ(state.m_values, before.m_values);
            // The length was taken if m_fileLength equals the file's size. The Bench starts it at
            // 9, which matches neither case's size.
            const bool lengthKnown = state.m_fileLength == static_cast<std::int32_t>(m_contents.size());
            EXPECT_TRUE(state.m_fileLength == before.m_fileLength || lengthKnown);
            const Bytes record(state.m_record.begin(), state.m_record.end());
            const Bytes recordBefore(before.m_record.begin(), before.m_record.end());
            EXPECT_TRUE(record == recordBefore || (isRecord && record == m_contents))
                << "m_record holds neither its old bytes nor the file's";
            // A wrong length is reported once the length query has worked.
            std::vector<std::string> expected = {"chooseFile(open)", "showState"};
            // A file error before the length is known leaves only the show; for the 53-byte file,
            // a known length means the length message came first.
            if (!isRecord && lengthKnown) expected.push_back("showMessage(Length Error!)");
            EXPECT_EQ(window.calls, expected);
            expectFieldsShow(window, state);
            break;
        }
        case Outcome::success:
            EXPECT_EQ(state.m_inputPath, m_path);
            EXPECT_EQ(state.m_fileLength, static_cast<std::int32_t>(m_contents.size()));
            if (isRecord) {
                EXPECT_EQ(state.m_values, valuesInFile());
                EXPECT_EQ(Bytes(state.m_record.begin(), state.m_record.end()), plainBytes(m_contents));
                EXPECT_EQ(window.calls, (std::vector<std::string>{"chooseFile(open)", "showState", "showState"}));
            } else {
                // Without a fault the 53-byte file ends as a length error, which counts as success
                // here because nothing was thrown and no abort was shown.
                EXPECT_EQ(state.m_values, before.m_values);
                EXPECT_EQ(window.calls,
                          (std::vector<std::string>{"chooseFile(open)", "showState", "showMessage(Length Error!)"}));
            }
            expectFieldsShow(window, state);
            break;
        }
    }

private:
    Bytes m_contents;
    const char* m_name;
    std::string m_path;
};
