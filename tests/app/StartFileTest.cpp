// SPDX-License-Identifier: MIT
// `Brevant FILE`: the application opens FILE once the editor is shown, with exactly Open's
// messages and outcomes, on real files (a record, wrong length, bad checksum, missing, a FIFO).
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "record/ConfigRecord.h"
#include "ShellFixture.h"
#include "support/TempFolder.h"
#include "support/WorkedExample.h"

namespace {

// The worked example encoded into a buffer of exactly ConfigRecord::kSize bytes, as a saved record
// file holds it.
std::vector<std::uint8_t> storedExample() {
    std::vector<std::uint8_t> bytes(ConfigRecord::kSize);
    encodeRecord(exampleValues(), RecordBytes(bytes.data(), ConfigRecord::kSize));
    return bytes;
}

// One start file: how it is made, how it is named on the command line, Open's expected message,
// whether the input field shows the path, and the title and Customer ID left in the editor.
struct FileCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // makes FILE in a fresh folder
    bool relative;                                      // given relative to the current folder
    std::optional<std::string> message;                 // Open's message, if any
    bool pathShown;
    const char* title;
    const char* customerId;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

// A valid record, then one byte short, then the low bit of the checksum byte flipped, then no
// file, then a named pipe. Every failure leaves the title empty and the Customer ID at "0", and
// only the first two failures keep the path shown.
const FileCase kFileCases[] = {
    {"Record", [](const std::string& p) { writeBytes(p, storedExample()); }, false, std::nullopt, true, "abc", "1000"},
    {"RecordGivenRelative", [](const std::string& p) { writeBytes(p, storedExample()); }, true, std::nullopt, true,
     "abc", "1000"},
    {"WrongLength",
     [](const std::string& p) {
         std::vector<std::uint8_t> bytes = storedExample();
         bytes.pop_back();
         writeBytes(p, bytes);
     },
     false, "Length Error!", true, "", "0"},
    {"BadChecksum",
     [](const std::string& p) {
         std::vector<std::uint8_t> bytes = storedExample();
         bytes[ConfigRecord::kChecksumOffset] ^= 0x01;
         writeBytes(p, bytes);
     },
     false, "check data error!", true, "", "0"},
    {"Missing", [](const std::string&) {}, false, "abort!", false, "", "0"},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false, "abort!", false, "", "0"},
};

// The editor's window while it is shown, found among the top-level windows.
DialogWindow* shownEditor() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<DialogWindow*>(w);
        if (d && d->isVisible() && d->dialog().GetTemplateId() == IDD_CONFIG_EDITOR) return d;
    }
    return nullptr;
}

// Runs in the test's folder for its lifetime.
class InFolder {
public:
    // The current folder is saved before the change and restored by the destructor, so it comes
    // back however the scope ends.
    explicit InFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

class StartFile : public testing::TestWithParam<FileCase> {};

TEST_P(StartFile, IsOpenedAsTheOpenCommandWouldOnceTheEditorIsShown) {
    const FileCase& c = GetParam();
    TempFolder folder;
    const std::string file = folder.path("record.cfg");
    c.make(file);
    AfxSetAppName("Brevant");
    RecordingBoxes boxes;
    // The chooser has no answers. Its requests must stay empty, which shows that no file dialog
    // was opened.
    ScriptedChooser noDialog({});
    CConfigEditorApp app;
    // The relative case passes only the bare name, resolved against the folder set by InFolder
    // while InitInstance runs. The input field must still show the full path.
    app.SetStartFile(c.relative ? std::string("record.cfg") : file);

    struct Seen {
        bool shownBeforeOpen = false;
        QWidget* editor = nullptr;
        std::string input, title, customerId;
    } seen;
    // At the moment Open's box shows, this records whether the editor was already visible.
    boxes.onShow = [&](const MessageBoxRequest&) { seen.shownBeforeOpen = shownEditor() != nullptr; };
    QTimer poll;
    poll.setInterval(5);
    // The editor is found by polling while InitInstance runs it. The poll waits for Open to
    // finish, reads the fields, then sends Escape to end the editor so that InitInstance returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        DialogWindow* editor = shownEditor();
        if (!editor) return;
        poll.stop();
        seen.editor = editor;
        auto text = [&](int id) {
            return qobject_cast<QLineEdit*>(editor->dialog().GetDlgItem(id))->text().toStdString();
        };
        // Open has run once it showed its message or the path.
        waitFor([&] { return !boxes.boxes.empty() || !text(IDC_INPUT_FILE).empty(); });
        // Pending events are handled so that the fields hold their final text before they are
        // read.
        QCoreApplication::processEvents();
        seen.input = text(IDC_INPUT_FILE);
        seen.title = text(IDC_TITLE_NAME);
        seen.customerId = text(IDC_CUSTOMER_ID);
        QTest::keyClick(editor->windowHandle(), Qt::Key_Escape);
    });
    poll.start();
    {
        // The folder changes only in the relative case and is restored before the checks below.
        std::optional<InFolder> inFolder;
        if (c.relative) inFolder.emplace(folder.path());
        EXPECT_FALSE(app.InitInstance());
    }

    ASSERT_NE(seen.editor, nullptr);
    EXPECT_TRUE(noDialog.requests.empty()) << "no file dialog: the command line chose the file";
    if (c.message) {
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, *c.message);
        EXPECT_EQ(boxes.boxes[0].caption, "Brevant");
        // The box must be owned by the editor window found by the poll.
        EXPECT_EQ(boxes.boxes[0].owner, seen.editor) << "over the editor";
        EXPECT_TRUE(seen.shownBeforeOpen) << "the editor was shown first";
    } else {
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(seen.input, c.pathShown ? file : "");
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.customerId, c.customerId);
}

INSTANTIATE_TEST_SUITE_P(Files, StartFile, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
