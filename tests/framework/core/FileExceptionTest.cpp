// SPDX-License-Identifier: MIT
// File errors: the errno each cause comes from, and the exact texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "core/FileException.h"

namespace {

// One system error number and the cause it must map to.
struct ErrnoCase {
    int osError;
    CFileException::Cause cause;
};

// Several errors share one cause; for example EEXIST, EISDIR and EROFS all become accessDenied.
// Any number not listed, including 0, -1 and 99999, falls back to genericException.
TEST(CFileException, MapsSystemErrorsOntoCauses) {
    const ErrnoCase cases[] = {
        {ENOENT, CFileException::fileNotFound},
        {EBADF, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {ELOOP, CFileException::badPath},
        {EINVAL, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EEXIST, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {ENXIO, CFileException::invalidFile},
        {ENODEV, CFileException::invalidFile},
        {EBUSY, CFileException::removeCurrentDir},
        {ENOTEMPTY, CFileException::removeCurrentDir},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
        {ENOMEDIUM, CFileException::hardIO},
        {ETXTBSY, CFileException::sharingViolation},
        {EWOULDBLOCK, CFileException::lockViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EFBIG, CFileException::diskFull},
        // Everything else is the unknown error.
        {0, CFileException::genericException},
        {EXDEV, CFileException::genericException},
        {ENOMEM, CFileException::genericException},
        {ESTALE, CFileException::genericException},
        {-1, CFileException::genericException},
        {99999, CFileException::genericException},
    };
    // The errno is streamed into the failure message, so a failing row names itself.
    for (const ErrnoCase& c : cases)
        EXPECT_EQ(CFileException::ErrnoToCause(c.osError), c.cause) << "errno " << c.osError;
}

struct TextCase {
    CFileException::Cause cause;
    const char* text;
};

// Each cause's text is built with the path inserted. GetErrorMessage and what() must give the same
// string, and the name must be kept.
TEST(CFileException, TextOfEveryCauseNamesTheFile) {
    const TextCase cases[] = {
        {CFileException::genericException, "An unknown error occurred while accessing /d/a.cfg."},
        {CFileException::fileNotFound, "/d/a.cfg was not found."},
        {CFileException::badPath, "/d/a.cfg contains an invalid path."},
        {CFileException::tooManyOpenFiles, "/d/a.cfg could not be opened because there are too many open files."},
        {CFileException::accessDenied, "Access to /d/a.cfg was denied."},
        {CFileException::invalidFile, "An invalid file handle was associated with /d/a.cfg."},
        {CFileException::removeCurrentDir, "/d/a.cfg could not be removed because it is the current directory."},
        {CFileException::directoryFull, "/d/a.cfg could not be created because the directory is full."},
        {CFileException::badSeek, "Seek failed on /d/a.cfg"},
        {CFileException::hardIO, "A hardware I/O error was reported while accessing /d/a.cfg."},
        {CFileException::sharingViolation, "A sharing violation occurred while accessing /d/a.cfg."},
        {CFileException::lockViolation, "A locking violation occurred while accessing /d/a.cfg."},
        {CFileException::diskFull, "Disk full while accessing /d/a.cfg."},
    };
    for (const TextCase& c : cases) {
        const CFileException e(c.cause, "/d/a.cfg", 0);
        // The preset text shows that GetErrorMessage replaced the string rather than appending to
        // it.
        std::string text = "untouched";
        EXPECT_TRUE(e.GetErrorMessage(text)) << c.cause;
        EXPECT_EQ(text, c.text);
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_EQ(e.GetFileName(), "/d/a.cfg");
    }
}

TEST(CFileException, ErrorWithoutANameSaysTheFile) {
    // With an empty name, the words "the file" take the name's place, and the errno is still kept.
    const CFileException e(CFileException::hardIO, "", EIO);
    EXPECT_STREQ(e.what(), "A hardware I/O error was reported while accessing the file.");
    EXPECT_EQ(e.GetOsError(), EIO);
    EXPECT_EQ(e.GetFileName(), "");
}

TEST(CFileException, NameIsInsertedLiterally) {
    // A "%1" inside the name is text, not another place to fill.
    const CFileException e(CFileException::fileNotFound, "/tmp/%1 and %2.cfg", ENOENT);
    EXPECT_STREQ(e.what(), "/tmp/%1 and %2.cfg was not found.");
}

// Neither a default-constructed file error nor the base class has text of its own: both return
// false and leave the string as it was.
TEST(CFileException, NoCauseAndTheBaseHaveNoTextOfTheirOwn) {
    std::string text = "untouched";
    EXPECT_FALSE(CFileException().GetErrorMessage(text));
    EXPECT_FALSE(CException().GetErrorMessage(text));
    EXPECT_EQ(text, "untouched");
}

// The throw is caught through std::exception, and the dynamic_cast proves it is also a CException
// whose GetErrorMessage matches what().
TEST(CFileException, IsCaughtAsAStandardException) {
    try {
        throw CFileException(CFileException::diskFull, "/x.cfg", ENOSPC);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Disk full while accessing /x.cfg.");
        const auto* framework = dynamic_cast<const CException*>(&e);
        ASSERT_NE(framework, nullptr);
        std::string text;
        EXPECT_TRUE(framework->GetErrorMessage(text));
        EXPECT_EQ(text, e.what());
    }
}

}  // namespace
