// SPDX-License-Identifier: MIT
#include "tools/TakeAndWrite.h"

#include "core/ExitStatus.h"
#include "tools/TerminalText.h"

int takeAndWrite(ConfigValues values, const ValueTexts& texts, bool strict, const std::string& output, WriteMode mode,
                 const WriteReport& report, Streams io, ReplaceLock* lock,
                 FolderSyncs* folderSyncs) {
    // The name prefix is escaped for the terminal and added only when the report asks for it.
    const std::string valuesOf = report.nameTheFile ? forTerminal(output) + ": " : "";
    const TakenValues taken = applyValueTexts(texts, values);
    // A refused value stops before any warning is shown and before anything is written.
    if (taken.refusal) {
        diagnostic(io.err) << report.where << valuesOf << taken.refusal->label << ": " << taken.refusal->message
                           << '\n';
        return kExitDataErr;
    }
    // Every change is reported first, so under --strict the user sees all the values that would be
    // altered before the refusal below, not only the first.
    for (const ValueChange& c : taken.changes) {
        if (strict)
            diagnostic(io.err) << report.where << valuesOf << c.label << ": " << c.given << " would be stored as "
                               << c.stored << " (" << c.why << "); refused by --strict\n";
        else
            diagnostic(io.err) << report.where << "warning: " << valuesOf << c.label << ": " << c.given
                               << " was stored as " << c.stored << " (" << c.why << ")\n";
    }
    if (strict && !taken.changes.empty()) return kExitDataErr;

    // Reached only when every value was taken as given, or when changes were allowed without
    // strict; for "-" the record goes to io.data.
    const RecordWrite written = writeRecordOutput(output, values, mode, io.data, lock, folderSyncs);
    const std::string name = forTerminal(output);
    switch (written.status) {
    case RecordWrite::Status::Ok: return kExitOk;
    // Exists and CannotCreate give the same cannot-create status; only Exists adds the report's
    // hint.
    case RecordWrite::Status::Exists:
        diagnostic(io.err) << report.where << name << ": already exists" << report.existsHint << '\n';
        return kExitCantCreate;
    case RecordWrite::Status::CannotCreate:
        // The system's reason passes through forTerminal like the name, so no text in it can drive
        // the terminal.
        diagnostic(io.err) << report.where << name << ": cannot be created: " << forTerminal(written.reason) << '\n';
        return kExitCantCreate;
    case RecordWrite::Status::WriteError:
        diagnostic(io.err) << report.where << name << ": write error: " << forTerminal(written.reason) << '\n';
        return kExitIoErr;
    }
    // Reached only for a status outside the enumerators.
    return kExitIoErr;
}
