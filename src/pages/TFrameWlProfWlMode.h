#pragma once
// Profile sub-page: the wireless mode, b/g/n mixed unless the user picks another.
#include "TFrameBoxPage.h"

class TFrameWlProfWlMode : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfWlMode(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;

    QLabel* LbMode;
    QComboBox* CmbMode;
};
