// SPDX-License-Identifier: MIT
// Shared set-up of the command tests: a temporary folder, an editor state with
// known values shown in a fake window, and a check that no descriptor stays open.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "record/ConfigRecord.h"
#include "record/EditorState.h"
#include "support/FakeEditorWindow.h"
#include "record/FileCommands.h"
#include "support/TempFolder.h"
#include "support/ValuesPrinter.h"

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

// Each field here differs from the same field in valuesInFile and typedValues, so a test can tell
// which of the three sets the state or the window ended up with.
inline ConfigValues valuesBefore() {
    ConfigValues v;
    v.titleName = "earlier";
    v.hwType = 4;
    v.keyAddr = 0xABCDEF;
    v.style = 5;
    v.customerId = 777;
    v.jpegAddr = -300;
    return v;
}

// Values near their types' limits: a title byte above 0x7F, hwType above 127, keyAddr above the
// largest int32, and the lowest int32, which is written as -2147483647 - 1 because the literal
// 2147483648 does not fit in an int.
inline ConfigValues valuesInFile() {
    ConfigValues v;
    v.titleName = "from file \xE9";
    v.hwType = 200;
    v.keyAddr = 4000000000u;
    v.style = 17;
    v.customerId = 42;
    v.jpegAddr = -2147483647 - 1;
    return v;
}

// The form encodeRecord writes, which is the form a file holds; the vector is sized to
// ConfigRecord::kSize so the RecordBytes view covers the whole buffer.
inline std::vector<std::uint8_t> storedBytes(const ConfigValues& values) {
    std::vector<std::uint8_t> bytes(ConfigRecord::kSize);
    encodeRecord(values, RecordBytes(bytes.data(), ConfigRecord::kSize));
    return bytes;
}

// Taken by value, so the caller's vector is unchanged; invertBytes flips every byte, turning
// stored bytes into the plain form that decodeRecord leaves behind.
inline std::vector<std::uint8_t> plainBytes(std::vector<std::uint8_t> stored) {
    invertBytes(stored.data(), static_cast<int>(stored.size()));
    return stored;
}

// Compares only these five members of the state; the window is checked separately.
inline void expectSameState(const EditorState& actual, const EditorState& expected) {
    EXPECT_EQ(actual.m_record, expected.m_record);
    EXPECT_EQ(actual.m_fileLength, expected.m_fileLength);
    EXPECT_EQ(actual.m_inputPath, expected.m_inputPath);
    EXPECT_EQ(actual.m_outputPath, expected.m_outputPath);
    EXPECT_EQ(actual.m_values, expected.m_values);
}

class CommandTest : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so the window is constructed on a
    // state that does not yet hold these values; the showState call in SetUp is what puts them on
    // screen.
    CommandTest() {
        state.m_record.fill(0x3C);
        state.m_fileLength = 9;
        state.m_inputPath = "/earlier/input.cfg";
        state.m_outputPath = "/earlier/output.cfg";
        state.m_values = valuesBefore();
    }

    void SetUp() override {
        // Clearing the log after showState leaves only the command's own calls in it, which is
        // what kSaved and kAborted describe.
        window.showState();  // the window shows the state before the command
        window.calls.clear();
        // Counted after set-up, so the check in TearDown measures only what the test body opened
        // and left open.
        m_descriptors = openDescriptorCount();
    }

    void TearDown() override { EXPECT_EQ(openDescriptorCount(), m_descriptors) << "a descriptor stayed open"; }

    std::vector<std::uint8_t> recordBuffer() const { return {state.m_record.begin(), state.m_record.end()}; }

    TempFolder folder;
    EditorState state;
    // Declared after state: members are built in declaration order, so state exists before the
    // window takes a reference to it.
    FakeEditorWindow window{state};

private:
    int m_descriptors = 0;
};

// Save as: the window shows typed values that differ from the state.
inline ConfigValues typedValues() {
    ConfigValues v;
    v.titleName = "typed title";
    v.hwType = 9;
    v.keyAddr = 65536;
    v.style = 1;
    v.customerId = 1000;
    v.jpegAddr = -2;
    return v;
}

// The expected call logs: both begin by taking the state and asking for a save file, then either
// show the new state or show the abort message.
inline const Calls kSaved = {"takeState", "chooseFile(save)", "showState"};
inline const Calls kAborted = {"takeState", "chooseFile(save)", "showMessage(abort!)"};

class SaveAsCommand : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // A known umask makes the modes of newly created files predictable; umask returns the
        // previous mask, which TearDown puts back.
        m_umask = ::umask(022);
        const ConfigValues v = typedValues();
        window.fields["titleName"] = v.titleName;
        // The number fields hold the text form of typedValues, so reading the window back should
        // give exactly those values.
        window.fields["hwType"] = "9";
        window.fields["keyAddr"] = "65536";
        window.fields["style"] = "1";
        window.fields["customerId"] = "1000";
        window.fields["jpegAddr"] = "-2";
        window.fields["output"] = "/typed/output.cfg";
    }
    void TearDown() override {
        ::umask(m_umask);
        CommandTest::TearDown();
    }

    // The folder holds exactly these names: no temporary file is left behind.
    void expectFolderHolds(std::vector<std::string> names) {
        std::vector<std::string> actual = folder.names();
        // Both lists are sorted, so the order in which folder.names lists its entries does not
        // matter.
        std::sort(actual.begin(), actual.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(actual, names);
    }

    // An existing file that must survive a failed save whole.
    std::string oldFile(const std::string& name, mode_t mode = 0640) {
        const std::string path = folder.path(name);
        writeBytes(path, m_oldBytes);
        ::chmod(path.c_str(), mode);
        return path;
    }
    void expectOldFile(const std::string& path, mode_t mode = 0640) {
        EXPECT_EQ(readBytes(path), m_oldBytes);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits that st_mode also carries.
        EXPECT_EQ(modeOf(path) & 07777, mode);
    }

    // 100 bytes of 0x11, a length no record has, so these contents cannot be mistaken for anything
    // a save writes.
    Bytes m_oldBytes = Bytes(100, 0x11);

private:
    mode_t m_umask = 0;
};
