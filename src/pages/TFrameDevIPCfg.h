#pragma once
// The IP configuration page: a fixed address, mask and gateway typed into
// three address controls, checked by fixed rules, and sent to the device
// (then read back) only when they differ from what it has now.
#include "DeviceExchange.h"
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TFrameIPEditRect;

class TFrameDevIPCfg : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevIPCfg(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    void RBtnDHCPClick();
    void IPEditMaskEnter();
    void BtnNextClick();

    // The class default for an address's first number.
    static QString SuggestedMask(int firstNumber);

    TImage* ImgBG;
    QGroupBox* GBoxCfg;
    QLabel* LbCfgInfo;
    QLabel* LbIP;
    TFrameIPEditRect* IPEditIP;
    QLabel* LbMask;
    TFrameIPEditRect* IPEditMask;
    QLabel* LbGateway;
    TFrameIPEditRect* IPEditGateway;
    QLabel* LbDNS1;
    TFrameIPEditRect* IPEditDNS1;
    QLabel* LbDNS2;
    TFrameIPEditRect* IPEditDNS2;
    QLabel* LbStaticIPInfo;
    QRadioButton* RBtnDHCP;
    QRadioButton* RBtnStatic;
    QLabel* LbClickNext;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

private:
    TFrameIPEditRect* AddAddress(const char* name, const QPoint& at);
    // Shows the rule's message; true when the input is valid.
    bool CheckInput();
    TPageExchange m_Exchange;
};
