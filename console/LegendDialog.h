#pragma once
// Help > Status Legend: the colour of each device status.
#include "platform/framework/Dialog.h"

class CLegendDialog : public framework::CDialog
{
public:
    explicit CLegendDialog(framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;
};
