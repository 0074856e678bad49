// The main window's bars and texts: toolbar, status bar, tray icon and the
// menus' texts by position.
#include "console/MainFrameWnd.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/OrbaDocumentLoadMap.h"
#include "engine/PelwickIds.h"
#include "platform/framework/Icons.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WinApp.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

// Twenty-two entries, seven of them ID_SEPARATOR, leave fifteen commands; kToolTips has one entry
// for each of those fifteen.
constexpr UINT kToolBarButtons[] = {
    framework::ID_FILE_NEW, ID_SEPARATOR, framework::ID_FILE_OPEN, ID_FILE_CLOSE_WINDOW, ID_FILE_SAVE_MAP, ID_SEPARATOR,
    ID_EDIT_DELETE, ID_SEPARATOR, ID_TOGGLE_LIST_STYLE, ID_JUMP_TO_PARENT_GROUP, ID_SEPARATOR, ID_EDIT_CUT_DEVICE,
    ID_EDIT_COPY_DEVICE, ID_EDIT_PASTE_DEVICE, ID_SEPARATOR, ID_EDIT_ADD_GROUP, ID_EDIT_ADD_DEVICE, ID_SEPARATOR,
    ID_VIEW_ARRANGE_ICONS, ID_SEPARATOR, ID_VIEW_OPEN_QUORLANE, ID_HELP_CONTENT};

// Tooltip string of each button, in button order.
constexpr struct
{
    // The button's command id; separators have none, so they get no tooltip entry.
    UINT command;
    UINT text;
} kToolTips[] = {{framework::ID_FILE_NEW, 60666}, {framework::ID_FILE_OPEN, 60667}, {ID_FILE_CLOSE_WINDOW, 60668},
                 {ID_FILE_SAVE_MAP, 60669}, {ID_EDIT_DELETE, 60670}, {ID_TOGGLE_LIST_STYLE, 60671},
                 {ID_JUMP_TO_PARENT_GROUP, 60672}, {ID_EDIT_CUT_DEVICE, 60673}, {ID_EDIT_COPY_DEVICE, 60674},
                 {ID_EDIT_PASTE_DEVICE, 60675}, {ID_EDIT_ADD_GROUP, 60676}, {ID_EDIT_ADD_DEVICE, 60677},
                 {ID_VIEW_ARRANGE_ICONS, 60678}, {ID_VIEW_OPEN_QUORLANE, 60679}, {ID_HELP_CONTENT, 60680}};

// Status bar panes: indicator, style, width, initial text (0 none).
constexpr struct
{
    UINT id;
    UINT style;
    // Starting width in pixels; CreateStatusBar can only widen it to fit measured texts, never
    // narrow it.
    int width;
    UINT text;
} kPanes[] = {{ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0, 0},
              {50004, SBPS_NORMAL, 80, IDS_PANE_DATE},
              {50005, SBPS_NORMAL, 80, IDS_PANE_TIME},
              {50002, SBPS_NORMAL, 200, IDS_PANE_IP},
              {50001, SBPS_NORMAL, 380, IDS_PANE_TRAP},
              {50003, SBPS_NORMAL, 120, IDS_PANE_SEVERITY},
              {50000, SBPS_POPOUT, 50, 0}};

// RemoveTrayIcon finds the icon again through this id and the window kept in m_trayIcon, so both
// must stay as AddTrayIcon set them.
constexpr UINT kTrayIconId = 103;
constexpr int kNormalTrayIcon = 215;

