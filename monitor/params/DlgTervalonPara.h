#pragma once
// The Tervalon kind's thresholds: two temperature and two humidity probes,
// each one pair of levels for a rising or a falling value, and four alarm
// inputs, in the Tervalon column set (51, 52, 61, 62, 200 to 203).
#include "monitor/params/ThresholdRows.h"
#include "monitor/params/ThresholdDialog.h"

class CDlgTervalonPara : public CThresholdDialog, public TervalonParaRecord
{
public:
    CDlgTervalonPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath);

    BOOL OnInitDialog() override;
    // The row state, and the column record it last sent its page.
    const TervalonParaRecord &Record() const { return *this; }
    const TervalonColumnParameters &Parameters() const { return m_params; }

protected:
    void ShowValues() override;
    void ReadControls() override;

private:
    struct RowState;
    RowState rowState(int row);
    void BindControls();
    void enableRow(int row, bool enable);
    void OnLevelBoxClicked(int row);
    void OnBnClickedApply();

    TervalonColumnParameters m_params;

    bool m_bShown = false;
};
