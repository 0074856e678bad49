#pragma once
// Progress bar with the Windows range, position and step arithmetic.
#include "platform/framework/WindowStyles.h"

#include <QProgressBar>

class CProgressCtrl : public QProgressBar
{
    Q_OBJECT
public:
    explicit CProgressCtrl(QWidget *parent = nullptr, DWORD style = 0);

    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int &lower, int &upper) const;
    // Each returns the previous position.
    int SetPos(int pos);
    int GetPos() const { return value(); }
    int OffsetPos(int delta);
    int SetStep(int step);
    // Past the upper end the bar starts again from the lower end.
    int StepIt();

private:
    int m_step = 10;
};
