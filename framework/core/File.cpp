// SPDX-License-Identifier: MIT
#include "core/File.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileMetadata.h"
#include "core/TargetPath.h"

namespace {

constexpr int kNoWaitNoTerminal = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A refusal of the folder, as opposed to a failure of the file system.
bool folderRefuses(int osError) { return osError == EACCES || osError == EPERM || osError == EROFS; }

}  // namespace

CFile::~CFile() { Abort(); }

bool CFile::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    Abort();
    m_fileName = fileName ? fileName : "";
    m_filePath.clear();
    bool opened = false;
    if (m_fileName.empty()) {
        fail(ENOENT, error);
    } else if (openFlags == modeRead) {
        opened = openForReading(error);
    } else if (openFlags == (modeCreate | modeWrite) || openFlags == (modeCreate | modeWrite | modeCreateNew)) {
        m_createNew = (openFlags & modeCreateNew) != 0;
        // Write errors name the file as it was opened: resolve a relative name now.
        if (m_fileName.front() != '/') {
            char cwd[PATH_MAX];
            if (!systemCalls().getcwd(cwd, sizeof cwd)) return fail(errno, error);
            m_filePath = std::string(cwd) + "/" + m_fileName;
        }
        opened = openForWriting(error);
    } else {
        fail(EINVAL, error);
    }
    if (!opened) releaseAll();
    return opened;
}

const std::string& CFile::GetFilePath() const {
    if (m_filePath.empty()) {
        m_filePath = m_fileName;
        char cwd[PATH_MAX];
        if (!m_fileName.empty() && m_fileName.front() != '/' && systemCalls().getcwd(cwd, sizeof cwd))
            m_filePath = std::string(cwd) + "/" + m_fileName;
    }
    return m_filePath;
}

// Three calls beyond open/read/close's floor would be too many: open without blocking
// (a FIFO or device opens at once), look at what was opened, lock.
bool CFile::openForReading(CFileException* error) {
    SystemCalls& sys = systemCalls();
    const int fd = sys.open(m_fileName.c_str(), O_RDONLY | kNoWaitNoTerminal, 0);
    if (fd < 0) return fail(errno, error);
    m_fd.reset(fd);
    if (sys.fstat(fd, &m_info) != 0) return fail(errno, error);
    if (!S_ISREG(m_info.st_mode)) return fail(S_ISDIR(m_info.st_mode) ? EISDIR : ENODEV, error);
    // Only a writer's lock refuses; other flock errors mean a file system without locks.
    if (sys.flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) return fail(EWOULDBLOCK, error);
    m_kind = Kind::reading;
    return true;
}

