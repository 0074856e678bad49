#pragma once
// Dialog data exchange: members to controls (UpdateData(FALSE)) and back
// with checking (UpdateData(TRUE)). A failed check tells the user, puts the
// focus on the control and makes UpdateData return FALSE.
#include "platform/core/WinTypes.h"

#include <QString>

namespace framework {

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd *dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    // Marks the exchange failed at control `id` (once; later fields are skipped).
    void Fail(int id, const QString &message);

    BOOL m_bSaveAndValidate;
    CWnd *m_pDlgWnd;
    bool m_bFailed = false;
};

void DDX_Text(CDataExchange *dx, int id, QString &value);
void DDX_Text(CDataExchange *dx, int id, int &value);
void DDX_Text(CDataExchange *dx, int id, UINT &value);
void DDX_Check(CDataExchange *dx, int id, int &value);
// `value` is the index of the checked button in the group that starts at
// `id` (up to the next WS_GROUP), -1 for none.
void DDX_Radio(CDataExchange *dx, int id, int &value);
// Binds control `id` to `control` on the first exchange.
void DDX_Control(CDataExchange *dx, int id, CWnd &control);

} // namespace framework
