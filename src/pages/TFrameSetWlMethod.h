#pragma once
// The wireless setup method: Wi-Fi Protected Setup or by hand. The page only
// records the choice in g_Var.SetupMethod; the wizard window goes on from it.
#include "TFrameBoxPage.h"

class QRadioButton;

class TFrameSetWlMethod : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameSetWlMethod(QWidget* parent = nullptr);

    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;

    QLabel* LbSetWlInfo;
    QRadioButton* RBtnManual;
    QRadioButton* RBtnWPS;
    QLabel* LbSetWlMsg;
    QLabel* LbClickNext;
};
