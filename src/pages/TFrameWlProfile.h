#pragma once
// The manual wireless set-up: one wizard page that steps through its own
// sub-pages (SSID, wireless mode, security, WEP or passphrase, confirmation).
// The wizard window hands forward and back on it to SubPageForward and
// SubPageBack; Back retraces exactly the sub-pages visited.
#include "SubPageHost.h"
#include "TFrameBase.h"

class TFrameWlProfSSID;
class TFrameWlProfWlMode;
class TFrameWlProfSecurity;
class TFrameWlProfWEP;
class TFrameWlProfPSK;
class TFrameWlProfConfirm;

class TFrameWlProfile : public TFrameBase, public TSubPageHost {
    Q_OBJECT
public:
    explicit TFrameWlProfile(QWidget* parent = nullptr);

    void LoadLayout() override;
    void ReleasePage() override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    bool SubPageForward() override;
    bool SubPageBack() override;

    TFrameWlProfSSID* FrameWlProfSSID1;
    TFrameWlProfSecurity* FrameWlProfSecurity1;
    TFrameWlProfWEP* FrameWlProfWEP1;
    TFrameWlProfPSK* FrameWlProfPSK1;
    TFrameWlProfConfirm* FrameWlProfConfirm1;
    TFrameWlProfWlMode* FrameWlProfWlMode1;

    TFrameBase* CurrentSubPage = nullptr;

private:
    QList<TFrameBase*> SubPages() const;
    // The sub-page after the current one going forward, or null.
    TFrameBase* NextSubPage() const;
    bool SwitchSubPage(TFrameBase* page, int direction);
};
