// SPDX-License-Identifier: MIT
#include "core/File.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/FileMetadata.h"
#include "core/TargetPath.h"

namespace {

constexpr int kNoWaitNoTerminal = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kLockAttempts = 8;  // a file replaced again and again between open and lock

// A refusal of the folder, as opposed to a failure of the file system.
bool folderRefuses(int osError) { return osError == EACCES || osError == EPERM || osError == EROFS; }

// A rename the kernel refuses for this file, where writing it in place may still do: a
// sticky folder (EPERM, EACCES), a file mounted over another one (EBUSY, EXDEV).
bool renameRefused(int osError) {
    return osError == EPERM || osError == EACCES || osError == EBUSY || osError == EXDEV;
}

// The working folder, however deep; empty when it cannot be named.
std::string workingFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (systemCalls().getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE || buffer.size() >= (std::size_t{1} << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

int writeAll(int fd, const std::uint8_t* bytes, std::size_t count, std::uint64_t& written) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = systemCalls().write(fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;  // stored fewer bytes than asked
        done += static_cast<std::size_t>(n);
        written += static_cast<std::uint64_t>(n);
    }
    return 0;
}

}  // namespace

CFile::~CFile() { Abort(); }

bool CFile::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    m_lock = nullptr;
    return open(fileName, openFlags, error);
}

bool CFile::Open(const char* fileName, unsigned openFlags, ReplaceLock& lock, CFileException* error) {
    m_lock = &lock;
    return open(fileName, openFlags, error);
}

bool CFile::open(const char* fileName, unsigned openFlags, CFileException* error) {
    ReplaceLock* const lock = m_lock;
    Abort();
    m_lock = lock;
    m_fileName = fileName ? fileName : "";
    m_filePath.clear();
    bool opened = false;
    if (m_fileName.empty()) {
        fail(ENOENT, error);
    } else if (m_fileName.size() >= PATH_MAX) {  // as the kernel refuses it to open(): for every mode alike
        fail(ENAMETOOLONG, error);
    } else if (openFlags == modeRead) {
        opened = openForReading(error);
    } else if (openFlags == (modeCreate | modeWrite) || openFlags == (modeCreate | modeWrite | modeCreateNew)) {
        m_createNew = (openFlags & modeCreateNew) != 0;
        GetFilePath();  // write errors name the file as it was opened: resolve a relative name now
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
        if (!m_fileName.empty() && m_fileName.front() != '/') {
            const std::string folder = workingFolder();
            if (!folder.empty()) m_filePath = folder + (folder.back() == '/' ? "" : "/") + m_fileName;
        }
    }
    return m_filePath;
}

// Three calls beyond open/read/close's floor would be too many: open without blocking
// (a FIFO or device opens at once), look at what was opened, lock. Under a ReplaceLock the
// lock is the writer's, and the name is looked at once more: a writer that renamed its file
// over this one between the open and the lock has let its lock go, and its file is read.
bool CFile::openForReading(CFileException* error) {
    SystemCalls& sys = systemCalls();
    for (int attempt = 1;; ++attempt) {
        const int fd = sys.open(m_fileName.c_str(), O_RDONLY | kNoWaitNoTerminal, 0);
        if (fd < 0) return fail(errno, error);
        m_fd.reset(fd);
        if (sys.fstat(fd, &m_info) != 0) return fail(errno, error);
        if (!S_ISREG(m_info.st_mode)) return fail(S_ISDIR(m_info.st_mode) ? EISDIR : ENODEV, error);
        // Only another's lock refuses; other flock errors mean a file system without locks.
        const int operation = (m_lock ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (sys.flock(fd, operation) != 0 && errno == EWOULDBLOCK) return fail(EWOULDBLOCK, error);
        if (!m_lock) break;
        struct ::stat now {};
        if (sys.fstatat(AT_FDCWD, m_fileName.c_str(), &now, 0) == 0 && now.st_dev == m_info.st_dev &&
            now.st_ino == m_info.st_ino)
            break;
        if (attempt == kLockAttempts) return fail(EWOULDBLOCK, error);
    }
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
    // Under a ReplaceLock: the file that was read, and no other, is replaced.
    const bool locked = m_lock && m_lock->held();
    if (locked && !target.exists) return fail(ESTALE, error);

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
        if (locked) {
            if (m_info.st_dev != m_lock->m_device || m_info.st_ino != m_lock->m_inode) return fail(ESTALE, error);
        } else if (sys.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            return fail(EWOULDBLOCK, error);
        }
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
    if (const int e = writeAll(writeTarget(), bytes, count, m_writtenCount)) raise(e, GetFilePath());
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
        if (m_lock) {  // the lock stays, held by its descriptor, until the replace
            m_lock->m_device = m_info.st_dev;
            m_lock->m_inode = m_info.st_ino;
            m_lock->m_fd = std::move(m_fd);
            break;
        }
        osError = m_fd.close();
        break;
    case Kind::direct: osError = m_fd.close(); break;
    case Kind::closed: break;
    }
    releaseAll();
    if (osError != 0) raise(osError, {});
}

// Puts the finished temporary file in the target's place and syncs the folder. A refused
// rename (a sticky folder the user does not own, a file mounted over the target) writes
// the target in place instead.
int CFile::replaceTarget() {
    int e = m_createNew ? m_temp.claim(m_targetName) : m_temp.complete(m_targetName);
    if (e != 0 && m_temp.linksRefused()) e = rewriteNamed();
    if (e != 0) return e;
    if (!m_createNew) {
        if (const int refused = m_temp.rename(m_targetName)) {
            if (!m_fd.isOpen() || !renameRefused(refused)) return refused;
            m_temp.discard();
            // A file we may write but not read cannot be written in place: the refusal stands.
            if (m_inPlace.begin(m_fd.get(), static_cast<std::uint64_t>(m_info.st_size)) != 0) return refused;
            m_kind = Kind::inPlace;  // from here a failure puts the old bytes back
            return m_inPlace.writeAll(m_written);
        }
    }
    return syncFolder();
}

// Unnamed files but no hard links to name one with: the same bytes and metadata go into a
// named temporary file, which then takes the unnamed one's part.
int CFile::rewriteNamed() {
    const bool replacing = m_fd.isOpen();
    if (const int e = m_temp.create(m_folder.get(), m_targetName, replacing ? 0600 : 0666, true)) return e;
    if (replacing)
        if (const int e = keepMetadata(m_fd.get(), m_info, m_temp.fd())) return e;
    std::uint64_t written = 0;
    if (const int e = writeAll(m_temp.fd(), m_written.data(), m_written.size(), written)) return e;
    return m_createNew ? m_temp.claim(m_targetName) : m_temp.complete(m_targetName);
}

// The new name must reach the disk too. EINVAL: a file system that cannot sync folders.
int CFile::syncFolder() {
    if (!m_folderReadable) return 0;
    if (m_folderSyncs) return m_folderSyncs->sync(m_folder.get());
    if (systemCalls().fsync(m_folder.get()) != 0 && errno != EINVAL) return errno;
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
    m_lock = nullptr;
    m_folderSyncs = nullptr;
    m_kind = Kind::closed;
}
