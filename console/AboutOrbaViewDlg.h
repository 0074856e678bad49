#pragma once
// Help > About Velmora: the program's version.
#include "platform/framework/Dialog.h"

class AboutOrbaViewDlg : public framework::CDialog
{
public:
    explicit AboutOrbaViewDlg(framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;
};
