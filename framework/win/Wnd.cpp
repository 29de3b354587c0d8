// SPDX-License-Identifier: MIT
#include "win/Wnd.h"

#include <QIcon>
#include <QScopeGuard>
#include <QVariant>
#include <QWidget>

#include <utility>

#include "core/ExceptionMessage.h"
#include "core/ModuleNames.h"
#include "win/MessageBoxPresenter.h"
#include "win/WindowMove.h"
#include "win/SystemMenu.h"
#include "win/WinApp.h"

namespace {
// The control id lives as a dynamic property on the widget itself, so it stays with the widget
// whoever holds it.
constexpr const char* kControlIdProperty = "brevantControlId";
constexpr const char* kBigIcon = "brevantBigIcon";
constexpr const char* kSmallIcon = "brevantSmallIcon";
constexpr int kSmallIconSize = 16;
}  // namespace

const MessageMap& CWnd::messageMap() {
    static const MessageMap map{&CCmdTarget::messageMap(), {}};
    return map;
}

void setControlId(QWidget* control, int id) { control->setProperty(kControlIdProperty, id); }

int controlId(const QWidget* control) {
    const QVariant v = control->property(kControlIdProperty);
    // A widget never given an id reads as 0.
    return v.isValid() ? v.toInt() : 0;
}

QWidget* CWnd::GetDlgItem(int id) const {
    if (!m_hWnd) return nullptr;
    // Only direct children are searched, so a control inside a nested child widget is not found.
    for (QWidget* child : m_hWnd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Checking that the property exists first keeps GetDlgItem(0) from matching widgets that
        // have no id.
        if (child->property(kControlIdProperty).isValid() && controlId(child) == id) return child;
    }
    return nullptr;
}

int CWnd::MessageBox(const std::string& text, unsigned type) {
    return showMessageBox({m_hWnd, text, AfxGetAppName(), type});
}

std::intptr_t CWnd::SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    const Message msg{message, wParam, lParam};
    // A handler may send further messages; Default() answers for the innermost one.
    const auto restore =
        qScopeGuard([this, outer = std::exchange(m_currentMessage, &msg)] { m_currentMessage = outer; });
    // The scope guard restores the outer message even when WindowProc throws, so Default() never
    // points at a dead local.
    return WindowProc(msg);
}

std::intptr_t CWnd::DeliverMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    try {
        return SendMessage(message, wParam, lParam);
    } catch (...) {
        const FailureMessage failure = AfxCurrentExceptionMessage();
        // Running out of memory gets the exclamation icon and any other failure the stop icon; the
        // message then counts as handled and answers 0.
        MessageBox(failure.text, MB_OK | (failure.outOfMemory ? MB_ICONEXCLAMATION : MB_ICONSTOP));
        return 0;
    }
}

bool CWnd::OnCommand(unsigned id) {
    if (OnCmdMsg(id)) return true;
    // Ids outside 0x8000..0xEFFF stay with this window, so a control id or a system command such
    // as 0xF060 never reaches the application.
    if (id >= 0x8000 && id <= 0xEFFF) {
        if (CWinApp* app = AfxGetApp()) return app->OnCmdMsg(id);
    }
    return false;
}

std::intptr_t CWnd::WindowProc(const Message& msg) {
    if (msg.message == WM_COMMAND) {
        // OnCommand's result is dropped, and WM_COMMAND always answers 0.
        OnCommand(static_cast<unsigned>(msg.wParam));
        return 0;
    }
    if (const MessageMapEntry* e = FindEntry(msg.message)) return e->call(*this, msg);
    return DefWindowProc(msg);
}

std::intptr_t CWnd::DefWindowProc(const Message& msg) {
    // Masking drops the low four bits, so 0xF062 becomes 0xF060, SC_CLOSE; WM_CLOSE then goes
    // through this window's own maps.
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
    // startWindowMove's result is ignored: where the platform has no move, nothing happens and the
    // message still answers 0.
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_MOVE) startWindowMove(m_hWnd);
    return 0;
}

// Called outside any SendMessage, there is no current message, and it answers 0.
std::intptr_t CWnd::Default() { return m_currentMessage ? DefWindowProc(*m_currentMessage) : 0; }

CMenu* CWnd::GetSystemMenu() const {
    SystemMenu* menu = SystemMenu::of(m_hWnd);
    return menu ? &menu->menu() : nullptr;
}

// Qt keeps one icon per window and picks the size it needs, so the window icon is made of the
// big icon's large images and the small one's 16-pixel image.
void CWnd::SetIcon(const QIcon& icon, bool bigIcon) {
    if (!m_hWnd) return;
    m_hWnd->setProperty(bigIcon ? kBigIcon : kSmallIcon, QVariant::fromValue(icon));
    const QIcon big = m_hWnd->property(kBigIcon).value<QIcon>();
    const QIcon small = m_hWnd->property(kSmallIcon).value<QIcon>();
    QIcon combined;
    // With a big icon of 16, 32 and 48 pixels and a small one set, the window icon gets big's 32
    // and 48 plus small's 16; with no small icon, big is scaled down to 16.
    for (const QSize& size : big.availableSizes())
        if (size.width() > kSmallIconSize) combined.addPixmap(big.pixmap(size));
    if (!small.isNull())
        combined.addPixmap(small.pixmap(kSmallIconSize, kSmallIconSize));
    else if (!big.isNull())
        combined.addPixmap(big.pixmap(kSmallIconSize, kSmallIconSize));
    m_hWnd->setWindowIcon(combined);
}

bool CWnd::IsIconic() const { return m_hWnd && m_hWnd->isMinimized(); }
