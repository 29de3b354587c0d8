// SPDX-License-Identifier: MIT
// UpdateData around the steps: the length rule, refusals that stop the list, and the
// failures reported without a string id.
#include "core/DataExchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/Exception.h"
#include "support/FakeDialog.h"
#include "core/FileException.h"
#include "core/HelpContext.h"

namespace {

// Control ids of the fake dialog. kMissing has no field, so exchanging it fails.
constexpr int kTitle = 1009;
constexpr int kFirst = 1000;
constexpr int kSecond = 1012;
constexpr int kMissing = 4242;
// The help-prompt context in force around each exchange, which refusals and failures must give
// back unchanged.
constexpr std::uint32_t kOuterContext = 0x20066;

// Each test starts with three fields filled and the outer help context set. The exchangeList a
// test assigns is what UpdateData runs.
class UpdateDataTest : public testing::Test {
protected:
    UpdateDataTest() {
        dlg.fields[kFirst] = "first";
        dlg.fields[kTitle] = "";
        dlg.fields[kSecond] = "9";
    }
    FakeDialog dlg;
    // Held for the fixture's lifetime, so checks made after UpdateData can compare against it.
    ScopedHelpPromptContext outer{kOuterContext};
};

// A text of exactly 31 characters passes DDV_MaxChars with limit 31. The rule also sets the
// field's input limit, which shows in limits.
TEST_F(UpdateDataTest, LengthRuleAcceptsTheLimitAndLimitsTheField) {
    std::string title;
    dlg.fields[kTitle] = std::string(31, 'T');
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kTitle, title);
        DDV_MaxChars(pDX, title, 31);
    };
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(title, std::string(31, 'T'));
    EXPECT_EQ(dlg.limits, (std::map<int, int>{{kTitle, 31}}));
    EXPECT_TRUE(dlg.messages.empty());
}

// DDX_Text stores all 32 characters before DDV_MaxChars refuses them, so title holds the too-long
// value. The refusal stops the list, so later keeps 5. The message is string 0xF114 with %1 set to
// 31, the focus goes to the last exchanged field, no limit is recorded, and the outer context
// returns after the box.
TEST_F(UpdateDataTest, LengthRuleRefusesAfterTheTitleIsStored) {
    std::string title = "before";
    std::uint8_t later = 5;
    dlg.fields[kTitle] = std::string(32, 'T');
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kTitle, title);
        DDV_MaxChars(pDX, title, 31);
        DDX_Text(pDX, kSecond, later);
    };
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(title, std::string(32, 'T'));
    EXPECT_EQ(later, 5);
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].text, "Please enter no more than 31 characters.");
    EXPECT_EQ(dlg.messages[0].stringId, std::optional<unsigned>(0xF114));
    EXPECT_EQ(dlg.messages[0].helpContextWhileOpen, 0x3F114u);
    EXPECT_EQ(dlg.focused, std::vector<int>{kTitle});
    EXPECT_TRUE(dlg.limits.empty());
    EXPECT_EQ(AfxGetHelpPromptContext(), kOuterContext);
}

// Show neither measures nor cuts: a long decoded title is shown whole, the limit still set.
TEST_F(UpdateDataTest, LengthRuleOnShowOnlySetsTheLimit) {
    // Fifty characters, more than the limit of 31.
    std::string title(50, 'L');
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kTitle, title);
        DDV_MaxChars(pDX, title, 31);
    };
    EXPECT_TRUE(dlg.UpdateData(false));
    EXPECT_EQ(dlg.fields[kTitle], std::string(50, 'L'));
    EXPECT_EQ(dlg.limits, (std::map<int, int>{{kTitle, 31}}));
    EXPECT_TRUE(dlg.messages.empty());
}

