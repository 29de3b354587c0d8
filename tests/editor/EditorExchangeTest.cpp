// SPDX-License-Identifier: MIT
// The editor's exchange list: its step order, what a refused take leaves in the state
// and the window, and show-then-take returning every value unchanged.
#include "editor/EditorExchange.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/DataExchange.h"
#include "record/EditorState.h"
#include "support/FakeDialog.h"
#include "core/HelpContext.h"
#include "support/ValuesPrinter.h"
#include "res/resource.h"

namespace {

constexpr std::uint32_t kOuterContext = 0x20066;
// The order the exchange list visits its eight fields: the two paths and the title (indexes 0 to
// 2), then the five numbers. A refused take keeps every earlier step's value and none after it.
const std::vector<int> kStepOrder = {IDC_INPUT_FILE, IDC_OUTPUT_FILE, IDC_TITLE_NAME,  IDC_HW_TYPE,
                                     IDC_KEY_ADDR,   IDC_STYLE,       IDC_CUSTOMER_ID, IDC_JPEG_ADDR};

// The editor's eight fields over a state, as the dialog wires them.
class EditorFields : public FakeDialog {
public:
    EditorState state;
    // Every field starts as empty text, so each id exists until a test erases one. The list
    // captures this, so it always exchanges the current state member, even after a test assigns a
    // new state.
    EditorFields() {
        for (const int id : kStepOrder) fields[id] = "";
        exchangeList = [this](CDataExchange* pDX) { exchangeEditorState(pDX, state); };
    }
};

// These numbers (11, 22, 33, 44, -55) differ from the ones typeValidEverywhere types (1 to -5), so
// after a refused take each number shows whether its step ran.
EditorState sampleState() {
    EditorState s;
    s.m_inputPath = "/in/a.cfg";
    s.m_outputPath = "/out/b.sdx";
    s.m_values = {"old title", 11, 22, 33, 44, -55};
    return s;
}

class EditorExchangeTest : public testing::Test {
protected:
    EditorFields dlg;
    // Held for the whole test, so refusal tests can check that the help prompt context is
    // kOuterContext again once their message has closed.
    ScopedHelpPromptContext outer{kOuterContext};

    // Every value is in range and already in the text a show would write, so any refusal comes
    // from the one field a test overwrites afterwards.
    void typeValidEverywhere() {
        dlg.fields[IDC_INPUT_FILE] = "/typed/in";
        dlg.fields[IDC_OUTPUT_FILE] = "/typed/out";
        dlg.fields[IDC_TITLE_NAME] = "typed";
        dlg.fields[IDC_HW_TYPE] = "1";
        dlg.fields[IDC_KEY_ADDR] = "2";
        dlg.fields[IDC_STYLE] = "3";
        dlg.fields[IDC_CUSTOMER_ID] = "4";
        dlg.fields[IDC_JPEG_ADDR] = "-5";
    }
};

TEST_F(EditorExchangeTest, FirstShowWritesTheConstructionStateInStepOrder) {
    // Junk first, so the checks below prove the show wrote every field instead of leaving the
    // constructor's empty text.
    for (const int id : kStepOrder) dlg.fields[id] = "junk";
    EXPECT_TRUE(dlg.UpdateData(false));
    std::vector<int> order;
    for (const auto& [id, text] : dlg.sets) order.push_back(id);
    EXPECT_EQ(order, kStepOrder);
    EXPECT_EQ(dlg.fields[IDC_INPUT_FILE], "");
    EXPECT_EQ(dlg.fields[IDC_OUTPUT_FILE], "");
    EXPECT_EQ(dlg.fields[IDC_TITLE_NAME], "");
    for (const int id : {IDC_HW_TYPE, IDC_KEY_ADDR, IDC_STYLE, IDC_CUSTOMER_ID, IDC_JPEG_ADDR})
        EXPECT_EQ(dlg.fields[id], "0") << id;
    // Showing sets an edit limit only on the title, at 31 characters; the number fields get none.
    EXPECT_EQ(dlg.limits, (std::map<int, int>{{IDC_TITLE_NAME, 31}}));
    EXPECT_TRUE(dlg.messages.empty());
}

TEST_F(EditorExchangeTest, TakeReadsInStepOrderWithNumbersCutTo31) {
    typeValidEverywhere();
    EXPECT_TRUE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.reads.size(), kStepOrder.size());
    for (std::size_t i = 0; i < kStepOrder.size(); ++i) {
        EXPECT_EQ(dlg.reads[i].id, kStepOrder[i]);
        // The paths and title (i below 3) are read whole; each number's text is read cut to 31
        // characters.
        EXPECT_EQ(dlg.reads[i].limit, i < 3 ? std::nullopt : std::optional<int>(31)) << i;
    }
    EXPECT_EQ(dlg.state.m_inputPath, "/typed/in");
    EXPECT_EQ(dlg.state.m_outputPath, "/typed/out");
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{"typed", 1, 2, 3, 4, -5}));
    // The title limit is set by a take too, without any show first.
    EXPECT_EQ(dlg.limits, (std::map<int, int>{{IDC_TITLE_NAME, 31}}));
}

