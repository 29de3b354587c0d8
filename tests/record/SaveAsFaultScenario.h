// SPDX-License-Identifier: MIT
// Save as under the fault sweep, on each path a save can take: a new file (also through a
// dangling link), a replaced one (directly, through a link, a dangling link, without unnamed
// files, with unnamed files but no hard links, with an ACL and an attribute), and the
// in-place writes (hard links, a folder refusing new files, a rename refused in a sticky
// folder or for a bind-mounted file). Whatever the ending, the old file is whole with every link joined
// and its metadata, or the new record is in place and nothing is wider than before;
// no temporary file is left.
#pragma once

#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>

#include "FaultSweep.h"
#include "support/PosixAcl.h"

enum class SavePath {
    newFile,
    replace,
    link,
    danglingLink,
    named,
    noHardLinks,
    metadata,
    hardLinks,
    refusedFolder,
    refusedRename,
    bindMounted
};

inline constexpr const char* kAclName = kAccessAclName;

class SaveAsScenario : public Scenario {
public:
    SaveAsScenario(SavePath path, const char* name) : m_pathKind(path), m_name(name) {}
    const char* name() const override { return m_name; }
    // Attributes and ACLs on the file system of the temporary folder, as users meet them.
    TempFolder::Medium medium() const override {
        return m_pathKind == SavePath::metadata ? TempFolder::Medium::disk : TempFolder::Medium::memory;
    }

    void prepare(const TempFolder& folder, FakeEditorWindow& window) override {
        m_path = folder.path("out.cfg");
        const bool throughLink = m_pathKind == SavePath::link || m_pathKind == SavePath::danglingLink;
        m_written = throughLink ? "real.cfg" : "out.cfg";
        if (existing()) {
            const std::string file = folder.path(m_written);
            // In place the old file is longer than a record: it must be trimmed and restored whole.
            writeBytes(file, inPlace() ? Bytes(100, 0x5A) : storedBytes(valuesInFile()));
            ::chmod(file.c_str(), 0640);
            if (m_pathKind == SavePath::metadata) {
                const std::string acl = aclGrantingUser(4321);
                ::setxattr(file.c_str(), kAclName, acl.data(), acl.size(), 0);
                ::setxattr(file.c_str(), "user.note", "kept", 4, 0);
            }
            if (m_pathKind == SavePath::hardLinks) ::link(file.c_str(), folder.path("twin.cfg").c_str());
        }
        if (throughLink) std::filesystem::create_symlink("real.cfg", m_path);
        m_before = snapshot(folder);
        window.answers = {m_path};
        window.fields["titleName"] = "typed title";
        window.fields["keyAddr"] = "123456";
    }
    void configure(FaultySystemCalls& calls) const override {
        if (m_pathKind == SavePath::named) calls.withoutUnnamedFiles();
        if (m_pathKind == SavePath::noHardLinks) calls.withoutHardLinks();
        if (m_pathKind == SavePath::refusedFolder) calls.refuseNewFiles();
        if (m_pathKind == SavePath::refusedRename) calls.refuseRename();
        if (m_pathKind == SavePath::bindMounted) calls.refuseRename(EBUSY);
    }
    void run(EditorState& state, FakeEditorWindow& window) override { OnSaveAs(state, window); }

    bool mustRaise(const Fault& f, const FaultySystemCalls& dryRun) const override {
        switch (f.call) {
        case Call::write:
        case Call::ftruncate:
        case Call::pwrite: return true;
        case Call::fsync: return !(folderSync(f) && f.osError == EINVAL);  // EINVAL: folders cannot be synced
        case Call::pread:
            return renameRefused();  // elsewhere read when opening
        // Another way, another name, or a named file where links are refused.
        case Call::linkat: return f.osError != ENOENT && f.osError != EEXIST && !withoutHardLinks(f.osError);
        case Call::renameat:  // a refused rename writes in place
            return !(existing() &&
                     (f.osError == EPERM || f.osError == EACCES || f.osError == EBUSY || f.osError == EXDEV));
        case Call::close: return f.nth == temporaryClose(dryRun);
        default: return false;
        }
    }

