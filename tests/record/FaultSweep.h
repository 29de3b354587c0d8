// SPDX-License-Identifier: MIT
// The fault sweep's shared parts: a fault, how a command ended, a folder's snapshot, and
// the scenario interface that each command's sweep implements.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "CommandFixture.h"
#include "support/FaultySystemCalls.h"
#include "core/File.h"

constexpr Call kEveryCall[] = {
#define BREVANT_CALL(name, Result, parameters, arguments) Call::name,
    BREVANT_SYSTEM_CALLS(BREVANT_CALL)
#undef BREVANT_CALL
};

inline const char* callName(Call call) {
    static const char* const kNames[] = {
#define BREVANT_CALL(name, Result, parameters, arguments) #name,
        BREVANT_SYSTEM_CALLS(BREVANT_CALL)
#undef BREVANT_CALL
    };
    return kNames[static_cast<int>(call)];
}

struct Fault {
    Call call;
    int nth;
    int osError;
};

inline std::string describe(const Fault& f) {
    return std::string(callName(f.call)) + " #" + std::to_string(f.nth) + " fails with " + ::strerrordesc_np(f.osError);
}

enum class Outcome { success, abort, fileError };

// One command run under a fault.
struct Ending {
    Outcome outcome = Outcome::success;
    std::optional<CFileException> error;
};

// One folder entry: a link as "-> target", a file as its bytes, with its mode, link
// count and extended attributes.
struct Entry {
    std::string content;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<std::string, std::string> attributes;
    bool operator==(const Entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    os << "{" << e.content.size() << " bytes, mode " << std::oct << e.mode << std::dec << ", " << e.links
       << " links, attributes";
    for (const auto& [name, value] : e.attributes) os << " " << name;
    return os << "}";
}

inline std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> result;
    char names[4096];
    const ssize_t listed = ::llistxattr(path.c_str(), names, sizeof names);
    for (const char* name = names; listed > 0 && name < names + listed; name += std::strlen(name) + 1) {
        char value[4096];
        const ssize_t size = ::lgetxattr(path.c_str(), name, value, sizeof value);
        if (size >= 0) result[name] = std::string(value, static_cast<std::size_t>(size));
    }
    return result;
}

inline std::map<std::string, Entry> snapshot(const TempFolder& folder) {
    std::map<std::string, Entry> entries;
    for (const std::string& name : folder.names()) {
        const std::string path = folder.path(name);
        struct ::stat info {};
        ::lstat(path.c_str(), &info);
        Entry& e = entries[name];
        e.mode = info.st_mode;
        e.links = info.st_nlink;
        e.attributes = attributesOf(path);
        if (S_ISLNK(info.st_mode)) {
            e.content = "-> " + std::filesystem::read_symlink(path).string();
        } else {
            const Bytes bytes = readBytes(path);
            e.content = std::string(bytes.begin(), bytes.end());
        }
    }
    return entries;
}

// A command on real files in a fresh folder: how to set it up and what each ending must leave.
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual const char* name() const = 0;
    // Thousands of cases: in memory, unless the scenario needs what only a disk may have.
    virtual TempFolder::Medium medium() const { return TempFolder::Medium::memory; }
    // Puts the files in place and answers the file dialog.
    virtual void prepare(const TempFolder& folder, FakeEditorWindow& window) = 0;
    // Standing conditions of the file system or folder, for the dry run and every fault.
    virtual void configure(FaultySystemCalls&) const {}
    virtual void run(EditorState& state, FakeEditorWindow& window) = 0;
    // The faults that must end in a file error carrying the injected errno: the calls
    // after the file is open, which no fallback can absorb.
    virtual bool mustRaise(const Fault& f, const FaultySystemCalls& dryRun) const = 0;
    virtual void check(const Ending& run, const Fault& f, const FaultySystemCalls& dryRun, const EditorState& before,
                       const EditorState& state, const FakeEditorWindow::Fields& fieldsBefore,
                       const FakeEditorWindow& window, const TempFolder& folder) const = 0;
};

inline void PrintTo(const std::shared_ptr<Scenario>& s, std::ostream* os) { *os << s->name(); }

inline void expectFieldsShow(const FakeEditorWindow& window, const EditorState& state) {
    EditorState copy = state;
    FakeEditorWindow shown(copy);
    EXPECT_EQ(window.fields, shown.fields);
}
