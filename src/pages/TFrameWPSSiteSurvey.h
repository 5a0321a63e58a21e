#pragma once
// The list inside the WPS access-point dialog: the site survey page's list
// reduced to the access points that offer WPS, with a shorter scan.
#include "TSurveyFrameBase.h"
#include <QByteArray>

class TFrameWPSSiteSurvey : public TSurveyFrameBase {
    Q_OBJECT
public:
    explicit TFrameWPSSiteSurvey(QWidget* parent = nullptr);

    void LoadLayout() override;
    void BtnRefreshClick();
    // The selected row's SSID as the device listed it, or empty.
    QByteArray SelectedSsid() const;

protected:
    void TakeSurvey(QList<SurveyEntry>& entries) const override;
};
