#pragma once
// The mode selection page, after the login: access point or AP Client. It
// shows the mode the device reports and, when the user picks the other one,
// switches the device under the progress dialog and reads its configuration
// back before the wizard goes on. g_Var.DeviceMode holds the choice.
#include "ConfigTypes.h"
#include "DeviceExchange.h"
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrameWlModeSel : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWlModeSel(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    void BtnBackClick();
    void BtnNextClick();

    TImage* ImgBG;
    QGroupBox* GBoxWlModeSel;
    QRadioButton* RBtnAPMode;
    QLabel* LbAPModeInfo;
    QRadioButton* RBtnWirelessBridge;
    QLabel* LbWirelessBridgeInfo;
    QLabel* Label1;
    TImage* Image1;
    TImage* Image2;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

private:
    // The radio buttons follow g_Var.DeviceMode.
    void ShowMode();
    // The mode being sent: a late answer to the entry's mode request may
    // still rewrite g_Var.DeviceMode while the change starts.
    int32_t m_NewMode = DEVICE_AP;
    TPageExchange m_Exchange;
};
