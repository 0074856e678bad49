/*
 * Keeps a Qt progress bar's position inside its range on every change, and each position setter
 * returns the position it replaced.
 */
#include "platform/framework/ProgressCtrl.h"

CProgressCtrl::CProgressCtrl(QWidget *parent, DWORD style) : QProgressBar(parent)
{
    setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    // An upper end below the lower one collapses the range to the lower end: SetRange32(50, 20)
    // gives 50..50.
    setRange(lower, qMax(lower, upper));
    setValue(qBound(minimum(), value(), maximum()));
}

void CProgressCtrl::GetRange(int &lower, int &upper) const
{
    lower = minimum();
    upper = maximum();
}

int CProgressCtrl::SetPos(int pos)
{
    const int old = value();
    setValue(qBound(minimum(), pos, maximum()));
    return old;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return SetPos(value() + delta);
}

int CProgressCtrl::SetStep(int step)
{
    const int old = m_step;
    m_step = step;
    return old;
}

int CProgressCtrl::StepIt()
{
    const int old = value();
    int next = old + m_step;
    const int span = maximum() - minimum();
    // Wraps by the span: with range 0..100 and step 10, a position of 95 gives 105, then 0 + 105 %
    // 100 = 5.
    if (next > maximum())
        next = span > 0 ? minimum() + (next - minimum()) % span : minimum();
    setValue(qBound(minimum(), next, maximum()));
    return old;
}