    void check(const Ending& run, const Fault& f, const FaultySystemCalls&, const EditorState& before,
               const EditorState& state, const FakeEditorWindow::Fields& fieldsBefore, const FakeEditorWindow& window,
               const TempFolder& folder) const override {
        ConfigValues taken = before.m_values;
        taken.titleName = "typed title";
        taken.keyAddr = 123456;
        EXPECT_EQ(state.m_values, taken);
        EXPECT_EQ(state.m_outputPath, m_path);
        EXPECT_EQ(Bytes(state.m_record.begin(), state.m_record.end()), storedBytes(taken));
        const Bytes record = storedBytes(taken);

        const std::vector<std::string> throughWrite = {"takeState", "chooseFile(save)"};
        std::vector<std::string> throughShow = throughWrite;
        throughShow.push_back("showState");
        switch (run.outcome) {
        case Outcome::abort:
            EXPECT_EQ(window.calls, (std::vector<std::string>{"takeState", "chooseFile(save)", "showMessage(abort!)"}));
            EXPECT_EQ(window.fields, fieldsBefore);
            expectUntouched(folder, f);
            break;
        case Outcome::fileError: {
            // Where the fault leaves no way around a refused rename, the refusal is the error.
            const int refusal = m_pathKind == SavePath::bindMounted ? EBUSY : EPERM;
            const int osError = renameRefused() && run.error->GetOsError() == refusal ? refusal : f.osError;
            EXPECT_EQ(run.error->GetCause(), CFileException::ErrnoToCause(osError));
            EXPECT_EQ(run.error->GetOsError(), osError);
            // A failed write names the file by its full path; finishing it names none.
            EXPECT_EQ(run.error->what(),
                      CFileException::CauseText(CFileException::ErrnoToCause(osError), commandsWrite(f) ? m_path : ""));
        }
            if (commandsWrite(f)) {
                EXPECT_EQ(window.calls, throughWrite);
                EXPECT_EQ(window.fields, fieldsBefore);
            } else {
                EXPECT_EQ(window.calls, throughShow);
                expectFieldsShow(window, state);
            }
            // Only a failing folder sync comes after the new file took the old one's place.
            if (folderSync(f))
                expectSaved(folder, f, record);
            else
                expectUntouched(folder, f);
            break;
        case Outcome::success:
            EXPECT_EQ(window.calls, throughShow);
            expectFieldsShow(window, state);
            expectSaved(folder, f, record);
            break;
        }
    }

private:
    bool existing() const { return m_pathKind != SavePath::newFile && m_pathKind != SavePath::danglingLink; }
    // The command's own write (CFile::Write), as opposed to one Close makes: without hard
    // links the bytes are written once more, to a named file.
    bool commandsWrite(const Fault& f) const {
        return f.call == Call::write && (m_pathKind != SavePath::noHardLinks || f.nth == 1);
    }
    bool renameRefused() const { return m_pathKind == SavePath::refusedRename || m_pathKind == SavePath::bindMounted; }
    bool inPlace() const {
        return m_pathKind == SavePath::hardLinks || m_pathKind == SavePath::refusedFolder || renameRefused();
    }
    // A replacement syncs the file (fsync #1), then its folder (fsync #2). Without hard links
    // the unnamed file synced first cannot be named: a named one is synced second.
    bool folderSync(const Fault& f) const {
        const int nth = m_pathKind == SavePath::noHardLinks ? 3 : 2;
        return f.call == Call::fsync && f.nth == nth && !inPlace();
    }
    // The close of the temporary file that replaces the target: the last one closed (without
    // hard links, an unnamed one that could not be named is dropped before it).
    static int temporaryClose(const FaultySystemCalls& dryRun) {
        const std::vector<std::string>& closed = dryRun.closed();
        for (std::size_t i = closed.size(); i-- > 0;)
            if (isTemporary(closed[i])) return static_cast<int>(i) + 1;
        return -1;
    }
    // Faults the save may meet by keeping less metadata, never by widening it.
    static bool metadataRefused(const Fault& f) {
        const bool metadataCall = f.call == Call::fchown || f.call == Call::fchmod || f.call == Call::flistxattr ||
                                  f.call == Call::fgetxattr || f.call == Call::fsetxattr ||
                                  f.call == Call::fremovexattr;
        // Metadata that does not fit, or an I/O error, fails the save instead.
        return metadataCall && f.osError != EIO && f.osError != ENOSPC && f.osError != EDQUOT && f.osError != E2BIG;
    }

