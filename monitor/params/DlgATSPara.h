#pragma once
// The ATS kind's thresholds: nine quantities, each with an Above and a
// Below alarm, kept in the ATS column set (columns 303 to 311).
#include "monitor/params/ThresholdRows.h"
#include "monitor/params/ThresholdDialog.h"

class CDlgATSPara : public CThresholdDialog, public AtsParaRecord
{
public:
    CDlgATSPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    BOOL OnInitDialog() override;
    // What the page's list view reads.
    // The row state, and the column record it last sent its page.
    const AtsParaRecord &Record() const { return *this; }
    const AtsColumnParameters &Parameters() const { return m_params; }

protected:
    void ShowValues() override;
    void ReadControls() override;

private:
    void BindControls();
    void enableRow(int row, bool enable);
    void OnEnableClicked(int row);
    void OnBnClickedApply();

    AtsColumnParameters m_params;
};
