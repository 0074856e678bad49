#pragma once
// The file and colour dialogs. Both go through one service, so a test can
// answer them without a window.
#include "platform/framework/Color.h"

#include <QString>

namespace framework {

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct FileRequest
{
    bool open = true;
    QString defaultExtension;
    QString fileName;
    DWORD flags = 0;
    QString filter;         // "Name|*.a;*.b|Other|*.*||"
    QString initialFolder;
};

class CommonDialogService
{
public:
    virtual ~CommonDialogService() = default;
    // The chosen path, or empty when cancelled.
    virtual QString chooseFile(const FileRequest &request, CWnd *parent) = 0;
    // True with `chosen` set, false when cancelled.
    virtual bool chooseColor(COLORREF initial, COLORREF &chosen, CWnd *parent) = 0;
};

CommonDialogService &commonDialogs();
// Installs `service` (not owned); null restores the Qt dialogs.
void setCommonDialogService(CommonDialogService *service);

class CFileDialog
{
public:
    CFileDialog(BOOL openFileDialog, const QString &defaultExtension = QString(), const QString &fileName = QString(),
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString &filter = QString(), CWnd *parent = nullptr);
    int DoModal();
    QString GetPathName() const { return m_path; }
    QString GetFileName() const;
    // The extension without its dot.
    QString GetFileExt() const;

    FileRequest m_request;

private:
    CWnd *m_parent;
    QString m_path;
};

class CColorDialog
{
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd *parent = nullptr);
    int DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    CWnd *m_parent;
};

} // namespace framework