// DDV_MaxChars with no DDX_Text before it has no last control. On take it still refuses 40
// characters but focuses nothing; on show it sets no limit.
TEST_F(UpdateDataTest, LengthRuleWithoutAPreparedFieldMovesNoFocus) {
    const std::string value(40, 'x');
    dlg.exchangeList = [&](CDataExchange* pDX) { DDV_MaxChars(pDX, value, 31); };
    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_TRUE(dlg.focused.empty());

    dlg.messages.clear();
    EXPECT_TRUE(dlg.UpdateData(false));
    EXPECT_TRUE(dlg.limits.empty());
    EXPECT_TRUE(dlg.messages.empty());
}

// The first DDX_Text refuses "bad" for a uint8_t with string 0xF116. The list stops there, so the
// second field is never read and b keeps 2.
TEST_F(UpdateDataTest, OnlyTheFirstRefusalIsReported) {
    std::uint8_t a = 1;
    std::uint32_t b = 2;
    dlg.fields[kFirst] = "bad";
    dlg.fields[kSecond] = "also bad";
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kFirst, a);
        DDX_Text(pDX, kSecond, b);
    };
    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0].stringId, std::optional<unsigned>(0xF116));
    EXPECT_EQ(dlg.focused, std::vector<int>{kFirst});
    ASSERT_EQ(dlg.reads.size(), 1u);  // the second field is never read
    EXPECT_EQ(b, 2u);
}

// Fail in the show direction ends the list and makes UpdateData return false, but it reports
// nothing and focuses no field.
TEST_F(UpdateDataTest, FailInShowStopsWithoutFocusOrMessage) {
    std::string first;
    bool laterRan = false;
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kFirst, first);
        pDX->Fail();
        laterRan = true;
    };
    EXPECT_FALSE(dlg.UpdateData(false));
    EXPECT_FALSE(laterRan);
    EXPECT_TRUE(dlg.focused.empty());
    EXPECT_TRUE(dlg.messages.empty());
}

// Each exchange begins with no last control and m_bEditLastControl false, and m_bSaveAndValidate
// matches the direction. DDX_Text then records its id, sets the edit flag and exposes the dialog.
TEST_F(UpdateDataTest, ContextStartsFreshAndTracksTheLastField) {
    std::string first;
    std::optional<int> lastAtStart;
    bool textAtStart = true;
    bool directionSeen = false;
    dlg.exchangeList = [&](CDataExchange* pDX) {
        lastAtStart = pDX->m_idLastControl;
        textAtStart = pDX->m_bEditLastControl;
        directionSeen = pDX->m_bSaveAndValidate;
        DDX_Text(pDX, kFirst, first);
        EXPECT_EQ(pDX->m_idLastControl, std::optional<int>(kFirst));
        EXPECT_TRUE(pDX->m_bEditLastControl);
        EXPECT_EQ(pDX->m_pDlg, &dlg);
    };
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(lastAtStart, std::nullopt);
    EXPECT_FALSE(textAtStart);
    EXPECT_TRUE(directionSeen);
    EXPECT_TRUE(dlg.UpdateData());  // take is the default direction
}

// The throw ends the exchange after DDX_Text has already stored "first", and it is reported once.
// The next exchange starts with a fresh context, so no last control carries over.
TEST_F(UpdateDataTest, AListThatThrowsLeavesNothingToTheNextExchange) {
    std::string first = "state";
    dlg.exchangeList = [&](CDataExchange* pDX) {
        DDX_Text(pDX, kFirst, first);
        throw std::runtime_error("x");
    };
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(first, "first");

    // Starts as kSecond, so the check can see the fresh context overwrite it with nullopt.
    std::optional<int> lastAtStart = kSecond;
    dlg.exchangeList = [&](CDataExchange* pDX) {
        lastAtStart = pDX->m_idLastControl;
        DDX_Text(pDX, kFirst, first);
    };
    first = "state";
    EXPECT_TRUE(dlg.UpdateData(false));
    EXPECT_EQ(lastAtStart, std::nullopt);
    EXPECT_EQ(dlg.fields[kFirst], "state");
    EXPECT_EQ(dlg.messages.size(), 1u);  // the first exchange's report only
}

