#pragma once
// The log viewers: the kept log files of one device in a list, for the
// adapters (CLogViewDlg) and the transfer switches (CATSLogDlg). Download
// fetches the device's pages on a worker thread while the window shows
// its progress; closing the window stops it.
#include "devlogs/LogCollection.h"
#include "devlogs/LogViewerCore.h"
#include "platform/core/StopSignal.h"
#include "platform/framework/Dialog.h"

#include <QString>
#include <array>
#include <memory>
#include <thread>

class CListCtrl;
class CComboBox;

struct LogViewerTwin
{
    const LogCollection *collection;
    UINT templateId;
    UINT caption;
    UINT kindFirst;                         // four kind texts from here
    std::array<const char *, 4> resultNames;
    UINT pathNotSet, folderNotFound;
    UINT deviceBox, kindBox, list, setButton, downloadButton, searchButton, searchAllButton, keywordEdit;
    std::array<UINT, 4> groups;             // choice, search, download, list
    UINT progress;
    // Without a listable log folder the viewer stops its start before the
    // device box gets "No Device" or a selection.
    bool stopWithoutFolder;
};

class LogViewDlg : public framework::CDialog
{
public:
    LogViewDlg(const LogViewerTwin &twin, const QString &presetAddress, framework::CWnd *parent);
    ~LogViewDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;

    // Shows the chosen device's kept file of the chosen kind; with a
    // keyword only the lines that hold it.
    void LoadLogFiles(const QString &keyword);

private:
    void fillDevices();
    void setColumns(int kind);
    void onSearch();
    void onDownload();
    LRESULT onDownloadProgress(WPARAM wParam, LPARAM lParam);
    LRESULT onDownloadDone(WPARAM wParam, LPARAM lParam);
    void showResults(const ViewerDownloadResult &result);
    bool logFolderSet();
    void setBusy(bool busy);
    CListCtrl *list() const;
    CComboBox *combo(UINT id) const;

    LogViewerTwin m_twin;
    QString m_presetDevice;
    QString m_storedLogPath;
    QString m_logFolder;
    QString m_keptFilePath;
    std::thread m_download;
    std::unique_ptr<platform::StopSignal> m_stopDownload;
    bool m_downloading = false;
};

class CLogViewDlg : public LogViewDlg
{
public:
    explicit CLogViewDlg(framework::CWnd *parent = nullptr);
    // Preset to the device at `address` (the device list's log command).
    explicit CLogViewDlg(QString address);
};

class CATSLogDlg : public LogViewDlg
{
public:
    explicit CATSLogDlg(framework::CWnd *parent = nullptr);
};
