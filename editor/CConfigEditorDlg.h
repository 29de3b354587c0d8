// SPDX-License-Identifier: MIT
// The editor dialog: shows and edits one configuration record, runs Open and Save as.
#pragma once

#include <QIcon>

#include "win/Dialog.h"
#include "record/EditorState.h"
#include "record/EditorWindow.h"

class CConfigEditorDlg : public CDialog, public EditorWindow {
public:
    explicit CConfigEditorDlg(CWnd* parent = nullptr);
    ~CConfigEditorDlg() override;

    // What the editor holds between commands; the field exchange shows and takes it.
    EditorState& state() { return m_state; }

    // Runs Open on `path` once the dialog is shown, as if the open dialog had chosen it:
    // Open's messages and outcomes. A relative path is taken from the current folder.
    void OpenAtStart(const std::string& path);

    const MessageMap* GetMessageMap() const override { return &messageMap(); }
    static const MessageMap& messageMap();

    bool OnInitDialog() override;

    // EditorWindow
    std::optional<std::string> chooseFile(bool forSaving) override;
    void showMessage(const std::string& text) override;
    bool showState() override;
    bool takeState() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSysCommand(unsigned nID, long lParam);
    void OnPaint();
    void OnOpen();
    void OnSaveAs();

    EditorState m_state;
    QIcon m_icon;
    std::optional<std::string> m_startFile;  // chosen for the first Open, then gone
};
