#pragma once
// The Add Device dialog: the operator collects candidate devices (entered
// by hand or found by discovery) in g_addDeviceList, edits their
// credentials and adds the selected ones; every candidate that passed the
// add procedure is marked "ADDUP" and DoModal returns IDOK, after which the
// caller adds the marked candidates to the group.
#include "platform/framework/Dialog.h"
#include "platform/framework/ImageList.h"

#include <QList>
#include <QString>
#include <thread>

class CListCtrlNotify;
class OrbaMap;
class Node;

class AddDeviceDlg : public framework::CDialog
{
public:
    // `document` is the open map, for the names of devices found again and
    // for the SNMPv3 user check; it may be null.
    explicit AddDeviceDlg(framework::CWnd *parent, OrbaMap *document = nullptr);
    // A re-probe still asking is waited for.
    ~AddDeviceDlg() override;

    BOOL OnInitDialog() override;

    void FillDiscoveredList();
    // Searches the local networks off the user-interface thread, showing
    // its progress, and appends what it finds to g_addDeviceList.
    void DiscoverByTftp();

    // The candidate list, for tests and screenshots.
    CListCtrlNotify *list() const { return m_pList; }

private:
    void OnNew();
    void OnModify();
    void OnRemove();
    void OnDiscovery();
    void OnAdd();
    void OnVersion(int mode);
    void OnColumnClick(int column);
    void OnSelectionChanged();
    LRESULT OnTimer(WPARAM id, LPARAM);

    // Every 3 s: the candidates are asked again on a worker, and the first
    // whose reachability changed is marked when the answer comes back.
    void Reprobe();
    LRESULT OnReprobed(WPARAM result, LPARAM);
    void SortByColumn(int column);
    void EditEveryCandidate(int column);
    void ShowCount();
    void FocusList();
    int CandidateIndex(const QString &address) const;

    OrbaMap *m_pDocument;
    CImageList m_imageList;
    int m_nReprobeCounter = 0;
    std::thread m_reprobe;
    int m_nSortDirection = 2;
    CListCtrlNotify *m_pList = nullptr;
    int m_nVersionMode = 1;
};
