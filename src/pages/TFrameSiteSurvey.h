#pragma once
// The site survey page, first wireless page in client mode: the access
// points the device hears, sortable by every column, and three ways on:
// Connect (the profile pages with the chosen access point), WPS, Manual.
// The choice goes to g_Var.SelectedAp; g_Var.SetupMethod tells the wizard
// which way.
#include "TSurveyFrameBase.h"

class TFrameSiteSurvey : public TSurveyFrameBase {
    Q_OBJECT
public:
    explicit TFrameSiteSurvey(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;

    void BtnRefreshClick();
    void SurveyListSelectItem();
    void BtnNextClick();
    void BtnWPSClick();
    void BtnManualClick();

    // What test mode ([Setting] NonWorking) offers as the chosen access point.
    static SurveyEntry TestEntry();

    TImage* ImgBG;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnManual;
    TTrifaceBtn* BtnWPS;
    TTrifaceBtn* BtnNext;

protected:
    void TakeSurvey(QList<SurveyEntry>& entries) const override;
    void ScanEnded() override;

private:
    // Copies the selected row's entry; false when none is selected.
    bool TakeSelection();
};