// One way a step can fail, with the exact message its report must show.
struct FailureCase {
    const char* name;
    std::function<void(CDataExchange*, std::string&)> step;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// A missing control, bad_alloc, a standard exception, a non-exception throw, and framework
// exceptions with and without text. Only the file error with its own text shows that text; the
// others get the generic messages.
const FailureCase kFailures[] = {
    {"MissingControlId", [](CDataExchange* pDX, std::string& v) { DDX_Text(pDX, kMissing, v); },
     "An unsupported operation was attempted."},
    {"OutOfMemory", [](CDataExchange*, std::string&) { throw std::bad_alloc(); }, "Out of memory."},
    {"StandardException", [](CDataExchange*, std::string&) { throw std::runtime_error("boom"); },
     "Internal application error."},
    {"ForeignThrow", [](CDataExchange*, std::string&) { throw 42; }, "Internal application error."},
    {"FrameworkExceptionWithoutText", [](CDataExchange*, std::string&) { throw CException(); },
     "Internal application error."},
    {"FileErrorWithItsOwnText",
     [](CDataExchange*, std::string&) { throw CFileException(CFileException::fileNotFound, "/tmp/a.cfg", 2); },
     "/tmp/a.cfg was not found."},
    {"FileErrorWithoutText", [](CDataExchange*, std::string&) { throw CFileException(); },
     "Internal application error."},
};

class ExchangeFailure : public testing::TestWithParam<FailureCase> {};

// In both directions: the earlier steps took effect, one message without a string id,
// the help-prompt context is left alone and no field gets the focus.
TEST_P(ExchangeFailure, ReportedWithoutStringIdOrFocus) {
    // Runs both directions. Take copies the typed field into first, and show copies first into the
    // field; either effect must survive the failure.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "take" : "show");
        FakeDialog dlg;
        dlg.fields[kFirst] = "typed";
        std::string first = "state";
        std::string scratch;
        bool laterRan = false;
        dlg.exchangeList = [&](CDataExchange* pDX) {
            DDX_Text(pDX, kFirst, first);
            GetParam().step(pDX, scratch);
            laterRan = true;
        };
        ScopedHelpPromptContext outer(kOuterContext);
        EXPECT_FALSE(dlg.UpdateData(take));
        EXPECT_FALSE(laterRan);
        EXPECT_EQ(take ? first : dlg.fields[kFirst], take ? "typed" : "state");
        ASSERT_EQ(dlg.messages.size(), 1u);
        EXPECT_EQ(dlg.messages[0].text, GetParam().message);
        // A failure has no string id and keeps the outer context while the box is open. A refusal,
        // by contrast, uses a context derived from its string.
        EXPECT_EQ(dlg.messages[0].stringId, std::nullopt);
        EXPECT_EQ(dlg.messages[0].helpContextWhileOpen, kOuterContext);
        EXPECT_TRUE(dlg.focused.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExchangeFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A box that fails while a refusal is open still gives the help-prompt context back,
// and the failure is reported like any other.
TEST_F(UpdateDataTest, HelpContextRestoredWhenTheBoxThrows) {
    std::uint32_t value = 3;
    dlg.fields[kSecond] = "bad";
    dlg.exchangeList = [&](CDataExchange* pDX) { DDX_Text(pDX, kSecond, value); };
    int boxes = 0;
    // The first box throws. That throw is then reported in a second box, so the help context must
    // be restored even when a box fails.
    dlg.onMessage = [&] {
        if (++boxes == 1) throw std::runtime_error("box failed");
    };
    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(dlg.messages.size(), 2u);
    // For a refusal, the context while the box is open is the string id plus 0x30000: 0xF117 gives
    // 0x3F117 here, just as 0xF114 gave 0x3F114 above.
    EXPECT_EQ(dlg.messages[0].helpContextWhileOpen, 0x3F117u);
    EXPECT_EQ(dlg.messages[1].text, "Internal application error.");
    EXPECT_EQ(dlg.messages[1].helpContextWhileOpen, kOuterContext);
    EXPECT_TRUE(dlg.focused.empty());
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(AfxGetHelpPromptContext(), kOuterContext);
}

}  // namespace
