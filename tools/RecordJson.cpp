// SPDX-License-Identifier: MIT
#include "tools/RecordJson.h"

#include "core/CodePage.h"
#include "tools/HexText.h"
#include "tools/ReadReport.h"
#include "tools/TitleText.h"

namespace {

std::string compact(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

OrderedJson nameJson(const std::string& name) {
    OrderedJson j;
    j["file"] = name;
    if (!isValidUtf8(name)) j["fileHex"] = hexBytes(name);
    return j;
}

OrderedJson recordJson(const std::string& name, const RecordRead& read, bool values) {
    OrderedJson j = nameJson(name);
    using S = RecordRead::Status;
    if (read.status == S::CannotOpen || read.status == S::ReadError) {  // length not reliably known
        j["error"] = readVerdict(read);
        return j;
    }
    j["length"] = read.length;
    switch (read.status) {
    case S::Ok: {
        j["checksum"] = "ok";
        if (!values) break;
        const ConfigValues& v = read.values;
        j["titleName"] = titleToUtf8(v.titleName);
        j["customerId"] = v.customerId;
        j["keyAddr"] = v.keyAddr;
        j["hwType"] = v.hwType;
        j["style"] = v.style;
        j["jpegAddr"] = v.jpegAddr;
        j["titleHex"] = hexBytes(v.titleName);
        break;
    }
    case S::ChecksumMismatch: j["checksum"] = "mismatch"; break;
    default: j["error"] = readVerdict(read); break;
    }
    return j;
}

void writeJsonLine(std::ostream& out, const OrderedJson& object) { out << compact(object) << '\n'; }

std::string markedUtf8(const std::string& text) {
    return OrderedJson::parse(compact(OrderedJson(text))).get<std::string>();
}
