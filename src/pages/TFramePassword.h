#pragma once
// The login page: the user types the device password; the page logs in to
// the chosen device and reads its whole configuration into g_Var.CurIp and
// g_Var.CurWl under the progress dialog, and asks to go forward only when
// both succeeded (or, in test mode, after the failure message).
#include "DeviceExchange.h"
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TFramePassword : public TFrameBase {
    Q_OBJECT
public:
    explicit TFramePassword(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    void BtnLoginClick();

    // The hint always names the factory password, whatever was tried last.
    static QString DefaultPasswordHint();
    // After a login that succeeded: when g_Var.Password is the factory
    // password, tells the user that anyone on the network can change the
    // device until its password is changed (a reply cannot show who sent
    // it). True when the warning was shown.
    static bool WarnFactoryPassword();
    static constexpr int MaxPasswordLength = 16;

    TImage* ImgBG;
    QGroupBox* GBoxPassword;
    QLabel* LbPassword;
    QLineEdit* EdtPassword;
    QLabel* LbDefPswd;
    QLabel* LbInfo1;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnLogin;

private:
    TPageExchange m_Exchange;
};