// Menu texts by position: -1 is the bar title of the pop-up.
struct MenuText
{
    int position;
    UINT text;
};
struct PopupTexts
{
    int popup;
    std::initializer_list<MenuText> items;
};
// One entry for each of pop-ups 0 to 4 of the menu bar; positions that are not listed keep their
// resource text.
const PopupTexts kMenuTexts[] = {
    {0, {{-1, 60003}, {0, 60004}, {1, 60005}, {2, 60006}, {4, 60007}, {5, 60008}, {7, 60009}}},
    {1, {{-1, 60010}, {0, 60011}, {1, 60012}, {2, 60013}, {4, 60014}, {5, 60015}, {7, 60016}, {8, 60017}}},
    {2, {{-1, 60018}, {0, 60019}, {1, 60020}, {3, 60021}, {4, 60022}, {5, 60023}, {7, 60024}, {8, 60025},
         {9, 60026}, {10, 61016}, {11, 60027}, {13, 60028}}},
    {3, {{-1, 60029}, {0, 60030}, {1, 60031}, {3, 60032}, {4, 60033}, {6, 60034}, {8, 60035}, {9, 60036},
         {10, 61017}, {11, 60037}, {12, 60038}}},
    {4, {{-1, 60040}, {0, 60041}, {1, 60042}}},
};
constexpr UINT kAboutText = 60045; // the last item of Help
// Position 2 of the tray pop-up is not listed and keeps its resource text.
constexpr MenuText kTrayTexts[] = {{0, 60054}, {1, 60055}, {3, 60056}};

// Replaces the text of the item at `position`, keeping its command.
void replaceText(framework::CMenu &menu, int position, UINT text)
{
    // The command is read first because ModifyMenu replaces the whole item; passing the same id
    // back keeps the item's command working.
    const UINT id = menu.GetMenuItemID(position);
    menu.ModifyMenu(UINT(position), framework::MF_BYPOSITION | framework::MF_STRING, id, LoadLangString(text));
}

} // namespace

// Returns false if the buttons or the bitmap cannot be set, and the toolbar is then not added to
// the window. The bitmap is looked up in the resources as ":/toolbars/<IDR_MAINFRAME>.png".
bool CMainFrameWnd::CreateToolBar()
{
    m_toolBar = new CToolBar(GetMainWindow());
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    framework::setControlId(m_toolBar, int(framework::AFX_IDW_TOOLBAR));
    if (!m_toolBar->SetButtons(kToolBarButtons, int(std::size(kToolBarButtons))))
        return false;
    m_toolBar->SetSizes(QSize(35, 35), QSize(24, 24));
    if (!m_toolBar->SetBitmap(QPixmap(QStringLiteral(":/toolbars/%1.png").arg(IDR_MAINFRAME))))
        return false;
    for (const auto &tip : kToolTips)
        m_toolBar->SetToolTipText(tip.command, LoadLangString(tip.text));
    const HWND frame = GetSafeHwnd();
    // Each click is posted to the frame as WM_COMMAND, so buttons go through the same command map
    // as menu items. The toolbar is the connection's context, so the connection ends when the
    // toolbar is destroyed.
    QObject::connect(m_toolBar, &CToolBar::command, m_toolBar,
                     [frame](UINT id) { platform::PostMessage(frame, WM_COMMAND, id, 0); });
    GetMainWindow()->addToolBar(Qt::TopToolBarArea, m_toolBar);
    return true;
}

void CMainFrameWnd::CreateStatusBar()
{
    QStatusBar *bar = GetMainWindow()->statusBar();
    framework::setControlId(bar, int(framework::AFX_IDW_STATUS_BAR));
    m_statusBar = new CStatusBar(bar);
    bar->addWidget(m_statusBar, 1);
    // Sized from kPanes at compile time, so the indicator list always has the same length as the
    // pane table.
    UINT ids[std::size(kPanes)];
    for (size_t i = 0; i < std::size(kPanes); ++i)
        ids[i] = kPanes[i].id;
    m_statusBar->SetIndicators(ids, int(std::size(ids)));
    // The widths are those of the Windows status-bar font; a pane whose
    // texts are known grows where this font needs more for the widest.
    const QStringList widest[] = {{},
                                  {LoadLangString(IDS_PANE_DATE) + QStringLiteral("00/00/0000")},
                                  {LoadLangString(IDS_PANE_TIME) + QStringLiteral("00:00:00")},
                                  {},
                                  {},
                                  {LoadLangString(IDS_PANE_CRITICAL), LoadLangString(IDS_PANE_WARNING),
                                   LoadLangString(IDS_PANE_INFORMATION)},
                                  {QStringLiteral("PM 00:00")}};
    // widest[i] must line up with kPanes[i]. For example, if pane 1's date label plus "00/00/0000"
    // measures 95 px, the +10 margin gives 105, which replaces 80; a 60 px text leaves the width
    // at 80.
    for (int i = 0; i < int(std::size(kPanes)); ++i) {
        int width = kPanes[i].width;
        for (const QString &text : widest[i])
            width = qMax(width, m_statusBar->fontMetrics().horizontalAdvance(text) + 10);
        m_statusBar->SetPaneInfo(i, kPanes[i].id, kPanes[i].style, width);
        // Panes whose text is 0 start out empty.
        if (kPanes[i].text)
            m_statusBar->SetPaneText(i, LoadLangString(kPanes[i].text));
    }
}