// The step order, not the tab order, picks the field that is reported.
TEST_F(EditorExchangeTest, BadHwTypeAndCustomerIdReportOnlyHwType) {
    dlg.state = sampleState();
    typeValidEverywhere();
    // 'abc' is refused at the HW type step and the exchange stops there, so the '-1' in Customer
    // ID is never reported.
    dlg.fields[IDC_HW_TYPE] = "abc";
    // A valid Key Addr after the refused step is never stored: the state keeps 22 below.
    dlg.fields[IDC_KEY_ADDR] = "123456";
    dlg.fields[IDC_CUSTOMER_ID] = "-1";

    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].text, "Please enter an integer between 0 and 255.");
    EXPECT_EQ(dlg.messages[0].helpContextWhileOpen, 0x3F116u);
    EXPECT_EQ(dlg.focused, std::vector<int>{IDC_HW_TYPE});
    // The paths and title come before HW type, so their typed values are already stored.
    EXPECT_EQ(dlg.state.m_inputPath, "/typed/in");
    EXPECT_EQ(dlg.state.m_outputPath, "/typed/out");
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{"typed", 11, 22, 33, 44, -55}));
    // The message opens with its own help context, and the outer one is back once it closes.
    EXPECT_EQ(AfxGetHelpPromptContext(), kOuterContext);
}

TEST_F(EditorExchangeTest, OnlyJpegAddrBadTakesTheSevenOthers) {
    dlg.state = sampleState();
    typeValidEverywhere();
    // '-0' is refused with the integer message, though '-5' passes. As the last step, it comes
    // after the seven other fields are stored.
    dlg.fields[IDC_JPEG_ADDR] = "-0";

    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].text, "Please enter an integer.");
    EXPECT_EQ(dlg.messages[0].stringId, std::optional<unsigned>(0xF110));
    EXPECT_EQ(dlg.focused, std::vector<int>{IDC_JPEG_ADDR});
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{"typed", 1, 2, 3, 4, -55}));
    EXPECT_EQ(dlg.state.m_inputPath, "/typed/in");
}

TEST_F(EditorExchangeTest, LongTitleIsStoredThenRefusedAndNumbersStayUntouched) {
    dlg.state = sampleState();
    typeValidEverywhere();
    const std::string longTitle(32, 'A');
    dlg.fields[IDC_TITLE_NAME] = longTitle;

    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].text, "Please enter no more than 31 characters.");
    EXPECT_EQ(dlg.messages[0].helpContextWhileOpen, 0x3F114u);
    EXPECT_EQ(dlg.focused, std::vector<int>{IDC_TITLE_NAME});
    // The long title is stored before its length check refuses it, and the numbers after it keep
    // their sample values.
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{longTitle, 11, 22, 33, 44, -55}));
    EXPECT_EQ(AfxGetHelpPromptContext(), kOuterContext);

    // 31 characters is the most the title accepts, so the retake stores it and every number.
    dlg.fields[IDC_TITLE_NAME] = std::string(31, 'A');
    dlg.messages.clear();
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{std::string(31, 'A'), 1, 2, 3, 4, -5}));
}

// An editor whose template lacks a field: the steps before it count, nothing is focused.
TEST_F(EditorExchangeTest, MissingFieldStopsWithUnsupportedOperation) {
    dlg.state = sampleState();
    typeValidEverywhere();
    // Style is the sixth step, so both paths, the title, HW type and Key Addr are stored before
    // the missing field stops the take.
    dlg.fields.erase(IDC_STYLE);

    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].text, "An unsupported operation was attempted.");
    // There is no string id here, unlike the integer message, and no field is focused because the
    // field does not exist.
    EXPECT_EQ(dlg.messages[0].stringId, std::nullopt);
    EXPECT_TRUE(dlg.focused.empty());
    // Customer ID and JPEG Addr come after Style and keep 33 and -55.
    EXPECT_EQ(dlg.state.m_values, (ConfigValues{"typed", 1, 2, 33, 44, -55}));
}

// Show sends exactly the decimal text, so a field that already shows it gets identical text.
TEST_F(EditorExchangeTest, ShowAfterTakeSendsEachFieldItsCanonicalText) {
    typeValidEverywhere();
    // Padded with spaces and leading zeros, it is taken as 7 and shown back as '7'. Every other
    // field gets back exactly its typed text.
    dlg.fields[IDC_KEY_ADDR] = "  007 ";
    ASSERT_TRUE(dlg.UpdateData(true));
    // The fields as typed: the take itself does not rewrite them.
    const auto before = dlg.fields;
    ASSERT_TRUE(dlg.UpdateData(false));
    ASSERT_EQ(dlg.sets.size(), kStepOrder.size());
    for (const auto& [id, text] : dlg.sets) {
        EXPECT_EQ(text, id == IDC_KEY_ADDR ? "7" : before.at(id)) << id;
    }
}

