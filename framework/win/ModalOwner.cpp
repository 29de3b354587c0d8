// SPDX-License-Identifier: MIT
#include "win/ModalOwner.h"

#include <QApplication>

#include "win/WinApp.h"
#include "win/Wnd.h"

QWidget* AfxModalOwner(const CWnd* parent, const CWnd* self) {
    if (parent) return parent->GetSafeHwnd();
    // With no parent, the active modal widget wins over the main window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    CWinApp* app = AfxGetApp();
    // A main window asking for its own owner gets null.
    if (!app || !app->m_pMainWnd || app->m_pMainWnd == self) return nullptr;
    return app->m_pMainWnd->GetSafeHwnd();
}
