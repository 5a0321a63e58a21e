#pragma once
// Profile sub-page: the network name (SSID), at most 32 bytes on the wire.
#include "TFrameBoxPage.h"
#include <QByteArray>

class TFrameWlProfSSID : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfSSID(QWidget* parent = nullptr);

    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;

    QLabel* LbSSID;
    QLineEdit* EdtSSID;

private:
    // Cuts what was typed or pasted to whole characters within MaxSsidBytes.
    void LimitSsidBytes();

    // The name the edit was filled from, as bytes: kept, it goes back as is.
    QByteArray m_SsidBytes;
};
