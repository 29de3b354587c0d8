// SPDX-License-Identifier: MIT
#include "win/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>

#include <filesystem>
#include <system_error>

#include "core/HelpContext.h"
#include "core/PathText.h"
#include "win/HelpKey.h"
#include "win/ModalOwner.h"
#include "res/resource.h"

std::vector<FileFilter> parseFileFilter(const std::string& filter) {
    std::vector<FileFilter> pairs;
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (start <= filter.size()) {
        const auto bar = filter.find('|', start);
        const auto end = bar == std::string::npos ? filter.size() : bar;
        fields.push_back(filter.substr(start, end - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // An empty description ends the list.
    for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2)
        pairs.push_back({fields[i], fields[i + 1]});
    return pairs;
}

QStringList qtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        for (const QString& p : QString::fromStdString(f.patterns).split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        }
        // The dialog hides the pattern part (HideNameFilterDetails), so the user sees
        // the description exactly as given.
        list << QString::fromStdString(f.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return list;
}

namespace {

// The path a choice names, as bytes. Qt holds names as text and does not list a name that is
// not UTF-8; such a name is typed as the fields show it ("caf\xE9.cfg", PathText.h). A name
// that exists as typed is taken as it is.
std::string chosenPath(const QString& chosen) {
    const std::string literal = QFile::encodeName(chosen).toStdString();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(literal, ec))) return literal;
    return pathFromText(chosen.toStdString());
}

// The help key in a file dialog: the dialog has no dialog keys of the framework.
class FileDialogHelpKey : public QObject {
public:
    explicit FileDialogHelpKey(QWidget& dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~FileDialogHelpKey() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &m_dialog || !isHelpKey(key->key(), key->modifiers())) return false;
        AfxSendHelpCommand();
        return true;
    }

private:
    QWidget& m_dialog;
};

class QtFileChooser : public FileChooser {
public:
    std::optional<std::string> choose(const FileDialogRequest& r) override {
        QFileDialog dialog(r.owner);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setOption(QFileDialog::DontResolveSymlinks);
        dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // A typed name of a file that does not exist is returned too; whoever opens it
        // reports the failure.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = qtNameFilters(r.filters);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.front());
        }
        dialog.setWindowModality(Qt::ApplicationModal);
        // The help key asks about the file dialog (the dialog in front, CFileDialog::DoModal).
        const FileDialogHelpKey helpKey(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return chosenPath(dialog.selectedFiles().front());
    }
};

}  // namespace

Seam<FileChooser>& fileChooserSeam() {
    static QtFileChooser qtChooser;
    static Seam<FileChooser> seam(qtChooser);
    return seam;
}

CFileDialog::CFileDialog(bool openFileDialog, const char* filter)
    : m_request{openFileDialog, nullptr, filter ? parseFileFilter(filter) : std::vector<FileFilter>{}} {}

int CFileDialog::DoModal() {
    m_request.owner = AfxModalOwner();
    const ScopedFrontDialog front(AFX_IDD_FILE_DIALOG);
    std::optional<std::string> path = fileChooserSeam().get().choose(m_request);
    if (!path) return IDCANCEL;
    m_path = *path;
    return IDOK;
}
