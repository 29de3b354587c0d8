// SPDX-License-Identifier: MIT
// The open and save file dialogs. Every choice goes through one chooser, so tests
// can inject choices; the production chooser runs a QFileDialog modal over the owner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QStringList>

#include "core/Seam.h"

class QWidget;

struct FileFilter {
    std::string description;  // "CFG Files (*.cfg)"
    std::string patterns;     // "*.cfg"; several are separated by ";"
};

// "desc|pattern|desc|pattern||" as description and pattern pairs.
std::vector<FileFilter> parseFileFilter(const std::string& filter);

// The filters as QFileDialog name filters. Each keeps its description as the text
// the user sees; "*.*" becomes "*" so that names without a dot are listed too.
QStringList qtNameFilters(const std::vector<FileFilter>& filters);

// No default extension is ever added and no name is proposed; saving over an existing file
// asks no question.
struct FileDialogRequest {
    bool open;       // the open kind, else the save kind
    QWidget* owner;  // the window the dialog is modal over; may be null
    std::vector<FileFilter> filters;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path (UTF-8), or nothing when cancelled or when the dialog failed.
    virtual std::optional<std::string> choose(const FileDialogRequest& request) = 0;
};

// The chooser in force: the Qt one unless a test holds an override.
Seam<FileChooser>& fileChooserSeam();

// Owned by the main window's last active popup (ModalOwner.h), which it disables meanwhile.
class CFileDialog {
public:
    CFileDialog(bool openFileDialog, const char* filter);

    // IDOK with a path chosen; IDCANCEL when cancelled or when the dialog failed.
    int DoModal();
    std::string GetPathName() const { return m_path; }

private:
    FileDialogRequest m_request;
    std::string m_path;
};