bool CFile::openForWriting(CFileException* error) {
    SystemCalls& sys = systemCalls();
    TargetPath target;
    if (const int e = resolveTarget(m_fileName, target)) return fail(e, error);
    m_folder = std::move(target.folder);
    m_targetName = target.name;
    if (m_createNew && (target.exists || target.viaLink)) return fail(EEXIST, error);

    // The existing target, opened without truncating: to refuse what may not be
    // written, to hold its lock, and to write in place where replacing won't do.
    if (target.exists) {
        const char* name = m_targetName.c_str();
        const bool regular = S_ISREG(target.info.st_mode);
        const int flags = O_NOFOLLOW | kNoWaitNoTerminal;
        int fd = sys.openat(m_folder.get(), name, (regular ? O_RDWR : O_WRONLY) | flags, 0);
        if (fd < 0 && regular && errno == EACCES)  // write-only: it can still be replaced
            fd = sys.openat(m_folder.get(), name, O_WRONLY | flags, 0);
        if (fd < 0) return fail(errno, error);
        m_fd.reset(fd);
        if (sys.fstat(fd, &m_info) != 0) return fail(errno, error);
        if ((m_info.st_mode & 0222) == 0) return fail(EACCES, error);  // read-only for root as well
        if (!S_ISREG(m_info.st_mode)) {                                // device or FIFO: written directly
            m_kind = Kind::direct;
            return true;
        }
        if (sys.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return fail(EWOULDBLOCK, error);
        if (m_info.st_nlink > 1) {  // replacing would split the links
            if (const int e = m_inPlace.begin(fd, static_cast<std::uint64_t>(m_info.st_size))) return fail(e, error);
            m_kind = Kind::inPlace;
            return true;
        }
    }

    // The folder is synced after the rename: open it for that where it may be read.
    const int readable = sys.openat(m_folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (readable >= 0)
        m_folder.reset(readable);
    else if (errno != EACCES)  // a folder we may only search: no sync
        return fail(errno, error);
    m_folderReadable = readable >= 0;

    // A replacement of an existing file starts private; a new file gets the usual mode.
    const int created = m_temp.create(m_folder.get(), m_targetName, target.exists ? 0600 : 0666);
    if (created == 0) {
        if (target.exists)
            if (const int e = keepMetadata(m_fd.get(), m_info, m_temp.fd())) return fail(e, error);
        m_kind = Kind::replacing;
        return true;
    }
    // A folder that refuses new files may still hold a file we may write.
    if (!target.exists || !folderRefuses(created)) return fail(created, error);
    if (const int e = m_inPlace.begin(m_fd.get(), static_cast<std::uint64_t>(m_info.st_size))) return fail(e, error);
    m_kind = Kind::inPlace;
    return true;
}

int CFile::writeTarget() const { return m_kind == Kind::replacing ? m_temp.fd() : m_fd.get(); }

bool CFile::fail(int osError, CFileException* error) {
    if (error) *error = CFileException(CFileException::ErrnoToCause(osError), GetFilePath(), osError);
    return false;
}

void CFile::raise(int osError, const std::string& name) const {
    throw CFileException(CFileException::ErrnoToCause(osError), name, osError);
}

std::uint64_t CFile::GetLength() const {
    if (m_kind == Kind::reading) return static_cast<std::uint64_t>(m_info.st_size);  // measured when opened
    struct ::stat info {};
    if (systemCalls().fstat(writeTarget(), &info) != 0) raise(errno, {});
    return static_cast<std::uint64_t>(info.st_size);
}

unsigned CFile::Read(void* buffer, unsigned count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        const ssize_t n = systemCalls().read(m_fd.get(), bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(errno, {});
        }
        if (n == 0) break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (m_kind == Kind::inPlace) m_inPlace.touch();
    if (m_kind == Kind::replacing) m_written.insert(m_written.end(), bytes, bytes + count);
    const int fd = writeTarget();
    unsigned done = 0;
    while (done < count) {
        const ssize_t n = systemCalls().write(fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(errno, GetFilePath());
        }
        if (n == 0) raise(ENOSPC, GetFilePath());  // stored fewer bytes than asked
        done += static_cast<unsigned>(n);
        m_writtenCount += static_cast<unsigned>(n);
    }
}

void CFile::Close() {
    int osError = 0;
    switch (m_kind) {
    case Kind::replacing: osError = replaceTarget(); break;
    case Kind::inPlace:
        osError = m_inPlace.finish(m_writtenCount);
        // Flushed: a failing close now cannot lose what is on disk, and the old
        // bytes could no longer be put back through it.
        if (osError == 0) m_fd.reset();
        break;
    case Kind::reading:
    case Kind::direct: osError = m_fd.close(); break;
    case Kind::closed: break;
    }
    releaseAll();
    if (osError != 0) raise(osError, {});
}

// Puts the finished temporary file in the target's place and syncs the folder. A refused
// rename (a sticky folder the user does not own) writes the target in place instead.
int CFile::replaceTarget() {
    if (const int e = m_temp.complete(m_targetName)) return e;
    if (m_createNew) {
        if (const int e = m_temp.linkAs(m_targetName)) return e;
    } else if (const int e = m_temp.rename(m_targetName)) {
        if (!m_fd.isOpen() || (e != EPERM && e != EACCES)) return e;
        m_temp.discard();
        // A file we may write but not read cannot be written in place: the refusal stands.
        if (m_inPlace.begin(m_fd.get(), static_cast<std::uint64_t>(m_info.st_size)) != 0) return e;
        m_kind = Kind::inPlace;  // from here a failure puts the old bytes back
        return m_inPlace.writeAll(m_written);
    }
    // The new name must reach the disk too. EINVAL: a file system that cannot sync folders.
    if (m_folderReadable && systemCalls().fsync(m_folder.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

void CFile::Abort() { releaseAll(); }

void CFile::releaseAll() {
    if (m_kind == Kind::inPlace) m_inPlace.restore();
    m_temp.discard();
    m_fd.reset();
    m_folder.reset();
    m_targetName.clear();
    m_folderReadable = false;
    m_written.clear();
    m_writtenCount = 0;
    m_createNew = false;
    m_kind = Kind::closed;
}
