// SPDX-License-Identifier: MIT
// Open and Save as through the editor on real files in a temporary folder.
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>

#include "record/ConfigRecord.h"
#include "EditorFixture.h"
#include "res/resource.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path) {
    // A file that cannot be opened reads as no bytes, so a size check also fails when nothing was
    // written.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // The temporary stream truncates any earlier content and closes at the end of the statement.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A stored record whose plain title bytes are `title` with no zero before byte
// `title.size()`, running past the 32-byte title field into the numbers.
Bytes recordWithLongTitle(const std::string& title) {
    Bytes plain(ConfigRecord::kSize, 0);
    // The title starts at byte 0; bytes it does not cover stay zero.
    std::copy(title.begin(), title.end(), plain.begin());
    const std::uint32_t sum = computeChecksum(plain.data(), ConfigRecord::kChecksummedBytes);
    // The checksum is stored low byte first: a sum of 0x12345678 gives the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i) plain[ConfigRecord::kChecksumOffset + i] = static_cast<std::uint8_t>(sum >> (8 * i));
    // The file holds every byte inverted, checksum included, which the ~stored reads further down
    // undo.
    invertBytes(plain.data(), ConfigRecord::kSize);
    return plain;
}

class EditorFiles : public EditorFixture {
protected:
    // The folder and its files are removed when the fixture ends.
    std::string path(const char* name) const { return (m_dir.path() + '/' + name).toStdString(); }
    QTemporaryDir m_dir;
};

TEST_F(EditorFiles, SaveAsThenOpenRestoresTheValuesFromA52ByteFile) {
    const std::string file = path("lobby.cfg");
    {
        ScriptedChooser chooser({file});
        RecordingBoxes boxes;
        runModal(dlg, [&] {
            // 'Caf' fills bytes 0 to 2, so 'é' lands at byte 3 and '€' at byte 5 after the space;
            // both are checked in the stored file below.
            edit(IDC_TITLE_NAME)->setText(QString::fromUtf8("Caf\u00e9 \u20ac"));  // é and € of the code page
            edit(IDC_CUSTOMER_ID)->setText("4294967295");
            // Taken as 7. Save as takes the fields and then shows them, so the field reads '7'
            // afterwards.
            edit(IDC_KEY_ADDR)->setText("  007 ");
            edit(IDC_HW_TYPE)->setText("255");
            edit(IDC_STYLE)->setText("3");
            edit(IDC_JPEG_ADDR)->setText("-2147483648");
            QTest::mouseClick(button(IDC_SAVE_AS), Qt::LeftButton);
            EXPECT_EQ(edit(IDC_OUTPUT_FILE)->text().toStdString(), file);
            EXPECT_EQ(edit(IDC_KEY_ADDR)->text(), "7");
        });
        EXPECT_TRUE(boxes.boxes.empty());
        ASSERT_EQ(chooser.requests.size(), 1u);
        // A Save as asks for a file to write, not one to open.
        EXPECT_FALSE(chooser.requests[0].open);
        ASSERT_EQ(chooser.requests[0].filters.size(), 3u);
        EXPECT_EQ(chooser.requests[0].filters[2].description, "All Files (*.*)");
    }
    const Bytes stored = readFile(file);
    ASSERT_EQ(stored.size(), 52u);
    // Stored bytes are inverted, so ~ gives back the plain code-page byte.
    EXPECT_EQ(static_cast<std::uint8_t>(~stored[3]), 0xE9);  // "é" stored as its code-page byte
    EXPECT_EQ(static_cast<std::uint8_t>(~stored[5]), 0x80);  // "€"

    CConfigEditorDlg second;
    // The second editor becomes the main window for its run, and the fixture's dialog is restored
    // at the end.
    m_app.m_pMainWnd = &second;
    ScriptedChooser chooser({file});
    RecordingBoxes boxes;
    runModal(second, [&] {
        QTest::mouseClick(qobject_cast<QPushButton*>(second.GetDlgItem(IDC_OPEN)), Qt::LeftButton);
        auto text = [&](int id) { return qobject_cast<QLineEdit*>(second.GetDlgItem(id))->text(); };
        EXPECT_EQ(text(IDC_INPUT_FILE).toStdString(), file);
        EXPECT_EQ(text(IDC_TITLE_NAME), QString::fromUtf8("Caf\u00e9 \u20ac"));
        EXPECT_EQ(text(IDC_CUSTOMER_ID), "4294967295");
        EXPECT_EQ(text(IDC_KEY_ADDR), "7");
        EXPECT_EQ(text(IDC_HW_TYPE), "255");
        EXPECT_EQ(text(IDC_STYLE), "3");
        EXPECT_EQ(text(IDC_JPEG_ADDR), "-2147483648");
    });
    EXPECT_TRUE(boxes.boxes.empty());
    // m_fileLength holds the size of the file that was opened.
    EXPECT_EQ(second.state().m_fileLength, 52);
    m_app.m_pMainWnd = &dlg;
}

