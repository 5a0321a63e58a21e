#pragma once
// Profile sub-page: the security mode. An access point starts at "None"; a
// client starts at what the access point chosen in the survey uses.
#include "TFrameBoxPage.h"

struct SurveyEntry;

class TFrameWlProfSecurity : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfSecurity(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;

    // The security code proposed for joining this access point.
    static int SecurityFor(const SurveyEntry& ap);

    QLabel* LbSecurity;
    QComboBox* CmbSecurity;
};
