// SPDX-License-Identifier: MIT
// CFile: a file held open for the span of one command.
//
// Reading (modeRead) opens an existing regular file and takes a shared lock without
// waiting: readers never refuse each other, a file a writer holds is refused. Anything
// else (a folder, FIFO, device or socket) is refused, and opening it never blocks. The
// locks are advisory flock(2); on a file system without flock the file is used unlocked.
// Read with a ReplaceLock, the file is held with the writer's lock instead, from the read
// until the save that replaces it (set, apply): no other writer comes in between.
//
// Writing (modeCreate | modeWrite) never destroys or exposes the file it replaces. It
// holds the old file under an exclusive lock and writes a temporary file beside it that
// no one else can open (TemporaryFile), which already has the old file's owner, group,
// attributes and mode (FileMetadata). Close() flushes it, renames it over the target
// and flushes the folder (or leaves that to the caller, LeaveFolderSyncTo). A file with
// several hard links, a file in a folder that refuses new files, and a file whose rename
// is refused (a sticky folder, a bind-mounted file) are written in place (InPlaceWrite),
// and get their old bytes back on any failure. A file system without unnamed files or
// hard links (FAT, exFAT) gets a named temporary file; one without modes, owners or
// attributes keeps what it can. Links are followed only as the kernel's protected-symlinks
// rule allows (TargetPath); a symbolic link keeps pointing where it did. A target that is
// not a regular file (a device, a FIFO) is written directly, without blocking. A target
// without any write permission bit is read-only for every user, root included. Abort(),
// the destructor and every failure leave the old file as it was and no temporary file
// behind.
//
// A name of PATH_MAX bytes or more is refused (ENAMETOOLONG) in every mode; a relative
// name works wherever the process stands, however deep.
//
// Open() reports failure by returning false (and filling the optional exception
// object); it never throws. GetLength, Read, Write and Close throw CFileException.
// Write errors name the file's full path; length, read and close errors name no
// file (their text says CFileException::kUnnamedFile).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/FileDescriptor.h"
#include "core/FileException.h"
#include "core/FolderSyncs.h"
#include "core/InPlaceWrite.h"
#include "core/ReplaceLock.h"
#include "core/TemporaryFile.h"

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        // With modeCreate | modeWrite: never replaces. A name that exists (a dangling link
        // too) is refused with EEXIST, and the finished file takes the name only if it is
        // still free when closed. No empty or partial file ever stands under the name.
        modeCreateNew = 0x2000,
    };

    CFile() = default;
    ~CFile();  // a file still open is closed as Abort() does
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeRead, modeCreate | modeWrite, or modeCreate | modeWrite | modeCreateNew. Any
    // other combination is refused (EINVAL).
    bool Open(const char* fileName, unsigned openFlags, CFileException* error = nullptr);
    // The same under `lock`. modeRead takes the writer's lock (a file another program holds,
    // reading or writing, is refused with EWOULDBLOCK) and leaves it in `lock` when closed.
    // modeCreate | modeWrite then replaces that file under it; a file replaced or removed
    // by another program since it was read is refused (ESTALE). With no lock held, as Open.
    bool Open(const char* fileName, unsigned openFlags, ReplaceLock& lock, CFileException* error = nullptr);

    // Size in bytes of the open file.
    std::uint64_t GetLength() const;
    // Reads up to `count` bytes; fewer only at the end of the file. Returns how many.
    unsigned Read(void* buffer, unsigned count);
    // Writes all `count` bytes; storing fewer raises CFileException::diskFull.
    void Write(const void* buffer, unsigned count);
    // Finishes the file (for writing: flush, replace the target). The file is
    // closed afterwards also when this throws; a failed write leaves the old file.
    void Close();
    // Closes without finishing and without throwing; no effect when nothing is open.
    void Abort();
    // Writing: Close() syncs the folder through `syncs`, shared with saves on other
    // threads, so that one folder sync serves the saves waiting for it.
    void LeaveFolderSyncTo(FolderSyncs& syncs) { m_folderSyncs = &syncs; }

    // The full path the file was opened with (made absolute, links not resolved). A
    // relative name is made absolute when first asked for.
    const std::string& GetFilePath() const;

private:
    enum class Kind { closed, reading, direct, replacing, inPlace };

    bool open(const char* fileName, unsigned openFlags, CFileException* error);
    bool openForReading(CFileException* error);
    bool openForWriting(CFileException* error);
    int replaceTarget();
    int rewriteNamed();
    int syncFolder();
    int writeTarget() const;
    bool fail(int osError, CFileException* error);
    [[noreturn]] void raise(int osError, const std::string& name) const;
    void releaseAll();

    std::string m_fileName;          // as given
    mutable std::string m_filePath;  // made absolute on demand
    Kind m_kind = Kind::closed;
    FileDescriptor m_fd;            // reading, direct and in-place writing; the replaced target, held locked
    FileDescriptor m_folder;        // writing: the folder that holds the target
    std::string m_targetName;       // writing: the target's name in m_folder
    bool m_folderReadable = false;  // m_folder can be synced
    struct ::stat m_info {};        // reading: the open file; writing: the target, if it exists
    TemporaryFile m_temp;           // replacing: what replaces the target
    InPlaceWrite m_inPlace;
    std::vector<std::uint8_t> m_written;  // replacing: kept for a refused rename
    std::uint64_t m_writtenCount = 0;
    bool m_createNew = false;              // modeCreateNew: link the finished file in, never replace
    ReplaceLock* m_lock = nullptr;         // reading: the lock to leave; writing: the lock held
    FolderSyncs* m_folderSyncs = nullptr;  // writing: who syncs the folder instead
};
