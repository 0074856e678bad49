#pragma once
// Dialogs built from templates: modal (DoModal returns the EndDialog code,
// IDOK or IDCANCEL) or modeless (Create), including child dialogs that sit
// inside another window as pages.
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/DialogUnits.h"
#include "platform/framework/Wnd.h"

#include <optional>

class QDialog;
class QEventLoop;

namespace framework {

class CDataExchange;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT templateId = 0, CWnd *parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; -1 when its template is missing or the
    // thread's quit message ended the run.
    virtual INT_PTR DoModal();
    // Makes the dialog modeless; shown at once when its template says WS_VISIBLE.
    BOOL Create(UINT templateId, CWnd *parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate &dialogTemplate, CWnd *parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Ends a modal run with `result`; hides a modeless dialog.
    void EndDialog(int result);

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange *dx);

    void MapDialogRect(QRect *rect) const;
    QDialog *GetDialog() const;
    BOOL OnCmdMsg(UINT id, int code) override;

    // Uses `dialogTemplate` instead of loading the template by id.
    void SetTemplate(const DialogTemplate &dialogTemplate) { m_template = dialogTemplate; }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL build(CWnd *parent);

    UINT m_nIDTemplate;
    CWnd *m_pParentWnd;
    std::optional<DialogTemplate> m_template;
    DialogBaseUnits m_baseUnits;
    QEventLoop *m_modalLoop = nullptr;
    int m_nModalResult = -1;
};

} // namespace framework
