#pragma once
// What the threshold dialogs of the list-view kinds share: the level edits'
// input rule (checked when an edit loses the focus; a wrong text goes back
// to the level last read), the clamp at 999.0 on every change, and Apply's
// order: read the controls, write the levels into the kind's existing
// columns, tell the page synchronously (its list view makes its columns
// follow and writes them back), save the file, close with OK.
#include "monitor/core/CfgDocument.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <functional>

class CThresholdDialog : public framework::CDialog
{
public:
    // The page whose list view follows the dialog on Apply; none by default.
    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }

    HWND m_hNotifyWnd = 0;

protected:
    CThresholdDialog(UINT templateId, framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    // Every level edit of the dialog.
    void SetLevelEdits(QList<UINT> ids) { m_levelEdits = std::move(ids); }
    // The row state to the controls, and the controls to the row state.
    virtual void ShowValues() = 0;
    virtual void ReadControls() = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void LimitLevelEdits();
    // The level with one decimal over the edit's whole text.
    void ShowLevel(UINT id, double level);
    double EditLevel(UINT id) const;
    bool IsChecked(UINT id) const { return IsDlgButtonChecked(int(id)) != 0; }
    void SetChecked(UINT id, bool checked) { CheckDlgButton(int(id), checked ? 1 : 0); }
    void Enable(UINT id, bool enable);
    void SetTextById(UINT id, UINT stringId);

    void OnEditChange(UINT id);
    void OnEditKillFocus(UINT id);

    // Apply's order; `updateColumns` writes the levels into the existing
    // columns, `parameters` gives the column record the page's list view
    // reads (valid until the dialog goes).
    void RunApply(const std::function<void()> &updateColumns, const std::function<const void *()> &parameters);

    CCfgDocument &m_doc;
    QString m_cfgPath;

private:
    bool isLevelEdit(UINT id) const { return m_levelEdits.contains(id); }

    QList<UINT> m_levelEdits;
};
