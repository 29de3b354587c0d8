// SPDX-License-Identifier: MIT
#include "tools/DumpFormat.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "record/RecordFields.h"
#include "tools/HexText.h"
#include "tools/ReadReport.h"
#include "tools/ShowFormat.h"
#include "tools/TerminalText.h"
#include "tools/TitleText.h"

namespace {

// A run of record bytes from `offset` up to `offset + width`, shown under `name`.
struct FieldSpan {
    int offset;
    int width;
    std::string_view name;
    bool text;  // a byte of it is shown as the editor shows it
};

// In record order: the values with the editor's labels, bytes no value holds as
// "reserved", then the checksum.
const std::vector<FieldSpan>& fieldSpans() {
    // Built once, on first use; each gap before a field, and before the checksum, becomes a
    // "reserved" span, so with fields in ascending offset order the spans cover every offset below
    // kSize.
    static const std::vector<FieldSpan> spans = [] {
        std::vector<FieldSpan> s;
        int next = 0;
        auto reserveUpTo = [&](int offset) {
            // E.g. a field ending at 10 and the next starting at 12 give {10, 2, "reserved"};
            // adjacent fields give no span.
            if (offset > next) s.push_back({next, offset - next, "reserved", false});
        };
        for (const RecordField* f : kFieldsInRecordOrder) {
            reserveUpTo(f->offset);
            s.push_back({f->offset, f->width, f->label, f->kind == FieldKind::Text});
            next = f->offset + f->width;
        }
        reserveUpTo(ConfigRecord::kChecksumOffset);
        s.push_back(
            {ConfigRecord::kChecksumOffset, ConfigRecord::kSize - ConfigRecord::kChecksumOffset, "checksum", false});
        return s;
    }();
    return spans;
}

// A linear search over the spans; an offset outside them, such as one at or beyond kSize, gives
// nullptr.
const FieldSpan* spanAt(int offset) {
    for (const FieldSpan& f : fieldSpans())
        if (offset >= f.offset && offset < f.offset + f.width) return &f;
    return nullptr;
}

// The bytes read, and their plain form; bytes not read are zero in both.
struct DumpBytes {
    std::array<std::uint8_t, ConfigRecord::kSize> stored{};
    std::array<std::uint8_t, ConfigRecord::kSize> plain{};
    int count = 0;

    // Only the `count` bytes read are copied; `plain` is `stored` with invertBytes applied over
    // those bytes, so unread bytes stay zero in both arrays.
    explicit DumpBytes(const RecordRead& read) : count(static_cast<int>(read.bytesRead)) {
        std::copy_n(read.stored.begin(), count, stored.begin());
        plain = stored;
        invertBytes(plain.data(), count);
    }
    // Covers kChecksummedBytes of the plain bytes, with unread ones as zero; callers use it only
    // once at least kChecksumOffset bytes were read.
    std::uint32_t computedChecksum() const { return computeChecksum(plain.data(), ConfigRecord::kChecksummedBytes); }
    // Exactly the bytes read, as a view that hexBytes can turn into text.
    std::string_view bytes(const std::array<std::uint8_t, ConfigRecord::kSize>& which) const {
        return {reinterpret_cast<const char*>(which.data()), static_cast<std::size_t>(count)};
    }
};

// Decimal, then eight hex digits, e.g. 255 gives "255 (0x000000FF)".
void writeHexWord(std::ostream& out, std::uint32_t w) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", w);
    out << w << " (" << buf << ")";
}

}  // namespace

// A byte of a multi-byte span gets its index within it, e.g. offset 5 in a span starting at 2
// gives "name[3]"; a one-byte span gets no index.
std::string fieldAtOffset(int offset) {
    const FieldSpan* f = spanAt(offset);
    if (!f) return "beyond the record";
    std::string name(f->name);
    if (f->width > 1) name.append("[").append(std::to_string(offset - f->offset)).append("]");
    return name;
}

void writeDump(std::ostream& out, const std::string& name, const RecordRead& read) {
    const DumpBytes bytes(read);
    out << forTerminal(name) << ": " << read.length << " bytes\n";
    out << "Offset  Stored  Plain  Field\n";
    // One line per byte read: offset, stored hex, plain hex, then the field's name.
    for (int i = 0; i < bytes.count; ++i) {
        char lead[48];
        std::snprintf(lead, sizeof lead, "%6d  %02X      %02X     ", i, bytes.stored[i], bytes.plain[i]);
        out << lead << fieldAtOffset(i);
        // A text's byte as the editor shows it, quoted.
        if (spanAt(i)->text && bytes.plain[i] != 0)
            out << " '" << titleForTerminal(std::string(1, static_cast<char>(bytes.plain[i]))) << '\'';
        out << '\n';
    }
    // E.g. a 60-byte file with 52 bytes read prints "(8 bytes after offset 51 not shown)".
    if (read.length > static_cast<std::uint64_t>(bytes.count))
        out << "(" << read.length - bytes.count << " bytes after offset " << bytes.count - 1 << " not shown)\n";

    // The values the plain bytes hold, whether or not the checksum vouches for them.
    if (bytes.count >= ConfigRecord::kChecksumOffset) {
        writeValueLines(out, plainRecordValues(bytes.plain));
        out << "Checksum computed over bytes 0-47: ";
        writeHexWord(out, bytes.computedChecksum());
        out << '\n';
        if (bytes.count >= ConfigRecord::kSize) {
            const std::uint32_t stored = plainRecordChecksum(bytes.plain);
            out << "Checksum stored in bytes 48-51:    ";
            writeHexWord(out, stored);
            out << (stored == bytes.computedChecksum() ? ", equal" : ", different") << '\n';
        }
    }
    out << "Verdict: " << readVerdict(read) << '\n';
}

// Mirrors writeDump; an input that could not be opened or read keeps only its name and verdict.
OrderedJson dumpJson(const std::string& name, const RecordRead& read) {
    OrderedJson j = nameJson(name);
    if (read.status != RecordRead::Status::CannotOpen && read.status != RecordRead::Status::ReadError) {
        const DumpBytes bytes(read);
        j["length"] = read.length;
        j["stored"] = hexBytes(bytes.bytes(bytes.stored));
        j["plain"] = hexBytes(bytes.bytes(bytes.plain));
        if (bytes.count >= ConfigRecord::kChecksumOffset) j["checksumComputed"] = bytes.computedChecksum();
        if (bytes.count >= ConfigRecord::kSize) j["checksumStored"] = plainRecordChecksum(bytes.plain);
    }
    j["verdict"] = readVerdict(read);
    return j;
}