std::string randomTitle(std::mt19937& rng, std::size_t maxLength) {
    // Lengths run from 0 to maxLength and bytes from 1 to 255, so no title holds a zero byte.
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string title(length(rng), '\0');
    for (char& c : title) c = static_cast<char>(byte(rng));
    return title;
}

// Titles of every byte 1..255, in pieces of at most 31, then random states.
std::vector<EditorState> roundTripStates() {
    std::vector<EditorState> states;
    std::string everyByte;
    for (int b = 1; b <= 255; ++b) everyByte.push_back(static_cast<char>(b));
    // 255 bytes in pieces of 31 give nine titles: eight of 31 bytes (starting at 0 to 217) and one
    // of 7 bytes starting at 248.
    for (std::size_t at = 0; at < everyByte.size(); at += 31) {
        EditorState s;
        s.m_values.titleName = everyByte.substr(at, 31);
        states.push_back(s);
    }
    EditorState extremes;
    // Each number sits at its type's limit. The minimum int32 is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal before negation.
    extremes.m_values = {std::string(31, '\xFF'), 255, 4294967295u, 255, 4294967295u, -2147483647 - 1};
    states.push_back(extremes);
    std::mt19937 rng(20261211);
    std::uniform_int_distribution<std::uint32_t> u32;
    for (int i = 0; i < 200; ++i) {
        EditorState s;
        s.m_inputPath = "/in/" + std::to_string(u32(rng));
        // An odd i gives an empty output path; an even i gives one holding multi-byte UTF-8.
        s.m_outputPath = i % 2 ? "" : "/out/\xC3\xA9t\xC3\xA9.cfg";
        s.m_values.titleName = randomTitle(rng, 31);
        s.m_values.hwType = static_cast<std::uint8_t>(u32(rng));
        s.m_values.keyAddr = u32(rng);
        s.m_values.style = static_cast<std::uint8_t>(u32(rng));
        // Shifting by 0 to 31 bits gives customer ids ranging from full 32-bit values down to
        // small ones.
        s.m_values.customerId = u32(rng) >> (u32(rng) % 32);  // short numbers too
        s.m_values.jpegAddr = static_cast<std::int32_t>(u32(rng));
        states.push_back(s);
    }
    return states;
}

bool sameState(const EditorState& a, const EditorState& b) {
    return a.m_inputPath == b.m_inputPath && a.m_outputPath == b.m_outputPath && a.m_values == b.m_values;
}

// Shows each state, takes it back into an empty one and expects it unchanged, without a message.
void expectEveryStateRoundTrips(EditorFields& dlg) {
    for (const EditorState& original : roundTripStates()) {
        dlg.state = original;
        ASSERT_TRUE(dlg.UpdateData(false));
        // Taking into an empty state means a value the take failed to store shows up as a mismatch
        // instead of surviving from the show.
        dlg.state = EditorState{};
        ASSERT_TRUE(dlg.UpdateData(true));
        EXPECT_TRUE(sameState(dlg.state, original)) << dlg.state.m_values.titleName;
    }
    EXPECT_TRUE(dlg.messages.empty());
}

TEST_F(EditorExchangeTest, ShowThenTakeReturnsEveryValueUnchanged) { expectEveryStateRoundTrips(dlg); }

// The window holds Unicode: titles go through the code page, paths stay UTF-8.
class Utf8EditorFields : public EditorFields {
public:
    std::string getFieldText(int id, std::optional<int> limit) const override {
        // Read whole first: the limit counts code-page characters, and cutting the UTF-8 text
        // could split a multi-byte character.
        const std::string text = EditorFields::getFieldText(id, std::nullopt);
        // Number fields hold ASCII, so the byte limit equals the character limit there.
        const std::string bytes = id == IDC_TITLE_NAME ? utf8ToCp1252(text) : text;
        return limit ? bytes.substr(0, static_cast<std::size_t>(*limit)) : bytes;
    }
    void setFieldText(int id, const std::string& text) override {
        // Only the title is converted back to UTF-8 for the window; paths and numbers pass as they
        // are.
        EditorFields::setFieldText(id, id == IDC_TITLE_NAME ? cp1252ToUtf8(text) : text);
    }
};

TEST(EditorExchangeCodePage, ShowThenTakeThroughUtf8ReturnsEveryValueUnchanged) {
    Utf8EditorFields dlg;
    expectEveryStateRoundTrips(dlg);
}

}  // namespace
