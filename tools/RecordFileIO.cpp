// SPDX-License-Identifier: MIT
#include "tools/RecordFileIO.h"

#include <cerrno>
#include <cstring>

#include "core/File.h"

namespace {

// The system's reason, in words that fit the refusals the file layer makes itself.
std::string systemReason(int osError) {
    switch (osError) {
    case ENODEV: return "not a regular file";
    case EWOULDBLOCK: return "locked by another program";
    default: return std::strerror(osError);
    }
}

std::string systemReason(const CFileException& error) {
    if (error.GetOsError() != 0) return systemReason(error.GetOsError());
    std::string text;
    error.GetErrorMessage(text);
    return text;
}

// The verdict once the length and the bytes are known.
void verify(RecordRead& r) {
    if (r.length != ConfigRecord::kSize) {
        r.status = RecordRead::Status::LengthError;
        return;
    }
    if (r.bytesRead != ConfigRecord::kSize) {  // cut short by another program while we read
        r.status = RecordRead::Status::ReadError;
        r.reason = "the file ended after " + std::to_string(r.bytesRead) + " bytes";
        return;
    }
    auto plain = r.stored;
    r.status = decodeRecord(plain, r.values) ? RecordRead::Status::Ok : RecordRead::Status::ChecksumMismatch;
}

}  // namespace

RecordRead readRecordFile(const std::string& path, bool readPartial) {
    RecordRead r;
    CFile file;  // aborted by its destructor when a file error leaves early
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead, &error)) {
        r.osError = error.GetOsError();
        r.reason = systemReason(error);
        return r;
    }
    try {
        r.length = file.GetLength();
        if (r.length != ConfigRecord::kSize && !readPartial) {
            file.Close();  // as Open does after "Length Error!"
            r.status = RecordRead::Status::LengthError;
            return r;
        }
        // Never more than a record: a longer file is not read whole.
        r.bytesRead = file.Read(r.stored.data(), ConfigRecord::kSize);
        file.Close();
    } catch (const CFileException& e) {
        r.status = RecordRead::Status::ReadError;
        r.osError = e.GetOsError();
        r.reason = systemReason(e);
        return r;
    }
    verify(r);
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

RecordRead readRecordInput(const std::string& name, std::istream& in, bool readPartial) {
    return isStandardStream(name) ? readRecordStream(in, readPartial) : readRecordFile(name, readPartial);
}

RecordWrite writeRecordFile(const std::string& path, const ConfigValues& values, WriteMode mode) {
    RecordWrite w;
    std::uint8_t record[ConfigRecord::kSize];
    encodeRecord(values, record);
    // Create never replaces: the finished record takes the name only while it is free.
    const unsigned flags =
        CFile::modeCreate | CFile::modeWrite | (mode == WriteMode::Create ? unsigned{CFile::modeCreateNew} : 0u);
    CFile file;  // a failure removes the temporary file; the old file stays
    CFileException error;
    if (!file.Open(path.c_str(), flags, &error)) {
        w.status = error.GetOsError() == EEXIST && mode == WriteMode::Create ? RecordWrite::Status::Exists
                                                                             : RecordWrite::Status::CannotCreate;
        w.reason = systemReason(error);
        return w;
    }
    try {
        file.Write(record, ConfigRecord::kSize);
        file.Close();
    } catch (const CFileException& e) {
        const bool taken = e.GetOsError() == EEXIST && mode == WriteMode::Create;  // someone took the name meanwhile
        w.status = taken ? RecordWrite::Status::Exists : RecordWrite::Status::WriteError;
        w.reason = systemReason(e);
    }
    return w;
}

RecordWrite writeRecordOutput(const std::string& name, const ConfigValues& values, WriteMode mode, std::ostream& data) {
    if (!isStandardStream(name)) return writeRecordFile(name, values, mode);
    std::uint8_t record[ConfigRecord::kSize];
    encodeRecord(values, record);
    RecordWrite w;
    if (!data.write(reinterpret_cast<const char*>(record), sizeof record).flush()) {
        w.status = RecordWrite::Status::WriteError;
        w.reason = "standard output could not be written";
    }
    return w;
}
