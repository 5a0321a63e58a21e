#pragma once
// Profile sub-page: the security mode. An access point starts at "None"; a
// client starts at what the access point chosen in the survey uses.
#include "TFrameBoxPage.h"

class TFrameWlProfSecurity : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfSecurity(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;

    QLabel* LbSecurity;
    QComboBox* CmbSecurity;
};