struct RefusedFile {
    const char* name;
    std::optional<Bytes> content;  // none: the file does not exist
    const char* message;
    // Whether the open got far enough to show the chosen path in Input File and rewrite every
    // field.
    bool pathShown;
    friend void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }
};

class EditorRefusedFiles : public EditorFiles, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(EditorRefusedFiles, ShowTheCommandsMessageAndDropTypedText) {
    const RefusedFile& c = GetParam();
    const std::string file = path("refused.cfg");
    if (c.content) writeFile(file, *c.content);
    ScriptedChooser chooser({file});
    RecordingBoxes boxes;
    std::string inputFieldDuringBox;
    bool ownedByEditor = false;
    // Runs while the box is open: it records what Input File shows at that moment and whether the
    // editor window owns the box.
    boxes.onShow = [&](const MessageBoxRequest& r) {
        inputFieldDuringBox = edit(IDC_INPUT_FILE)->text().toStdString();
        ownedByEditor = r.owner == window();
    };
    runModal(dlg, [&] {
        // Typed text that survives only if the refused open never rewrote the fields.
        edit(IDC_CUSTOMER_ID)->setText("77");
        QTest::mouseClick(button(IDC_OPEN), Qt::LeftButton);
        // A file that was opened rewrote every field from the state.
        EXPECT_EQ(edit(IDC_CUSTOMER_ID)->text(), c.pathShown ? "0" : "77");
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(boxes.boxes[0].caption, "Brevant");
    EXPECT_EQ(boxes.boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(ownedByEditor);
    EXPECT_EQ(inputFieldDuringBox, c.pathShown ? file : "");
    // The refused file leaves the values as a fresh editor holds them.
    EXPECT_EQ(dlg.state().m_values, ConfigValues{});
}

// A missing file fails before the path is shown. 51 and 53 bytes fail the length check, and 52
// zero bytes pass the length check but fail the checksum.
INSTANTIATE_TEST_SUITE_P(Messages, EditorRefusedFiles,
                         ::testing::Values(RefusedFile{"Missing", std::nullopt, "abort!", false},
                                           RefusedFile{"Short", Bytes(51, 0xFF), "Length Error!", true},
                                           RefusedFile{"Long", Bytes(53, 0xFF), "Length Error!", true},
                                           RefusedFile{"BadChecksum", Bytes(52, 0x00), "check data error!", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorFiles, PathsWithNonAsciiNamesAreShownAndUsedAsUtf8) {
    const std::string file = path("Grüße.sdx");
    // One answer for Save as and one for Open, both the same non-ASCII name.
    ScriptedChooser chooser({file, file});
    RecordingBoxes boxes;
    runModal(dlg, [&] {
        QTest::mouseClick(button(IDC_SAVE_AS), Qt::LeftButton);
        QTest::mouseClick(button(IDC_OPEN), Qt::LeftButton);
        EXPECT_EQ(edit(IDC_OUTPUT_FILE)->text(), QString::fromStdString(file));
        EXPECT_EQ(edit(IDC_INPUT_FILE)->text(), QString::fromStdString(file));
    });
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(readFile(file).size(), 52u);
    EXPECT_EQ(dlg.state().m_inputPath, file);
}

// Names that are not UTF-8: shown with their other bytes escaped, and the exact bytes kept,
// also when the fields are taken back (Enter, Save as) and when a shown path is edited.
TEST_F(EditorFiles, PathsThatAreNotUtf8AreShownEscapedAndKeptExactly) {
    const std::string folder = m_dir.path().toStdString();
    // Byte 0xE9 on its own and 0xFF are not UTF-8, and the control byte 0x1B is escaped when shown
    // as well.
    const std::string file = folder + "/caf\xE9.cfg", other = folder + "/dir\xFF-\x1B[2J.cfg";
    // The third answer is for the second Save as.
    ScriptedChooser chooser({file, file, other});
    RecordingBoxes boxes;
    runModal(dlg, [&] {
        auto shown = [&](int id) { return edit(id)->text().toStdString(); };
        QTest::mouseClick(button(IDC_SAVE_AS), Qt::LeftButton);
        QTest::mouseClick(button(IDC_OPEN), Qt::LeftButton);
        EXPECT_EQ(shown(IDC_OUTPUT_FILE), folder + "/caf\\xE9.cfg");
        EXPECT_EQ(shown(IDC_INPUT_FILE), folder + "/caf\\xE9.cfg");
        // Save as takes the fields first: the paths come back as the same bytes.
        QTest::mouseClick(button(IDC_SAVE_AS), Qt::LeftButton);
        // Taking turns the escaped text in Input File back into the original bytes.
        EXPECT_EQ(dlg.state().m_inputPath, file);
        EXPECT_EQ(dlg.state().m_outputPath, other);
        EXPECT_EQ(shown(IDC_OUTPUT_FILE), folder + "/dir\\xFF-\\x1B[2J.cfg");
        // A path typed with an escape is that byte.
        edit(IDC_INPUT_FILE)->setText(QStringLiteral("/tmp/na\\xEFve"));
        EXPECT_TRUE(dlg.takeState());
        EXPECT_EQ(dlg.state().m_inputPath, "/tmp/na\xEFve");
    });
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(readFile(file).size(), 52u);
    EXPECT_EQ(readFile(other).size(), 52u);
}

TEST_F(EditorFiles, AFileErrorIsReportedWithStopIconAndTheDialogStaysOpen) {
    // Writes to /dev/full fail with a full-disk error, so Save as stops with a message.
    ScriptedChooser chooser({std::string("/dev/full")});
    const int code = runModal(dlg, [&] {
        bool seen = false;
        // Registered before the click that opens the box, so the handler can answer it.
        handleNextMessageBox([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.text(), "Disk full while accessing /dev/full.");
            EXPECT_EQ(box.windowTitle(), "Brevant");
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.buttons().size(), 1);
            pressFirstButton(box);
        });
        QTest::mouseClick(button(IDC_SAVE_AS), Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(window()->isVisible());
        // The command ended before showing the chosen path.
        EXPECT_EQ(edit(IDC_OUTPUT_FILE)->text(), "");
    });
    EXPECT_EQ(code, kLeftOpen);
}

TEST_F(EditorFiles, ALongDecodedTitleIsShownWholeAndRefusedOnTake) {
    // 40 bytes: code-page letters, the byte 0x81 the code page leaves undefined, and
    // 0xE9 "é"; it runs through Customer ID and Key Addr up to HW Type.
    std::string title(38, 'T');
    title += '\x81';
    title += '\xE9';
    const std::string file = path("long.cfg");
    // The record passes the length and checksum checks, so only the title length is at issue.
    writeFile(file, recordWithLongTitle(title));

    ScriptedChooser chooser({file});
    RecordingBoxes boxes;
    const int code = runModal(dlg, [&] {
        QTest::mouseClick(button(IDC_OPEN), Qt::LeftButton);
        ASSERT_TRUE(boxes.boxes.empty());
        const QString shown = edit(IDC_TITLE_NAME)->text();
        // All 40 characters are shown, though a take allows only 31.
        EXPECT_EQ(shown.size(), 40);
        // 0x81 shows as its own C1 code point U+0081, and 0xE9 shows as 'é'.
        EXPECT_EQ(shown.right(2), QString::fromUtf8("\u0081\u00e9"));
        // Typing into it adds nothing; deleting still works.
        edit(IDC_TITLE_NAME)->setFocus();
        // Moves the caret to the end, with no selection.
        edit(IDC_TITLE_NAME)->end(false);
        // The field is already over its limit, so a typed 'Z' is dropped, while Backspace removes
        // one character.
        QTest::keyClick(edit(IDC_TITLE_NAME), Qt::Key_Z);
        EXPECT_EQ(edit(IDC_TITLE_NAME)->text(), shown);
        QTest::keyClick(edit(IDC_TITLE_NAME), Qt::Key_Backspace);
        EXPECT_EQ(edit(IDC_TITLE_NAME)->text(), shown.left(39));

        // Return takes the fields, and 39 characters is still more than 31.
        QTest::keyClick(edit(IDC_TITLE_NAME), Qt::Key_Return);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Please enter no more than 31 characters.");
        EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONEXCLAMATION));
        EXPECT_EQ(focusedId(), IDC_TITLE_NAME);
        // The refused field is focused with its whole text selected.
        EXPECT_EQ(edit(IDC_TITLE_NAME)->selectedText(), shown.left(39));
    });
    EXPECT_EQ(code, kLeftOpen);
    // The title is stored before the length refusal: its 39 characters convert back to 38 'T's and
    // the byte 0x81.
    EXPECT_EQ(dlg.state().m_values.titleName, title.substr(0, 39));
}

TEST_F(EditorFiles, ShowingLeavesAFieldThatAlreadyShowsTheTextAloneSoItsCaretStays) {
    runModal(dlg, [&] {
        // The state is changed directly and shown with showState, without a take.
        dlg.state().m_values.titleName = "Hello";
        dlg.showState();
        // The caret is moved inside 'Hello'. The second show sends the same title text, so the
        // caret stays at 2.
        edit(IDC_TITLE_NAME)->setCursorPosition(2);
        edit(IDC_KEY_ADDR)->setCursorPosition(0);
        dlg.state().m_values.keyAddr = 5;
        dlg.showState();
        EXPECT_EQ(edit(IDC_TITLE_NAME)->cursorPosition(), 2);
        // Key Addr's text changed from '0' to '5', so that field was rewritten.
        EXPECT_EQ(edit(IDC_KEY_ADDR)->text(), "5");

        // A text over 255 characters is always set again.
        dlg.state().m_inputPath = std::string(300, 'p');
        dlg.showState();
        edit(IDC_INPUT_FILE)->setCursorPosition(3);
        dlg.showState();
        // Setting the text again puts the caret at the end, after all 300 characters.
        EXPECT_EQ(edit(IDC_INPUT_FILE)->cursorPosition(), 300);
    });
}

}  // namespace
