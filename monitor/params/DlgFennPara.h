#pragma once
// The Fenn kind's thresholds: temperature, humidity, voltage and current,
// each one pair of levels for a rising or a falling value, and two alarm
// inputs, in the Fenn column set (columns 105 to 110).
#include "monitor/params/ThresholdRows.h"
#include "monitor/params/ThresholdDialog.h"

class CDlgFennPara : public CThresholdDialog, public FennParaRecord
{
public:
    CDlgFennPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    BOOL OnInitDialog() override;
    // The row state, and the column record it last sent its page.
    const FennParaRecord &Record() const { return *this; }
    const FennColumnParameters &Parameters() const { return m_params; }

protected:
    void ShowValues() override;
    void ReadControls() override;

private:
    void BindControls();
    void enableRow(int row, bool enable);
    void OnBoxClicked(int flag);
    void OnBnClickedApply();

    FennColumnParameters m_params;

    bool m_bShown = false;
};
