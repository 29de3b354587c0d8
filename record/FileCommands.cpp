// SPDX-License-Identifier: MIT
#include "record/FileCommands.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/File.h"
#include "record/RecordFileReader.h"

namespace {

// Open's steps between the file operations: the path is shown as soon as the file is open,
// and a wrong length is reported while the file is still open.
class OpenReader : public RecordFileReader {
public:
    OpenReader(EditorState& state, EditorWindow& window, const std::string& path)
        : m_state(state), m_window(window), m_path(path) {}

protected:
    void opened() override {
        m_state.m_inputPath = m_path;
        m_window.showState();
    }
    void measured(std::uint64_t length) override {
        m_state.m_fileLength =
            static_cast<std::int32_t>(std::min<std::uint64_t>(length, std::numeric_limits<std::int32_t>::max()));
    }
    bool wrongLength() override {
        m_window.showMessage(kLengthErrorMessage);
        return false;  // nothing of a wrong-sized file reaches the record or the values
    }

private:
    EditorState& m_state;
    EditorWindow& m_window;
    const std::string& m_path;
};

}  // namespace

void OnOpen(EditorState& state, EditorWindow& window) {
    const std::optional<std::string> path = window.chooseFile(false);
    if (!path) return;

    OpenReader reader(state, window, *path);
    switch (reader.read(*path, state.m_record, state.m_values).outcome) {
    case RecordFileReader::Outcome::NotOpened: window.showMessage(kAbortMessage); break;
    case RecordFileReader::Outcome::WrongLength: break;  // reported while the file was open
    case RecordFileReader::Outcome::ChecksumMismatch: window.showMessage(kCheckDataErrorMessage); break;
    case RecordFileReader::Outcome::Ok: window.showState(); break;
    }
}

void OnSaveAs(EditorState& state, EditorWindow& window) {
    window.takeState();  // a refused field was reported; save what was taken
    const std::optional<std::string> path = window.chooseFile(true);
    if (!path) return;

    encodeRecord(state.m_values, state.m_record);
    state.m_outputPath = *path;

    CFile file;
    if (!file.Open(path->c_str(), CFile::modeCreate | CFile::modeWrite)) {
        file.Abort();
        window.showMessage(kAbortMessage);
        return;
    }
    file.Write(state.m_record.data(), ConfigRecord::kSize);
    state.m_outputPath = *path;
    window.showState();
    file.Close();
}
