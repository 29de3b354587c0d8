// SPDX-License-Identifier: MIT
// The file dialogs: the filter as the user sees it, the open and save kinds, and the
// production dialog listing every file under "All Files (*.*)".
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

#include "win/FileDialog.h"
#include "support/qt/ModalTestSupport.h"
#include "res/resource.h"

namespace {

// Description and pattern fields alternate, separated by "|"; the empty field between the final
// two bars ends the list.
constexpr const char* kFilter = "CFG Files (*.cfg)|*.cfg|SDX Files (*.sdx)|*.sdx|All Files (*.*)|*.*||";

TEST(FileFilter, SplitsIntoPairsAndStopsAtTheEmptyField) {
    // Parsing stops at the first empty field, so "A|*.a||B|*.b||" yields only A; a list without
    // the closing "||" still yields its pairs, and an empty string yields none.
    const std::vector<FileFilter> pairs = parseFileFilter(kFilter);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].description, "CFG Files (*.cfg)");
    EXPECT_EQ(pairs[0].patterns, "*.cfg");
    EXPECT_EQ(pairs[2].description, "All Files (*.*)");
    EXPECT_EQ(pairs[2].patterns, "*.*");
    EXPECT_TRUE(parseFileFilter("").empty());
    EXPECT_EQ(parseFileFilter("Text (*.txt)|*.txt").size(), 1u);
    EXPECT_EQ(parseFileFilter("A|*.a||B|*.b||").size(), 1u);
}

