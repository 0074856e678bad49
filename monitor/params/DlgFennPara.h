#pragma once
// The Fenn kind's thresholds: temperature, humidity, voltage and current,
// each one pair of levels for a rising or a falling value, and two alarm
// inputs, in the Fenn column set (columns 105 to 110).
#include "monitor/core/ThresholdRecords.h"
#include "monitor/params/ThresholdDialog.h"

class CDlgFennPara : public CThresholdDialog, public FennParaRecord
{
public:
    CDlgFennPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    BOOL OnInitDialog() override;
    const FennParaRecord &Record() const { return *this; }

protected:
    void ShowValues() override;
    void ReadControls() override;

private:
    void BindControls();
    void enableRow(int row, bool enable);
    void OnBoxClicked(int flag);
    void OnBnClickedApply();

    bool m_bShown = false;
};
