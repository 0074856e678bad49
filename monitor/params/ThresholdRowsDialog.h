#pragma once
// The common part of the threshold dialogs whose rows are a Critical edit, a
// Warning edit and an Above/Below pair (Tervalon II, Sorvik 8000, Sorvik
// 1200): a working copy of the levels and choices, the family's input rule
// and clamp at 999.0, and the checks before Apply.
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"

#include <vector>

class CThresholdRowsDialog : public framework::CDialog
{
public:
    // The working copy, in the order of the ids given to the constructor.
    const std::vector<float> &Levels() const { return m_fLevel; }
    const std::vector<int> &Choices() const { return m_nChoice; }

protected:
    // `editIds`: every level edit; `radioIds`: the first button of every
    // radio group; `limit`: characters an edit takes (0 for no limit).
    CThresholdRowsDialog(UINT templateId, framework::CWnd *parent, std::vector<int> editIds,
                         std::vector<int> radioIds, int limit);

    void DoDataExchange(framework::CDataExchange *dx) override;
    // Writes every level into its edit and the choices into the radios.
    void ShowValues();
    // Every edit's level into the working copy (empty text gives 0.0).
    void ReadEdits();
    // Before Apply stores anything: an edit that breaks the rule (Enter
    // reaches Apply without leaving it) is set back and Apply is refused.
    bool EditsValid();
    // The level the edit `index` holds now.
    float EditLevel(size_t index) const;
    void LimitEdits();

    std::vector<int> m_editIds;
    std::vector<int> m_radioIds;
    std::vector<float> m_fLevel;
    std::vector<int> m_nChoice;

private:
    void OnEditChange(size_t index);
    void OnEditKillFocus(size_t index);
    // Puts the last accepted level back into the one edit that was refused.
    void RestoreEdit(size_t index);

    int m_limit;
    bool m_bRestoring = false;
};
