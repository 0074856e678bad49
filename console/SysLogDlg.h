#pragma once
// "System Log": the console's own log of notable actions and failures,
// narrowed by a keyword, and cleared. The frame's System Log command runs
// it modally with the system-log lock.
#include "platform/core/CriticalSection.h"
#include "platform/framework/Dialog.h"

class CEdit;
class CListCtrl;

class CSysLog : public framework::CDialog
{
public:
    explicit CSysLog(platform::CriticalSection *lock, framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;
    // Adds a row per line of the log that holds `keyword`.
    void LoadLog(const QString &keyword);

private:
    void OnClearAll();
    void OnSearch();
    void OnSearchAll();

    platform::CriticalSection *m_pLock;
    CListCtrl *m_list = nullptr;
    CEdit *m_keyword = nullptr;
};
