#pragma once
// A static control with its own text colour, a solid background and an
// optional thin border. The pages attach it to a static control of their
// template and chain the setters.
#include "platform/framework/Color.h"
#include "platform/framework/Wnd.h"

class CLabel : public framework::CWnd
{
public:
    CLabel();

    // Takes over the static control `id` of `parent`.
    BOOL SubclassDlgItem(UINT id, framework::CWnd *parent);

    // Fill mode 0 fills solidly with `colour`; the pages pass 0 for the
    // second colour and the mode, and no other mode is drawn.
    virtual CLabel &SetBkColor(COLORREF colour, COLORREF second = 0, int fillMode = 0);
    virtual CLabel &SetTextColor(COLORREF colour);
    // Does nothing while the label has no window.
    virtual CLabel &SetText(const QString &text);
    virtual CLabel &SetBorder(BOOL on);

    COLORREF TextColor() const { return m_crText; }
    // The background colour in use: SetBkColor's, else the system face colour.
    COLORREF BackColor() const;

private:
    void apply();

    COLORREF m_crText;
    bool m_hasBack = false; // SetBkColor was called with fill mode 0
    int m_nBackMode = 0;
    COLORREF m_crBackHigh = 0;
    COLORREF m_crBack = 0;
    bool m_border = false;
};
