// SPDX-License-Identifier: MIT
#include "core/FileException.h"

#include <cerrno>

#include "core/StringTable.h"

namespace {

// Each cause's text marks the file's place with "%1". The text for none is empty and is never
// shown, because GetErrorMessage returns false for that cause.
const char* causeFormat(CFileException::Cause cause) {
    switch (cause) {
    case CFileException::none: return "";
    case CFileException::genericException: return "An unknown error occurred while accessing %1.";
    case CFileException::fileNotFound: return "%1 was not found.";
    case CFileException::badPath: return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to %1 was denied.";
    case CFileException::invalidFile: return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir: return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return "%1 could not be created because the directory is full.";
    case CFileException::badSeek: return "Seek failed on %1";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return "Disk full while accessing %1.";
    }
    // Reached only by a value outside the enum, such as an int 14 cast to Cause. It gets the
    // generic text.
    return "An unknown error occurred while accessing %1.";
}

}  // namespace

// m_text must be built from m_fileName, not from fileName, which has already been moved from. This
// works because m_fileName is declared, and so initialized, before m_text.
CFileException::CFileException(Cause cause, std::string fileName, int osError)
    : m_cause(cause), m_fileName(std::move(fileName)), m_osError(osError), m_text(CauseText(cause, m_fileName)) {}

// Several errno values share one cause, so the errno itself is kept in m_osError. For example,
// EEXIST from modeCreateNew becomes accessDenied, and EWOULDBLOCK from a held lock becomes
// lockViolation.
CFileException::Cause CFileException::ErrnoToCause(int osError) {
    switch (osError) {
    case ENOENT:
    case EBADF:  // an invalid handle
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:  // a folder cannot be opened as a file
        return accessDenied;
    case ENXIO:  // a FIFO without a reader, a device that is not there
    case ENODEV: return invalidFile;
    case EBUSY:
    case ENOTEMPTY: return removeCurrentDir;
    case ESPIPE: return badSeek;
    case EIO:
    case ENOMEDIUM: return hardIO;
    case ETXTBSY: return sharingViolation;
    case EWOULDBLOCK:  // another process holds the lock
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

// Example: a failed read carries an empty name, so fileNotFound gives "the file was not found."
// The same cause with a name gives "/tmp/a was not found."
std::string CFileException::CauseText(Cause cause, const std::string& fileName) {
    return AfxFormatString1(causeFormat(cause), fileName.empty() ? kUnnamedFile : fileName);
}

bool CFileException::GetErrorMessage(std::string& text) const {
    if (m_cause == none) return false;
    text = m_text;
    return true;
}