    // The folder now. A temporary name that could not be removed is the one thing its
    // own failure may leave.
    static std::map<std::string, Entry> folderNow(const TempFolder& folder, const Fault& f) {
        std::map<std::string, Entry> now = snapshot(folder);
        if (f.call == Call::unlinkat)
            std::erase_if(now, [](const auto& e) { return e.first.find(".tmp") != std::string::npos; });
        return now;
    }

    void expectUntouched(const TempFolder& folder, const Fault& f) const {
        EXPECT_EQ(folderNow(folder, f), m_before) << "a file was damaged or left behind";
    }

    void expectSaved(const TempFolder& folder, const Fault& f, const Bytes& record) const {
        const std::map<std::string, Entry> now = folderNow(folder, f);
        std::map<std::string, Entry> expected = m_before;
        const std::string bytes(record.begin(), record.end());
        // Told that the chosen name does not exist, the command rightly creates it afresh
        // (a hard link to it then keeps the old bytes alone).
        if (f.call == Call::fstatat && f.osError == ENOENT) {
            for (const std::string& name : {std::string("out.cfg"), m_written}) {
                const auto it = now.find(name);
                if (it == now.end() || it->second.content != bytes || it->second.links != 1) continue;
                std::map<std::string, Entry> fresh = m_before;
                fresh[name] = it->second;
                if (fresh.count("twin.cfg")) fresh["twin.cfg"].links = 1;
                if (fresh == now) return;
            }
        }
        for (auto& [name, entry] : expected)
            if (name == m_written || (name == "twin.cfg" && m_pathKind == SavePath::hardLinks)) entry.content = bytes;
        if (!existing()) {  // a new file: its mode is the umask's, checked elsewhere
            ASSERT_EQ(now.count(m_written), 1u) << "nothing was created";
            EXPECT_EQ(now.at(m_written).content, bytes);
            EXPECT_EQ(now.at(m_written).links, 1u);
            expected[m_written] = now.at(m_written);
        }
        if (!metadataRefused(f) || !existing()) {
            EXPECT_EQ(now, expected);
            return;
        }
        // Metadata refused: the same names and bytes; mode and attributes no wider.
        ASSERT_EQ(now.size(), expected.size());
        for (const auto& [name, entry] : expected) {
            SCOPED_TRACE(name);
            ASSERT_EQ(now.count(name), 1u);
            const Entry& got = now.at(name);
            EXPECT_EQ(got.content, entry.content);
            EXPECT_EQ(got.links, entry.links);
            EXPECT_EQ(got.mode & 07777 & ~(entry.mode & 07777), 0u) << "wider mode";
            for (const auto& [attribute, value] : got.attributes) {
                ASSERT_EQ(entry.attributes.count(attribute), 1u) << attribute << " appeared";
                EXPECT_EQ(value, entry.attributes.at(attribute)) << attribute;
            }
            if (entry.attributes.count(kAclName) && !got.attributes.count(kAclName)) {
                EXPECT_EQ(got.mode & 077, 0u) << "the ACL was dropped but others keep their bits";
            }
        }
    }

    SavePath m_pathKind;
    const char* m_name;
    std::string m_path;
    std::string m_written;  // the name whose bytes a save replaces
    std::map<std::string, Entry> m_before;
};
