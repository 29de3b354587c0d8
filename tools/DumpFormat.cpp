// SPDX-License-Identifier: MIT
#include "tools/DumpFormat.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "res/FieldLabels.h"
#include "tools/HexText.h"
#include "tools/ReadReport.h"
#include "tools/ShowFormat.h"
#include "tools/TerminalText.h"
#include "tools/TitleText.h"

namespace {

struct FieldSpan {
    int offset;
    int width;
    std::string_view name;
};

// In record order; the labels are the editor's where the editor shows the field.
constexpr FieldSpan kFields[] = {
    {ConfigRecord::kTitleOffset, ConfigRecord::kTitleFieldSize, fieldLabel(IDC_TITLE_NAME)},
    {ConfigRecord::kCustomerIdOffset, 4, fieldLabel(IDC_CUSTOMER_ID)},
    {ConfigRecord::kKeyAddrOffset, 4, fieldLabel(IDC_KEY_ADDR)},
    {ConfigRecord::kHwTypeOffset, 1, fieldLabel(IDC_HW_TYPE)},
    {ConfigRecord::kStyleOffset, 1, fieldLabel(IDC_STYLE)},
    {ConfigRecord::kReservedOffset, 2, "reserved"},
    {ConfigRecord::kJpegAddrOffset, 4, fieldLabel(IDC_JPEG_ADDR)},
    {ConfigRecord::kChecksumOffset, 4, "checksum"},
};

// The bytes read, and their plain form; bytes not read are zero in both.
struct DumpBytes {
    std::array<std::uint8_t, ConfigRecord::kSize> stored{};
    std::array<std::uint8_t, ConfigRecord::kSize> plain{};
    int count = 0;

    explicit DumpBytes(const RecordRead& read) : count(static_cast<int>(read.bytesRead)) {
        std::copy_n(read.stored.begin(), count, stored.begin());
        plain = stored;
        invertBytes(plain.data(), count);
    }
    std::uint32_t computedChecksum() const { return computeChecksum(plain.data(), ConfigRecord::kChecksummedBytes); }
    std::string_view bytes(const std::array<std::uint8_t, ConfigRecord::kSize>& which) const {
        return {reinterpret_cast<const char*>(which.data()), static_cast<std::size_t>(count)};
    }
};

void writeHexWord(std::ostream& out, std::uint32_t w) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", w);
    out << w << " (" << buf << ")";
}

}  // namespace

std::string fieldAtOffset(int offset) {
    for (const FieldSpan& f : kFields) {
        if (offset < f.offset || offset >= f.offset + f.width) continue;
        std::string name(f.name);
        if (f.width > 1) name.append("[").append(std::to_string(offset - f.offset)).append("]");
        return name;
    }
    return "beyond the record";
}

void writeDump(std::ostream& out, const std::string& name, const RecordRead& read) {
    const DumpBytes bytes(read);
    out << forTerminal(name) << ": " << read.length << " bytes\n";
    out << "Offset  Stored  Plain  Field\n";
    for (int i = 0; i < bytes.count; ++i) {
        char lead[48];
        std::snprintf(lead, sizeof lead, "%6d  %02X      %02X     ", i, bytes.stored[i], bytes.plain[i]);
        out << lead << fieldAtOffset(i);
        // A title byte as the editor shows it, quoted.
        if (i < ConfigRecord::kTitleFieldSize && bytes.plain[i] != 0)
            out << " '" << titleForTerminal(std::string(1, static_cast<char>(bytes.plain[i]))) << '\'';
        out << '\n';
    }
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