TEST(FileFilter, AllFilesMatchesNamesWithoutADot) {
    // Each pattern "*.*" becomes "*", so names with no dot match too; patterns joined by ";" are
    // listed with spaces, in parentheses after the unchanged description.
    const QStringList filters = qtNameFilters(parseFileFilter("All Files (*.*)|*.*|Both|*.cfg;*.sdx||"));
    EXPECT_EQ(filters, (QStringList{"All Files (*.*) (*)", "Both (*.cfg *.sdx)"}));
}

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Four empty files: a.cfg and b.sdx match one filter each, while c.txt and noext, which
        // has no dot, appear only under All Files.
        for (const char* name : {"a.cfg", "b.sdx", "noext", "c.txt"}) {
            QFile f(m_dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { closeAllTopLevels(); }

    // The names the dialog lists in its folder now.
    static QStringList listed(QFileDialog& fd) {
        // The list view is looked up by its object name; without it the list is empty. Sorting
        // makes the comparison independent of the model's row order.
        auto* view = fd.findChild<QListView*>("listView");
        QStringList names;
        if (!view) return names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }

    // What a user types into the name field.
    static void typeName(QFileDialog& fd, const char* name) {
        auto* field = fd.findChild<QLineEdit*>("fileNameEdit");
        // ASSERT_NE returns only from this helper, so the test goes on and fails later at its own
        // checks.
        ASSERT_NE(field, nullptr);
        field->setText(name);
    }

    // The temporary folder and the files made in it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(FileDialogs, OpenShowsTheDescriptionsAndAcceptsANameThatDoesNotExist) {
    CFileDialog dialog(true, kFilter);
    QStringList cfgListing, allListing, combo;
    // The callback runs once the file dialog is open and ends it, so DoModal below returns.
    handleNextFileDialog([&](QFileDialog& fd) {
        EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(fd.fileMode(), QFileDialog::AnyFile);
        EXPECT_TRUE(fd.defaultSuffix().isEmpty());
        EXPECT_TRUE(fd.isModal());
        if (auto* types = fd.findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < types->count(); ++i) combo << types->itemText(i);
            EXPECT_EQ(types->currentIndex(), 0);
        }
        fd.setDirectory(m_dir.path());
        // The folder listing fills in asynchronously, so each listing is read only after the
        // expected name appears.
        waitFor([&] { return listed(fd).contains("a.cfg"); });
        cfgListing = listed(fd);
        fd.selectNameFilter(fd.nameFilters().back());
        waitFor([&] { return listed(fd).contains("noext"); });
        allListing = listed(fd);
        typeName(fd, "missing.cfg");
        static_cast<QDialog&>(fd).accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(combo, (QStringList{"CFG Files (*.cfg)", "SDX Files (*.sdx)", "All Files (*.*)"}));
    EXPECT_EQ(cfgListing, QStringList{"a.cfg"});
    EXPECT_EQ(allListing, (QStringList{"a.cfg", "b.sdx", "c.txt", "noext"}));
    // An open dialog in AnyFile mode accepts a name that does not exist; the path is joined to the
    // folder shown.
    EXPECT_EQ(dialog.GetPathName(), m_dir.filePath("missing.cfg").toStdString());
}

TEST_F(FileDialogs, SaveReplacesWithoutAQuestionAndAddsNoExtension) {
    CFileDialog dialog(false, kFilter);
    handleNextFileDialog([&](QFileDialog& fd) {
        EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(fd.defaultSuffix().isEmpty());
        // "noext" already exists, so saving to it replaces it without asking, and with no default
        // suffix no ".cfg" is added.
        EXPECT_TRUE(fd.testOption(QFileDialog::DontConfirmOverwrite));
        fd.setDirectory(m_dir.path());
        typeName(fd, "noext");
        static_cast<QDialog&>(fd).accept();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), m_dir.filePath("noext").toStdString());
}

// Qt lists no name that is not UTF-8 and holds none in its text; such a name is typed as
// the fields show it, and the dialog then gives its exact bytes, also in a folder of such a
// name. A name that exists as typed stays as it is.
TEST_F(FileDialogs, ANameThatIsNotUtf8IsReachedByTypingItAsTheFieldsShowIt) {
    // These names are raw bytes written through std::ofstream, since a QString cannot hold a name
    // that is not UTF-8.
    const std::string folder = m_dir.path().toStdString();
    const std::string latin1 = folder + "/caf\xE9.cfg";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder + "/dir")));
    // The third file's name holds a literal backslash, "x" and "41", not the byte that escape
    // would mean.
    for (const std::string& name : {latin1, folder + "/dir/\xFF.sdx", folder + "/lit\\x41.cfg"}) {
        std::ofstream file(name);
        file << "x";
        ASSERT_TRUE(file) << name;
    }
    struct Case {
        const char* typed;
        std::string expected;
    };
    // Upper- and lower-case escapes both give the byte; the escape also works in a subfolder;
    // "lit\x41.cfg" exists as typed, so it is kept literally; a new name gets its decoded byte.
    const Case cases[] = {
        {"caf\\xE9.cfg", latin1},
        {"caf\\xe9.cfg", latin1},
        {"dir/\\xFF.sdx", folder + "/dir/\xFF.sdx"},
        {"lit\\x41.cfg", folder + "/lit\\x41.cfg"},
        {"new\\xE9.cfg", folder + "/new\xE9.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CFileDialog dialog(true, kFilter);
        QStringList allListing;
        handleNextFileDialog([&](QFileDialog& fd) {
            fd.setDirectory(m_dir.path());
            // All Files is selected so that every listable name shows; waiting for a.cfg makes
            // sure the listing has loaded before it is checked.
            fd.selectNameFilter(fd.nameFilters().back());
            waitFor([&] { return listed(fd).contains("a.cfg"); });
            allListing = listed(fd);
            typeName(fd, c.typed);
            static_cast<QDialog&>(fd).accept();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), c.expected);
        // If Qt ever lists the Latin-1 name, this check fails.
        EXPECT_FALSE(allListing.join('|').contains(QStringLiteral("caf")))
            << "Qt now lists it: show it as the fields do";
    }
}

TEST_F(FileDialogs, CancelGivesNoPath) {
    CFileDialog dialog(true, kFilter);
    // Rejecting the dialog ends DoModal with IDCANCEL and leaves the path empty.
    handleNextFileDialog([](QFileDialog& fd) { fd.reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "");
}

}  // namespace
