// SPDX-License-Identifier: MIT
#include "win/FileDialog.h"

#include <QFile>
#include <QFileDialog>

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
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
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
    std::optional<std::string> path = fileChooserSeam().get().choose(m_request);
    if (!path) return IDCANCEL;
    m_path = *path;
    return IDOK;
}
