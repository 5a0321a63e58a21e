#pragma once
// The setup method page: the device's current address, mask and gateway,
// and the choice of how it gets its address. The dynamic choice sends the
// change itself ("Configure") and reads the configuration back; the static
// choice leaves the address to the IP configuration page. Three options
// are hidden unless the settings file shows them: wireless only, the
// device's web page, advanced.
#include "DeviceExchange.h"
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QRadioButton;

class TFrameSetupMethod : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSetupMethod(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;
    // The wizard goes on to the IP configuration page after this choice.
    bool StaticIpChosen() const override;

    void RBtnSetIPDHCPClick();
    void RBtnSetIPClick();
    void BtnNextClick();

    TImage* ImgBG;
    QGroupBox* GBoxSetupMethod;
    QLabel* LbCurrentIP;
    QLabel* LbIP;
    QLabel* LbMask;
    QLabel* LbGateway;
    QLabel* LblIP;
    QLabel* LblMask;
    QLabel* LblGateway;
    QRadioButton* RBtnSetIPDHCP;
    QLabel* LbDHCPInfo;
    QRadioButton* RBtnSetIP;
    QLabel* LbSetIPInfo;
    QRadioButton* RBtnSetWireless;
    QRadioButton* RBtnWebUI;
    QRadioButton* RBtnSetAdvance;
    QLabel* LbClickNext;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

private:
    void SetNextCaption(bool dynamic);
    // The dynamic choice: true when the device obtains its address automatically now.
    bool ChangeToAutomatic();
    TPageExchange m_Exchange;
};
