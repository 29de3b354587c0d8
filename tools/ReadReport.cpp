// SPDX-License-Identifier: MIT
#include "tools/ReadReport.h"

#include <cerrno>

#include "core/ExitStatus.h"
#include "record/FileCommands.h"

namespace {

// Only an open refused with EWOULDBLOCK counts as held by another program; the same error number
// on a ReadError does not.
bool heldByAnother(const RecordRead& read) {
    return read.status == RecordRead::Status::CannotOpen && read.osError == EWOULDBLOCK;
}

}  // namespace

std::string readVerdict(const RecordRead& read) {
    switch (read.status) {
    case RecordRead::Status::Ok: return "ok";
    case RecordRead::Status::LengthError:
        // The length is the input's full measured length, so a 60-byte file reports 60 rather than
        // the 52 bytes a record takes.
        return std::string(kLengthErrorMessage) + " (" + std::to_string(read.length) + " bytes)";
    case RecordRead::Status::ChecksumMismatch: return kCheckDataErrorMessage;
    case RecordRead::Status::CannotOpen: return "cannot be opened: " + read.reason;
    case RecordRead::Status::ReadError: return "read error: " + read.reason;
    }
    // Reached only for a status outside the enumerators, since each named case returns above.
    return "read error";
}

int readStatus(const RecordRead& read) {
    switch (read.status) {
    case RecordRead::Status::Ok: return kExitOk;
    // A wrong length and a failed checksum are both faults in the data itself, so they share the
    // data-error status.
    case RecordRead::Status::LengthError:
    case RecordRead::Status::ChecksumMismatch: return kExitDataErr;
    case RecordRead::Status::CannotOpen: return kExitNoInput;
    case RecordRead::Status::ReadError: return kExitIoErr;
    }
    return kExitIoErr;
}

std::string readToReplaceVerdict(const RecordRead& read) {
    // Only a file held by another program changes the verdict; a missing or unreadable file still
    // reports as an ordinary read would.
    return heldByAnother(read) ? "cannot be created: " + read.reason : readVerdict(read);
}

// A missing file therefore still gives the no-input status, not cannot-create.
int readToReplaceStatus(const RecordRead& read) { return heldByAnother(read) ? kExitCantCreate : readStatus(read); }