void CMainFrameWnd::AddTrayIcon()
{
    m_trayIcon.hWnd = GetSafeHwnd();
    m_trayIcon.uID = kTrayIconId;
    // These flags make the shell use the callback message, the icon and the tip set below;
    // WM_TRAY_NOTIFY then reaches this window.
    m_trayIcon.uFlags = framework::NIF_MESSAGE | framework::NIF_ICON | framework::NIF_TIP;
    m_trayIcon.uCallbackMessage = WM_TRAY_NOTIFY;
    m_trayIcon.hIcon = framework::LoadIcon(kNormalTrayIcon);
    m_trayIcon.szTip = LoadLangString(IDS_TRAY_TIP);
    framework::Shell_NotifyIcon(framework::NIM_ADD, &m_trayIcon);
}

void CMainFrameWnd::RemoveTrayIcon()
{
    // Depends on m_trayIcon still holding the hWnd and uID that AddTrayIcon set.
    framework::Shell_NotifyIcon(framework::NIM_DELETE, &m_trayIcon);
}

void CMainFrameWnd::LoadMenuTexts()
{
    // Without the program's key the menus keep their resource texts.
    if (!ReadLoadMapSettings())
        return;
    if (framework::CMenu *bar = GetMenu()) {
        for (const PopupTexts &texts : kMenuTexts) {
            framework::CMenu *popup = bar->GetSubMenu(texts.popup);
            for (const MenuText &item : texts.items) {
                // An entry with position -1 renames the pop-up's title on the bar. Other entries
                // change items inside the pop-up and are skipped when the bar has no pop-up at
                // that index.
                if (item.position < 0)
                    bar->ModifyMenu(UINT(texts.popup), framework::MF_BYPOSITION | framework::MF_POPUP, 0, LoadLangString(item.text));
                else if (popup)
                    replaceText(*popup, item.position, item.text);
            }
            // About is found from the item count because it is the last item of Help; with five
            // items it sits at position 4. Help's list itself covers only positions 0 and 1.
            if (texts.popup == 4 && popup)
                replaceText(*popup, popup->GetMenuItemCount() - 1, kAboutText);
        }
        // The check mark shows g_bAutoLoadMap as it stands after the settings were read, the same
        // flag that OnAutoloadMap toggles.
        bar->CheckMenuItem(ID_AUTOLOAD_MAP, g_bAutoLoadMap ? framework::MF_CHECKED : framework::MF_UNCHECKED);
    }
}

void CMainFrameWnd::LoadTrayMenu()
{
    m_trayMenu = std::make_unique<framework::CMenu>();
    // If the tray menu cannot be loaded, the pointer is reset to null, so there is no tray menu
    // rather than an empty one.
    if (!m_trayMenu->LoadMenu(IDR_TRAY_MENU)) {
        m_trayMenu.reset();
        return;
    }
    // Its commands go to this window, where MapCommands handles ID_TRAY_OPEN, ID_TRAY_HIDE and
    // ID_TRAY_EXIT.
    m_trayMenu->SetOwner(GetSafeHwnd());
    if (framework::CMenu *popup = m_trayMenu->GetSubMenu(0))
        for (const MenuText &item : kTrayTexts)
            replaceText(*popup, item.position, item.text);
}
