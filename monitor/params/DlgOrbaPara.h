#pragma once
// The Orba kind's thresholds: six quantities with an Above and a Below
// alarm, in the Orba column set (columns 31 to 42). Each voltage row
// stands for four columns, a plain one and one per phase.
#include "monitor/params/ThresholdRows.h"
#include "monitor/params/ThresholdDialog.h"

class CDlgOrbaPara : public CThresholdDialog, public OrbaParaRecord
{
public:
    CDlgOrbaPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    BOOL OnInitDialog() override;
    // The row state, and the column record it last sent its page.
    const OrbaParaRecord &Record() const { return *this; }
    const OrbaColumnParameters &Parameters() const { return m_params; }

protected:
    void ShowValues() override;
    void ReadControls() override;

private:
    void BindControls();
    void enableRow(int row, bool enable);
    void OnEnableClicked(int row);
    void OnBnClickedApply();

    OrbaColumnParameters m_params;
};
