// SPDX-License-Identifier: MIT
#include "win/Dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "core/CodePage.h"
#include "core/PathText.h"
#include "core/HelpContext.h"
#include "win/DialogKeyboard.h"
#include "win/DialogWindow.h"
#include "win/FieldEdit.h"
#include "win/FrameCentring.h"
#include "win/MessageBoxes.h"
#include "win/ModalOwner.h"
#include "res/resource.h"

CDialog::CDialog(int templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

const MessageMap& CDialog::messageMap() {
    static const MessageMapEntry entries[] = {
        onCommand<&CDialog::OnOK>(IDOK),
        onCommand<&CDialog::OnCancel>(IDCANCEL),
    };
    static const MessageMap map{&CWnd::messageMap(), entries};
    return map;
}

int CDialog::DoModal() {
    const DialogTemplate* t = findDialogTemplate(m_templateId);
    if (!t || m_window) return -1;
    QWidget* owner = AfxModalOwner(m_pParentWnd, this);
    m_window = std::make_unique<DialogWindow>(*this, *this, *t, owner);
    DialogWindow* window = m_window.get();
    new DialogKeyboard(*window);
    // The help key asks about this dialog until it ends or another runs over it.
    const ScopedFrontDialog front(m_templateId);
    if (owner) window->setWindowModality(Qt::WindowModal);
    m_hWnd = window;
    m_ended = false;
    m_result = -1;

    const bool wantsFocus = DeliverMessage(WM_INITDIALOG) != 0;
    if (!m_ended) {
        // Centred on every start: over the owner's frame where the window system has it (Qt's
        // idea of it can lag behind a move the window manager made), or in the work area.
        // The platform window is made first so that the frame counts where it is known.
        window->winId();
        QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        centreWithFrame(*window, owner ? frameGeometryOf(*owner) : area, area,
                        owner ? frameMargins(*owner) : QMargins());
        window->show();
        window->raise();
        window->activateWindow();
        if (wantsFocus) focusFirstTabStop();
        QEventLoop loop;
        m_loop = &loop;
        if (!m_ended) loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    window->hide();
    // The owner takes the activation back when the dialog had it (or nothing has it now).
    if (owner && owner->isVisible() && (!QApplication::activeWindow() || QApplication::activeWindow() == window))
        owner->activateWindow();
    m_hWnd = nullptr;
    m_window.reset();
    return m_result;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_hWnd) m_hWnd->hide();
    if (m_loop) m_loop->exit(result);
}

void CDialog::focusFirstTabStop() {
    for (const DialogControl& c : m_window->controls()) {
        if (c.isTabStop()) {
            c.focus(Qt::TabFocusReason);
            return;
        }
    }
}

bool CDialog::OnInitDialog() {
    if (!UpdateData(false)) {
        EndDialog(-1);
        return false;
    }
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

std::intptr_t CDialog::WindowProc(const Message& msg) {
    if (msg.message == WM_INITDIALOG) return OnInitDialog() ? 1 : 0;
    return CWnd::WindowProc(msg);
}

std::intptr_t CDialog::DefWindowProc(const Message& msg) {
    // The dialog manager turns a close into the cancel command.
    if (msg.message == WM_CLOSE) return SendMessage(WM_COMMAND, IDCANCEL);
    return CWnd::DefWindowProc(msg);
}

// The field operations over the edit controls. Titles go through the 8-bit code page;
// path fields are the file-system bytes, as text where they are UTF-8 (PathText.h).
namespace {
constexpr qsizetype kLeaveAloneLimit = 255;
}

FieldEdit* CDialog::field(int id) const { return dynamic_cast<FieldEdit*>(GetDlgItem(id)); }

bool CDialog::hasField(int id) const { return field(id) != nullptr; }

std::string CDialog::getFieldText(int id, std::optional<int> limit) const {
    FieldEdit* edit = field(id);
    if (!edit) return {};
    QString text = edit->text();
    if (limit) text.truncate(*limit);
    const std::string utf8 = text.toStdString();
    return m_pathFields.count(id) ? pathFromText(utf8) : utf8ToCp1252(utf8);
}

void CDialog::setFieldText(int id, const std::string& text) {
    FieldEdit* edit = field(id);
    if (!edit) return;
    const QString shown = QString::fromStdString(m_pathFields.count(id) ? pathToText(text) : cp1252ToUtf8(text));
    // setText would move the caret and drop the selection: a field that already shows
    // exactly this text is left alone.
    if (shown.size() <= kLeaveAloneLimit && edit->text() == shown) return;
    edit->setProgramText(shown);
}

void CDialog::focusAndSelectField(int id) {
    if (FieldEdit* edit = field(id)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void CDialog::limitFieldText(int id, int limit) {
    if (FieldEdit* edit = field(id)) edit->setInputLimit(limit);
}

void CDialog::showValidationMessage(const std::string& text, std::optional<unsigned>) {
    // The exchange keeps the help-prompt context for the string id around this call.
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
