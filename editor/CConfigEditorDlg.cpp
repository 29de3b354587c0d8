// SPDX-License-Identifier: MIT
#include "editor/CConfigEditorDlg.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <system_error>
#include <utility>

#include "editor/CAboutBox.h"
#include "editor/EditorExchange.h"
#include "record/FileCommands.h"
#include "win/FileDialog.h"
#include "core/IconPlacement.h"
#include "win/ProgramIcon.h"
#include "core/StringTable.h"
#include "win/Menu.h"
#include "res/resource.h"

// The icon is loaded once here; OnInitDialog sets it as both window icons and OnPaint draws it
// while the dialog is minimised.
CConfigEditorDlg::CConfigEditorDlg(CWnd* parent)
    : CDialog(IDD_CONFIG_EDITOR, parent), m_icon(AfxLoadIcon(IDI_PROGRAM)) {
    SetPathField(IDC_INPUT_FILE);
    SetPathField(IDC_OUTPUT_FILE);
}

CConfigEditorDlg::~CConfigEditorDlg() = default;

// Built once, on the first call, and names CDialog's map as its base. The system-command handler
// is listed with the paint and button handlers.
const MessageMap& CConfigEditorDlg::messageMap() {
    static const MessageMapEntry entries[] = {
        onSysCommand<&CConfigEditorDlg::OnSysCommand>(),
        onMessage<&CConfigEditorDlg::OnPaint>(WM_PAINT),
        onCommand<&CConfigEditorDlg::OnOpen>(IDC_OPEN),
        onCommand<&CConfigEditorDlg::OnSaveAs>(IDC_SAVE_AS),
    };
    static const MessageMap map{&CDialog::messageMap(), entries};
    return map;
}

// The base exchange runs first, then the editor's own list. showState and takeState both reach
// this through UpdateData.
void CConfigEditorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    exchangeEditorState(pDX, m_state);
}

bool CConfigEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The About entry goes after the system menu's own items.
    if (CMenu* sysMenu = GetSystemMenu()) {
        // When the string loads empty, neither the separator nor the About item is added, so the
        // system menu stays as it was.
        const std::string about = AfxLoadString(IDS_ABOUT_MENU);
        if (!about.empty()) {
            sysMenu->AppendMenu(MF_SEPARATOR);
            sysMenu->AppendMenu(MF_STRING, IDM_ABOUT, about);
        }
    }

    // One icon serves as the big and the small window icon.
    SetIcon(m_icon, true);
    SetIcon(m_icon, false);

    // Queued: the window is shown by the time the loop runs it, and owns Open's messages.
    if (m_startFile) QTimer::singleShot(0, GetSafeHwnd(), [this] { DeliverMessage(WM_COMMAND, IDC_OPEN); });
    return true;
}

// The path is made absolute now, so a later change of working folder cannot change which file the
// first Open reads. For example, "cfg.rec" with the working folder /work becomes "/work/cfg.rec".
// If std::filesystem::absolute reports an error, the path is kept as given.
void CConfigEditorDlg::OpenAtStart(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    m_startFile = ec ? path : absolute.string();
}

void CConfigEditorDlg::OnSysCommand(unsigned nID, long) {
    // The low four bits are masked off before comparing, so an id that differs from IDM_ABOUT only
    // in those bits still opens the box. Every other system command goes to the default handling.
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutBox about;
        about.DoModal();
    } else {
        Default();
    }
}

// Only a minimised dialog is painted here. Otherwise the default painting draws the dialog as
// usual.
void CConfigEditorDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    // Minimised: the icon centred on the erased background.
    QWidget* window = GetSafeHwnd();
    QPainter painter(window);
    const QRect client = window->rect();
    painter.fillRect(client, window->palette().window());
    // Each axis is placed separately, from the client size and the standard icon size.
    const int x = minimisedIconOffset(client.width(), kStandardIconSize);
    const int y = minimisedIconOffset(client.height(), kStandardIconSize);
    m_icon.paint(&painter, QRect(x, y, kStandardIconSize, kStandardIconSize));
}

// The global qualifier is needed: an unqualified OnOpen here would find this member rather than
// the free command that takes the state and the window.
void CConfigEditorDlg::OnOpen() { ::OnOpen(m_state, *this); }

void CConfigEditorDlg::OnSaveAs() { ::OnSaveAs(m_state, *this); }

// A start file set by OpenAtStart answers the first Open only: std::exchange hands it over and
// empties m_startFile, so every later Open, and every Save as, shows the file dialog.
std::optional<std::string> CConfigEditorDlg::chooseFile(bool forSaving) {
    if (!forSaving && m_startFile) return std::exchange(m_startFile, std::nullopt);
    CFileDialog dialog(!forSaving, kRecordFileFilter);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.GetPathName();
}

void CConfigEditorDlg::showMessage(const std::string& text) { MessageBox(text, MB_ICONERROR); }

// Fills the fields from m_state. takeState reads them back with validation and returns false after
// a refusal, which has already been reported by then.
bool CConfigEditorDlg::showState() { return UpdateData(false); }

bool CConfigEditorDlg::takeState() { return UpdateData(true); }
