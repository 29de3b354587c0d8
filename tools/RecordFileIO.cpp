// SPDX-License-Identifier: MIT
#include "tools/RecordFileIO.h"

#include <limits.h>

#include <cerrno>
#include <cstring>

#include "core/File.h"
#include "record/RecordFileReader.h"

namespace {

// The system's reason, in words that fit the refusals the file layer makes itself.
std::string systemReason(int osError, const std::string& name) {
    switch (osError) {
    case ENODEV: return "not a regular file";
    case EWOULDBLOCK: return "locked by another program";
    case ESTALE: return "replaced or removed by another program since it was read";
    case ENAMETOOLONG:
        if (name.size() >= PATH_MAX)
            return "name too long: at most " + std::to_string(PATH_MAX - 1) +
                   " bytes; name it from a folder nearer to it";
        return std::strerror(osError);
    default: return std::strerror(osError);
    }
}

std::string systemReason(const CFileException& error, const std::string& name) {
    if (error.GetOsError() != 0) return systemReason(error.GetOsError(), name);
    std::string text;
    error.GetErrorMessage(text);
    return text;
}

// A record's length but fewer bytes read: cut short by another program while we read.
bool cutShort(RecordRead& r) {
    if (r.bytesRead == ConfigRecord::kSize) return false;
    r.status = RecordRead::Status::ReadError;
    r.reason = "the file ended after " + std::to_string(r.bytesRead) + " bytes";
    return true;
}

// The verdict on a stream once its length and bytes are known, as a file gets it.
void verify(RecordRead& r) {
    if (r.length != ConfigRecord::kSize) {
        r.status = RecordRead::Status::LengthError;
        return;
    }
    if (cutShort(r)) return;
    auto plain = r.stored;
    r.status = decodeRecord(plain, r.values) ? RecordRead::Status::Ok : RecordRead::Status::ChecksumMismatch;
}

// A file of another length is read only for dump, as far as a record goes.
class ToolReader : public RecordFileReader {
public:
    explicit ToolReader(bool readPartial) : m_readPartial(readPartial) {}

protected:
    bool wrongLength() override { return m_readPartial; }

private:
    bool m_readPartial;
};

}  // namespace

RecordRead readRecordFile(const std::string& path, bool readPartial, ReplaceLock* lock) {
    RecordRead r;
    ToolReader reader(readPartial);
    RecordFileReader::Result read;
    try {
        read = reader.read(path, r.stored, r.values, lock);
    } catch (const CFileException& e) {
        r.status = RecordRead::Status::ReadError;
        r.osError = e.GetOsError();
        r.reason = systemReason(e, path);
        return r;
    }
    r.length = read.length;
    r.bytesRead = read.bytesRead;
    switch (read.outcome) {
    case RecordFileReader::Outcome::NotOpened:
        r.osError = read.openError.GetOsError();
        r.reason = systemReason(read.openError, path);
        return r;
    case RecordFileReader::Outcome::WrongLength: r.status = RecordRead::Status::LengthError; return r;
    case RecordFileReader::Outcome::ChecksumMismatch:
    case RecordFileReader::Outcome::Ok: break;
    }
    invertBytes(r.stored.data(), ConfigRecord::kSize);  // the reader left them plain
    if (cutShort(r)) return r;
    r.status =
        read.outcome == RecordFileReader::Outcome::Ok ? RecordRead::Status::Ok : RecordRead::Status::ChecksumMismatch;
    return r;
}

RecordRead readRecordStream(std::istream& in, bool readPartial) {
    RecordRead r;
    in.read(reinterpret_cast<char*>(r.stored.data()), ConfigRecord::kSize);
    r.bytesRead = static_cast<std::size_t>(in.gcount());
    r.length = r.bytesRead;
    char rest[65536];
    while (in) {  // the rest only counts towards the length
        in.read(rest, sizeof rest);
        r.length += static_cast<std::uint64_t>(in.gcount());
    }
    if (in.bad()) {
        r.status = RecordRead::Status::ReadError;
        r.reason = "standard input could not be read";
        return r;
    }
    if (!readPartial && r.length != ConfigRecord::kSize) r.bytesRead = 0;  // a wrong length is not read
    verify(r);
    return r;
}

RecordRead readRecordInput(const std::string& name, std::istream& in, bool readPartial, ReplaceLock* lock) {
    return isStandardStream(name) ? readRecordStream(in, readPartial) : readRecordFile(name, readPartial, lock);
}

RecordWrite writeRecordFile(const std::string& path, const ConfigValues& values, WriteMode mode, ReplaceLock* lock,
                            FolderSyncs* folderSyncs) {
    RecordWrite w;
    std::uint8_t record[ConfigRecord::kSize];
    encodeRecord(values, record);
    // Create never replaces: the finished record takes the name only while it is free.
    const unsigned flags =
        CFile::modeCreate | CFile::modeWrite | (mode == WriteMode::Create ? unsigned{CFile::modeCreateNew} : 0u);
    CFile file;  // a failure removes the temporary file; the old file stays
    CFileException error;
    const bool opened = lock ? file.Open(path.c_str(), flags, *lock, &error) : file.Open(path.c_str(), flags, &error);
    if (!opened) {
        w.status = error.GetOsError() == EEXIST && mode == WriteMode::Create ? RecordWrite::Status::Exists
                                                                             : RecordWrite::Status::CannotCreate;
        w.reason = systemReason(error, path);
        return w;
    }
    if (folderSyncs) file.LeaveFolderSyncTo(*folderSyncs);
    try {
        file.Write(record, ConfigRecord::kSize);
        file.Close();
    } catch (const CFileException& e) {
        const bool taken = e.GetOsError() == EEXIST && mode == WriteMode::Create;  // someone took the name meanwhile
        w.status = taken ? RecordWrite::Status::Exists : RecordWrite::Status::WriteError;
        w.reason = systemReason(e, path);
    }
    return w;
}

RecordWrite writeRecordOutput(const std::string& name, const ConfigValues& values, WriteMode mode, std::ostream& data,
                              ReplaceLock* lock, FolderSyncs* folderSyncs) {
    if (!isStandardStream(name)) return writeRecordFile(name, values, mode, lock, folderSyncs);
    std::uint8_t record[ConfigRecord::kSize];
    encodeRecord(values, record);
    RecordWrite w;
    if (!data.write(reinterpret_cast<const char*>(record), sizeof record).flush()) {
        w.status = RecordWrite::Status::WriteError;
        w.reason = "standard output could not be written";
    }
    return w;
}
